function file = package_toolbox(folder, out)
% file = package_toolbox(folder, out)
% Makes OUT/mexplugins-<version>.mltbx, MATLAB's add-on file, which a user installs
% by double-clicking it or with matlab.addons.install: the folder FOLDER (the
% plug-ins of every platform side by side with their help files, as
% tools/gather-release.py unpacks the release's archives), put on the user's path.
% Runs in MATLAB R2023a or later (matlab.addons.toolbox.ToolboxOptions), in the
% toolbox job of the CI (.github/workflows/ci.yml), which runs it with -batch.
% The version is the project's: the Contents.m that the build writes from
% CMakeLists.txt states it.

% The toolbox's identifier. It stays the same for every version, so that MATLAB
% installs a new version over an earlier one: never make another.
identifier = 'de8a94c1-a3da-4aea-b5f0-dfc0a2293504';

if ~exist(out, 'dir')
  mkdir(out);
end
% The toolbox's options keep the paths: absolute ones.
folder = absolute(folder);
out = absolute(out);
version = contents_version(fullfile(folder, 'Contents.m'));
options = matlab.addons.toolbox.ToolboxOptions(folder, identifier);
options.ToolboxName = 'mexplugins';
options.ToolboxVersion = version;
options.Summary = ['Compiled plug-ins: boundary voxels of a 3-D volume, 3-D distance ' ...
                   'transforms (fast marching and exact Euclidean), least-cost paths over a ' ...
                   '2-D cost image, tridiagonal solves.'];
options.MinimumMatlabRelease = 'R2021a';
options.SupportedPlatforms = native_platforms(options.SupportedPlatforms);
options.ToolboxMatlabPath = {folder};
file = fullfile(out, ['mexplugins-' version '.mltbx']);
options.OutputFile = file;
matlab.addons.toolbox.packageToolbox(options);
fprintf('package_toolbox: %s (version %s)\n', file, version);
end

% SUPPORTED, the options' own SupportedPlatforms (a struct of logical fields, one
% per platform: Win64, Glnxa64, Maci64, Apple silicon's, MatlabOnline; see
% https://www.mathworks.com/help/matlab/ref/matlab.addons.toolbox.toolboxoptions.html),
% with every desktop platform supported (the release has a plug-in file for each)
% and MATLAB Online not. The names are the struct's own, as MATLAB made it, so that
% a misspelt one (Apple silicon's is Macarm64) cannot add a field that nothing reads.
function supported = native_platforms(supported)
names = fieldnames(supported);
assert(all(ismember({'Win64', 'Glnxa64', 'Maci64', 'MatlabOnline'}, names)) && ...
       any(strcmpi(names, 'macarm64')), ...
       'package_toolbox: SupportedPlatforms has the fields %s', strjoin(names', ', '));
for i = 1:numel(names)
  supported.(names{i}) = ~strcmp(names{i}, 'MatlabOnline');
end
end

% The version that the line '% Version X.Y.Z (date)' of a Contents.m states.
function version = contents_version(contents)
found = regexp(fileread(contents), '%\s*Version\s+([0-9.]+)', 'tokens', 'once');
assert(~isempty(found), 'package_toolbox: %s states no version', contents);
version = found{1};
end

% FOLDER as an absolute path: where cd goes.
function path = absolute(folder)
here = cd(folder);
path = cd(here);
end
