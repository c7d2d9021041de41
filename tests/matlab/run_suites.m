function run_suites(plugins, varargin)
% run_suites(plugins)
% run_suites(plugins, name, ...)
% Runs the MATLAB suite of each plug-in (<folder>/tests/<plug-in>_suite.m of the
% source tree above this folder), or of those named, on the plug-ins in the folder
% PLUGINS (an unpacked release, an installed toolbox, a build): in MATLAB with
% runtests, one test a section, in GNU Octave each suite as a script. Fails when a
% suite fails or when a plug-in of PLUGINS has no suite.
[suites, names] = suite_files();
folders = cellfun(@fileparts, suites, 'UniformOutput', false);
if isempty(varargin)
  binaries = dir(fullfile(plugins, ['*.' host_extension()]));
  [~, wanted] = cellfun(@fileparts, {binaries.name}, 'UniformOutput', false);
  assert(~isempty(wanted), 'no plug-ins (*.%s) in %s', host_extension(), plugins);
else
  wanted = varargin;
end
missing = setdiff(wanted, names);
assert(isempty(missing), 'no suite (<folder>/tests/<plug-in>_suite.m) for: %s', ...
       strjoin(missing, ', '));
% The folder as an absolute path (cd gives it), whatever folder a suite changes to.
here = cd(plugins);
plugins = cd(here);
addpath(plugins);
files = {};
for k = 1:numel(wanted)
  chosen = strcmp(names, wanted{k});
  addpath(folders{chosen});
  files{end + 1} = suites{chosen};
end
if exist('OCTAVE_VERSION', 'builtin')
  for k = 1:numel(files)
    run_script(files{k});
  end
else
  results = runtests(files);
  disp(table(results));
  assert(all([results.Passed]), '%d of %d suite tests did not pass', ...
         nnz(~[results.Passed]), numel(results));
end
fprintf('run_suites: the suites of %s passed\n', strjoin(wanted, ', '));
end

% Runs a suite as a script in a workspace of its own, so that its variables
% cannot overwrite the caller's.
function run_script(file)
run(file);
end

% The extension of this host's plug-ins: mexext in MATLAB; in Octave the flavour
% under test (MEX_OCTAVE_EXT, .oct or .mex), .oct when it is not set.
function ext = host_extension()
if exist('OCTAVE_VERSION', 'builtin')
  ext = getenv('MEX_OCTAVE_EXT');
  if isempty(ext)
    ext = '.oct';
  end
  ext = ext(2:end);
else
  ext = mexext();
end
end
