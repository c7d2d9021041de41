function run_share(volumes, results, share, shares, plugins)
% run_share - Analyses one share of a folder of volumes, one result file each.
%
% run_share(VOLUMES, RESULTS, SHARE, SHARES, PLUGINS)
%
% Takes the SHARE-th of SHARES shares of the .mat files in the folder VOLUMES
% (by name: the SHARE-th, SHARE+SHARES-th, ... file), each holding a volume V,
% and saves the fields of analyse_volume(V) to a file of the same name in
% RESULTS. A volume whose result file exists is skipped. A volume that fails
% is reported and the share goes on; the call fails at its end if any did.
% PLUGINS: the folder of the plug-ins, or '' for those on the path (in Octave,
% the installed package). Runs as it stands in GNU Octave and in MATLAB.
if ~isempty(plugins)
  if ~exist(plugins, 'dir')
    error('run_share:plugins', 'No folder %s for the plug-ins', plugins);
  end
  addpath(plugins);
elseif exist('OCTAVE_VERSION', 'builtin')
  pkg load mexplugins
end
% Files are written whole in a folder of their own and then renamed: a task
% stopped while saving leaves no result file behind.
partial = fullfile(results, '.partial');
[ok, message] = mkdir(partial);
% Octave's mkdir checks, then makes: of tasks that start together, all but one
% may fail with the folder made, which is what they need.
if ~ok && ~exist(partial, 'dir')
  error('run_share:results', 'Cannot make %s: %s', partial, message);
end
files = dir(fullfile(volumes, '*.mat'));
if isempty(files)
  error('run_share:volumes', 'No .mat files in %s', volumes);
end
names = sort({files.name});
failed = {};
for k = share:shares:numel(names)
  name = names{k};
  target = fullfile(results, name);
  if exist(target, 'file')
    fprintf('%s: done before\n', name);
    continue
  end
  try
    data = load(fullfile(volumes, name));
    result = analyse_volume(data.V);
    save(fullfile(partial, name), '-struct', 'result', '-v7');
    movefile(fullfile(partial, name), target);
    fprintf('%s: done\n', name);
  catch failure
    fprintf('%s: failed: %s\n', name, failure.message);
    failed{end + 1} = name; %#ok<AGROW>
  end
end
if ~isempty(failed)
  error('run_share:failed', '%d volumes of share %d failed: %s', numel(failed), share, ...
        strjoin(failed, ', '));
end
end
