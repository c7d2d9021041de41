function [files, names] = suite_files()
% [files, names] = suite_files()
% The MATLAB suites of the source tree above this folder, <folder>/tests/<plug-in>_suite.m,
% one plug-in folder at a time, and the names of their plug-ins.
root = fileparts(fileparts(fileparts(mfilename('fullpath'))));
files = {};
entries = dir(root);
for k = 1:numel(entries)
  tests = fullfile(root, entries(k).name, 'tests');
  if entries(k).isdir && entries(k).name(1) ~= '.' && exist(tests, 'dir')
    found = dir(fullfile(tests, '*_suite.m'));
    for j = 1:numel(found)
      files{end + 1} = fullfile(tests, found(j).name);
    end
  end
end
[~, names] = cellfun(@fileparts, files, 'UniformOutput', false);
names = regexprep(names, '_suite$', '');
end
