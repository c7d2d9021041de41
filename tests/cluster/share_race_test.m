% run_share in a task that meets others of its array, or of an earlier run, with
% Octave's mkdir as the loser of every race sees it (lost_race/mkdir.m): the
% results' folders made by another task must not stop it, a claim held by a live
% task must be left alone, and an expired one taken over. Run from octave-cli with
% the recipe and the plug-ins' folders:
%   share_race_test RECIPE_DIR OCTAVE_PLUGIN_DIR
args = argv();
recipe = args{1};
plugins = args{2};
here = fileparts(mfilename('fullpath'));
work = tempname();
results = fullfile(work, 'results');
mkdir(fullfile(work, 'volumes'));
cellfun(@(sub) mkdir(fullfile(results, sub)), {'.partial', '.claims', '.failed'});
% name, the claim another task left on it ('' none, 'bare' a folder without its
% record yet), whether this task must analyse it
cases = {'vol1.mat', '', true
         'vol2.mat', sprintf('expires %d\nSlurm job 91 on node7 until later\n', round(time()) + 3600), false
         'vol3.mat', sprintf('expires %d\nSlurm job 90 on node7 until long ago\n', round(time()) - 60), true
         'vol4.mat', 'bare', false};
V = uint8(zeros(6, 7, 8));
V(2:5, 2:6, 3:7) = 1;
for k = 1:rows(cases)
  save('-v7', fullfile(work, 'volumes', cases{k, 1}), 'V');
  if ~isempty(cases{k, 2})
    claim = fullfile(results, '.claims', cases{k, 1});
    mkdir(claim);
    if ~strcmp(cases{k, 2}, 'bare')
      fid = fopen(fullfile(claim, 'owner'), 'w');
      fputs(fid, cases{k, 2});
      fclose(fid);
    end
  end
end
addpath(recipe);
warning('off', 'Octave:shadowed-function');
addpath(fullfile(here, 'lost_race'));
status = 0;
try
  log = evalc('run_share(fullfile(work, ''volumes''), results, 1, 1, plugins)');
catch failure
  log = '';
  printf('FAIL: %s\n', failure.message);
  status = 1;
end
for k = 1:rows(cases)
  [name, analysed] = deal(cases{k, [1 3]});
  if isfile(fullfile(results, name)) ~= analysed
    printf('FAIL: %s %s analysed\n', name, {'was not', 'was'}{1 + ~analysed});
    status = 1;
  end
  if isfolder(fullfile(results, '.claims', name)) == analysed
    printf('FAIL: %s: its claim is %s\n', name, {'left', 'gone'}{1 + ~analysed});
    status = 1;
  end
end
if isempty(strfind(log, 'vol2.mat: held by Slurm job 91 on node7 until later'))
  printf('FAIL: the log does not name the task that holds vol2.mat:\n%s', log);
  status = 1;
end
confirm_recursive_rmdir(false);
rmdir(work, 's');
exit(status);
