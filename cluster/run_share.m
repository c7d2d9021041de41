function run_share(volumes, results, share, shares, plugins, stops_at)
% run_share - Analyses one share of a folder of volumes, one result file each.
%
% run_share(VOLUMES, RESULTS, SHARE, SHARES, PLUGINS)
% run_share(VOLUMES, RESULTS, SHARE, SHARES, PLUGINS, STOPS_AT)
%
% Takes the SHARE-th of SHARES shares of the .mat files in the folder VOLUMES
% (by name: the SHARE-th, SHARE+SHARES-th, ... file), each holding a volume V,
% and saves the fields of analyse_volume(V) to a file of the same name in
% RESULTS. A volume whose result file exists is skipped, and so is one that
% another task holds. A volume that fails gets a failure record and the share
% goes on; the call fails at its end if any did.
% PLUGINS: the folder of the plug-ins, or '' for those on the path (in Octave,
% the installed package). STOPS_AT: the time (seconds since 1970, UTC) by which
% the task is stopped, as volumes.sbatch passes it; 0 or absent when unknown.
% Runs as it stands in GNU Octave and in MATLAB.
%
% File names are only ever data here: nothing runs a shell or expands a pattern
% (Octave's movefile and delete do both, so Octave renames and unlinks).
% Beside the result files, RESULTS holds:
%   .partial/  files being written, renamed into place once whole, so that a task
%              stopped while saving leaves no result behind.
%   .claims/   a folder per volume being analysed. Whoever makes it with mkdir
%              (only one task can) analyses the volume, and removes it when done,
%              failed or stopped by SIGTERM (Octave unwinds then). Its file
%              'owner' names the task and when the claim expires: STOPS_AT plus 5
%              minutes (Slurm has stopped the task by then), or a day after the
%              claim when STOPS_AT is unknown. A run takes over an expired claim;
%              two that do so at the same moment may both redo that volume, and
%              each result still lands whole.
%   .failed/   a record per volume that failed: its name, then the message, for
%              check_results.sh; removed once the volume succeeds.
% Results are saved with -v7.3 in MATLAB and -hdf5 in Octave (HDF5 that Octave
% loads back; checked with variables of 2.1 and 4.4 GB): -v7 stops at 2 GB in
% MATLAB, and a 640^3 distance map is 2.1 GB.
if nargin < 6
  stops_at = 0;
end
load_plugins(plugins);
names = volume_names(volumes);
places = struct('results', results, 'partial', fullfile(results, '.partial'), ...
                'claims', fullfile(results, '.claims'), 'failed', fullfile(results, '.failed'));
for folder = {results, places.partial, places.claims, places.failed}
  make_folder(folder{1});
end
task = this_task(stops_at);
failed = {};
for k = share:shares:numel(names)
  if ~analyse_one(volumes, names{k}, places, task)
    failed{end + 1} = names{k}; %#ok<AGROW>
  end
end
if ~isempty(failed)
  error('run_share:failed', '%d volumes of share %d failed: %s', numel(failed), share, ...
        strjoin(failed, ', '));
end
end

function load_plugins(plugins)
if ~isempty(plugins)
  if ~isfolder(plugins)
    error('run_share:plugins', 'No folder %s for the plug-ins', plugins);
  end
  addpath(plugins);
elseif is_octave()
  pkg load mexplugins
end
end

function names = volume_names(volumes)
files = dir(fullfile(volumes, '*.mat'));
if isempty(files)
  error('run_share:volumes', 'No .mat files in %s', volumes);
end
names = sort({files.name});
end

% Makes a folder that other tasks may be making at the same moment: found made
% is as good as made (Octave's mkdir checks, then makes, so the loser of a race
% gets an error for a folder that is there).
function make_folder(folder)
[ok, message] = mkdir(folder);
if ~ok && ~isfolder(folder)
  error('run_share:results', 'Cannot make %s: %s', folder, message);
end
end

% Who this task is, for claims: a token for the names of its own files, a text
% for logs, and when its claims expire.
function task = this_task(stops_at)
[~, token] = fileparts(tempname());
job = getenv('SLURM_JOB_ID');
if isempty(job)
  task.who = 'a run outside Slurm';
else
  token = [job '-' token];
  task.who = sprintf('Slurm job %s (task %s of array %s) on %s', job, ...
                     getenv('SLURM_ARRAY_TASK_ID'), getenv('SLURM_ARRAY_JOB_ID'), ...
                     getenv('SLURMD_NODENAME'));
end
task.token = token;
if stops_at > 0
  task.expires = stops_at + 300;
else
  task.expires = epoch_now() + 86400;
end
end

% Analyses one volume unless it is done or held; false if it failed.
function ok = analyse_one(volumes, name, places, task)
ok = true;
target = fullfile(places.results, name);
if isfile(target)
  say('%s: done before', name);
  return
end
[claim, holder] = take_claim(places.claims, name, task);
if isempty(claim)
  say('%s: held by %s', name, holder);
  return
end
partial = fullfile(places.partial, [task.token '.mat']);
let_go = onCleanup(@() release(claim, partial)); %#ok<NASGU>
% Another task may have finished it between the check and the claim.
if isfile(target)
  say('%s: done before', name);
  return
end
say('%s: started', name);
record = fullfile(places.failed, [claim_name(name) '.txt']);
try
  data = load(fullfile(volumes, name));
  if ~isfield(data, 'V')
    error('run_share:volume', 'no variable V in the file');
  end
  save_result(partial, analyse_volume(data.V));
  put_in_place(partial, target);
  if isfile(record)
    remove_file(record);
  end
  say('%s: done', name);
catch failure
  ok = false;
  message = regexprep(failure.message, '\s+', ' ');
  say('%s: failed: %s', name, message);
  write_failure(record, fullfile(places.partial, [task.token '.txt']), name, message);
end
end

% Claims a volume: returns its claim folder, or '' and whose it is when another
% task holds it. A claim found expired is taken over once.
function [claim, holder] = take_claim(claims, name, task)
claim = fullfile(claims, claim_name(name));
for attempt = 1:2
  [made, message] = mkdir(claim);
  % mkdir reports a folder found made with a message (and, in Octave, the
  % loser of a race with an error): only an empty message means made here.
  if made && isempty(message)
    write_text(fullfile(claim, 'owner'), sprintf('expires %d\n%s until %s\n', ...
               round(task.expires), task.who, utc_text(task.expires)));
    holder = '';
    return
  end
  if ~isfolder(claim)
    error('run_share:claim', 'Cannot make %s: %s', claim, message);
  end
  [expired, holder] = claim_state(claim);
  if ~expired
    break
  end
  stale = fullfile(claims, [task.token '.stale']);
  if move_file(claim, stale)
    release(stale, '');
  end
end
claim = '';
end

% Whether a claim has expired, and its owner's line. A claim without a whole
% record is being made, or its task stopped before writing it: it expires a day
% after its folder was made.
function [expired, holder] = claim_state(claim)
holder = 'another task';
expires = [];
try
  text = fileread(fullfile(claim, 'owner'));
  expires = sscanf(text, 'expires %f', 1);
  lines = regexp(text, '[^\n]+', 'match');
  holder = lines{2};
catch %#ok<CTCH>
  % no record yet, or not whole
end
if ~isempty(expires)
  expired = epoch_now() > expires;
  return
end
entries = dir(claim);
made = entries(strcmp({entries.name}, '.'));
expired = isempty(made) || now() - made.datenum > 1;
end

% Lets go of a claim and whatever this task left half written for it.
function release(claim, partial)
if ~isempty(partial) && isfile(partial)
  remove_file(partial);
end
owner = fullfile(claim, 'owner');
if isfile(owner)
  remove_file(owner);
end
% A claim that cannot go stays without its record, and so expires in a day.
[~, ~] = rmdir(claim);
end

% The volume's name with every character but letters, digits, '.', '_' and '-'
% written as %XXXX: one plain folder or file name per volume.
function key = claim_name(name)
plain = ['A':'Z' 'a':'z' '0':'9' '._-'];
key = '';
for c = name
  if any(c == plain)
    key(end + 1) = c; %#ok<AGROW>
  else
    key = [key sprintf('%%%04X', double(c))]; %#ok<AGROW>
  end
end
end

function save_result(file, result) %#ok<INUSD> save reads result by name
if is_octave()
  save(file, '-struct', 'result', '-hdf5');
else
  save(file, '-struct', 'result', '-v7.3');
end
end

function write_failure(record, partial, name, message)
try
  write_text(partial, sprintf('%s\n%s\n', name, message));
  put_in_place(partial, record);
catch failure
  say('%s: no failure record: %s', name, failure.message);
end
end

function write_text(file, text)
fid = fopen(file, 'w');
if fid < 0
  error('run_share:write', 'Cannot write %s', file);
end
fprintf(fid, '%s', text);
fclose(fid);
end

function put_in_place(source, target)
[ok, message] = move_file(source, target);
if ~ok
  error('run_share:move', 'Cannot move %s to %s: %s', source, target, message);
end
end

% Renames a file or folder, its names taken as data.
function [ok, message] = move_file(source, target)
if is_octave()
  [status, message] = rename(source, target);
  ok = status == 0;
else
  [ok, message] = movefile(source, target);
end
end

function remove_file(file)
if is_octave()
  unlink(file);
else
  delete(file);
end
end

function t = epoch_now()
if is_octave()
  t = time();
else
  t = posixtime(datetime('now', 'TimeZone', 'UTC'));
end
end

function text = utc_text(t)
if is_octave()
  text = strftime('%Y-%m-%d %H:%M:%S UTC', gmtime(t));
else
  text = char(datetime(t, 'ConvertFrom', 'posixtime', 'TimeZone', 'UTC', ...
                       'Format', 'yyyy-MM-dd HH:mm:ss ''UTC'''));
end
end

% Prints a line of the log at once, so that a task stopped later still shows it.
function say(varargin)
fprintf('%s\n', sprintf(varargin{:}));
if is_octave()
  fflush(stdout);
end
end

function yes = is_octave()
yes = exist('OCTAVE_VERSION', 'builtin') ~= 0;
end
