% run_share in a task that loses the race to make the results' partial folder:
% another task of the array made it first, so this one must go on and do its
% share. run from octave-cli with the recipe and the plug-ins' folders:
%   share_race_test RECIPE_DIR OCTAVE_PLUGIN_DIR
args = argv();
recipe = args{1};
plugins = args{2};
here = fileparts(mfilename('fullpath'));
work = tempname();
mkdir(fullfile(work, 'volumes'));
mkdir(fullfile(work, 'results', '.partial'));
V = uint8(zeros(6, 7, 8));
V(2:5, 2:6, 3:7) = 1;
save('-v7', fullfile(work, 'volumes', 'vol1.mat'), 'V');
addpath(recipe);
warning('off', 'Octave:shadowed-function');
addpath(fullfile(here, 'lost_race'));
status = 0;
try
  run_share(fullfile(work, 'volumes'), fullfile(work, 'results'), 1, 1, plugins);
  if ~exist(fullfile(work, 'results', 'vol1.mat'), 'file')
    disp('FAIL: no result for vol1.mat');
    status = 1;
  end
catch failure
  printf('FAIL: %s\n', failure.message);
  status = 1;
end
confirm_recursive_rmdir(false);
rmdir(work, 's');
exit(status);
