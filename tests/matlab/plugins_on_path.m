function folder = plugins_on_path()
% folder = plugins_on_path()
% The folder from which the path gives this host's plug-ins, those of the source
% tree's suites (suite_files): an installed toolbox's or Octave package's. Fails
% unless one folder gives them all.
[~, names] = suite_files();
found = cellfun(@which_plugin, names, 'UniformOutput', false);
missing = cellfun(@isempty, found);
assert(~any(missing), 'no plug-in on the path for: %s', strjoin(names(missing), ', '));
folders = unique(cellfun(@fileparts, found, 'UniformOutput', false));
assert(numel(folders) == 1, 'the plug-ins are in more than one folder: %s', ...
       strjoin(folders, ', '));
folder = folders{1};
end

% The file of plug-in NAME that this host calls: its MEX file in MATLAB (beside
% its help file), the function Octave finds.
function file = which_plugin(name)
if exist('OCTAVE_VERSION', 'builtin')
  file = which(name);
else
  file = which([name '.' mexext()]);
end
end
