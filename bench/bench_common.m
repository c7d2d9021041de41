## Helpers shared by the benchmark scripts; run_bench.m sources this file.
1;

## Where things are and how much to measure, from the environment that
## bench/run.sh sets: BENCH_PLUGINS (the .oct plug-ins), BENCH_MEX_PLUGINS (the
## .mex plug-ins), BENCH_DRIVERS (the suite's programs, mex_floor and oct_floor), BENCH_OUT (RESULTS.md and the plots),
## BENCH_TMP (scratch files), BENCH_SIZE ("tiny" for a quick run),
## BENCH_SCRIPTS (the folders of the plug-ins' scripts, <folder>/bench, each with
## bench_<folder>.m), BENCH_ONLY (a comma-separated subset of those plug-in
## folders' names). here is the suite's folder.
function cfg = bench_config (here)
  cfg.here = here;
  cfg.plugins = getenv ("BENCH_PLUGINS");
  cfg.mex_plugins = getenv ("BENCH_MEX_PLUGINS");
  cfg.drivers = getenv ("BENCH_DRIVERS");
  cfg.out = getenv ("BENCH_OUT");
  cfg.tmp = getenv ("BENCH_TMP");
  cfg.python = "/usr/bin/python3";     # Debian's, whose packages hold the peers
  cfg.tiny = strcmp (getenv ("BENCH_SIZE"), "tiny");
  cfg.scripts = strsplit (getenv ("BENCH_SCRIPTS"), ",");
  cfg.only = strsplit (getenv ("BENCH_ONLY"), ",");
  if (isempty (getenv ("BENCH_ONLY")))
    cfg.only = cellfun (@folder_name, cfg.scripts, "UniformOutput", false);
  endif
  if (cfg.tiny)
    cfg.runs = [3 3];
  else
    cfg.runs = [5 3];                  # 3 for a row whose calls take over 10 s
  endif
endfunction

## What a plug-in's script measures, which it declares itself: tiny for a quick
## run (BENCH_SIZE=tiny), else full (sizes, inputs, anything of either form).
function s = bench_sizes (cfg, tiny, full)
  if (cfg.tiny)
    s = tiny;
  else
    s = full;
  endif
endfunction

## The name of the plug-in folder whose scripts are in DIR (<folder>/bench).
function name = folder_name (dir)
  [~, name] = fileparts (fileparts (dir));
endfunction

## Puts on the path a copy of each .mex plug-in named <name>_mex, so that both
## flavours can be called in one session: in one folder Octave runs the .oct.
function add_mex_copies (cfg)
  folder = scratch (cfg, "mex");
  [~] = mkdir (folder);         # quiet when an earlier run made it
  for f = dir (fullfile (cfg.mex_plugins, "*.mex"))'
    [~, name] = fileparts (f.name);
    copyfile (fullfile (cfg.mex_plugins, f.name), fullfile (folder, [name "_mex.mex"]));
  endfor
  addpath (folder);
endfunction

## The .mex flavour of plug-in NAME (see add_mex_copies).
function fn = mex_plugin (name)
  fn = str2func ([name "_mex"]);
endfunction

## Functions with mex_floor's inputs (class, dims, inputs...) that only create
## nargout zero-filled outputs: the host floors f.mex (mex_floor, the MEX
## interface) and f.oct (oct_floor, the .oct plug-ins' adapter), and f.zeros,
## Octave's own allocation of the same outputs.
function f = host_floors ()
  f.mex = @mex_floor;
  f.oct = @(cls, dims, varargin) oct_floor (zeros (0, cls), dims, varargin{:});
  f.zeros = @zeros_floor;
endfunction

function varargout = zeros_floor (cls, dims, varargin)
  for k = 1:max (nargout, 1)
    varargout{k} = zeros (dims, cls);
  endfor
endfunction

## The row of a group at its largest size, as a pick for add_target.
function pick = largest_rows (g)
  pick = [g.rows.n] == max ([g.rows.n]);
endfunction

## Calls the timers in turn, cfg.runs(1) times over (cfg.runs(2) when the
## first round takes over 10 s), so that each of them sees the machine in the
## same states, and returns the median of each column of seconds. A timer
## returns [seconds, out]: a row of seconds for one run (a program may time two
## things) and what the run produced; outs holds each timer's last out, the one
## before being freed ahead of the next call. Where keep (one per timer) is
## false, the out is freed at once: large outs that no check reads would
## otherwise stay alive together.
function [t, outs] = median_times (cfg, timers, keep = true (1, numel (timers)))
  seconds = {};
  outs = cell (1, numel (timers));
  runs = cfg.runs(1);
  for r = 1:runs
    for k = 1:numel (timers)
      outs{k} = [];
      [seconds{r, k}, outs{k}] = timers{k} ();
      if (! keep(k))
        outs{k} = [];
      endif
    endfor
    if (r == 1 && sum ([seconds{1, :}]) > 10)
      runs = cfg.runs(2);
    endif
  endfor
  t = median (cell2mat (seconds), 1);
endfunction

## The timers one after another, each in a loop of its own as a user would
## call it: one untimed call first, then cfg.runs(1) timed calls back to back
## (cfg.runs(2) when the first takes over 10 s), each call's out kept until the
## next one has returned, as `B = f (V)` in a loop keeps the old B. So each call
## finds the process's memory in the state that its own earlier calls left, not
## in the one the other timers leave. Returns the median of each column, and the
## last out of the timers that keep (all by default).
function [t, outs] = loop_times (cfg, timers, keep = true (1, numel (timers)))
  t = [];
  outs = cell (1, numel (timers));
  for k = 1:numel (timers)
    [first, outs{k}] = timers{k} ();
    runs = cfg.runs(1 + (sum (first) > 10));
    seconds = zeros (runs, numel (first));
    for r = 1:runs
      [seconds(r, :), outs{k}] = timers{k} ();
    endfor
    t = [t, median(seconds, 1)];
    if (! keep(k))
      outs{k} = [];
    endif
  endfor
endfunction

## A timer of one call of fn with nout outputs (out: the outputs, a cell).
function timer = octave_call (fn, nout)
  timer = @() time_once (fn, nout);
endfunction

function [s, out] = time_once (fn, nout)
  out = cell (1, nout);
  tic;
  [out{:}] = fn ();
  s = toc;
endfunction

## A timer of one run of a program of the suite: its printed fields named in
## `fields` are the seconds, and out is the struct of everything it printed.
function timer = program_call (cfg, fields, name, varargin)
  timer = @() program_once (cfg, fields, name, varargin);
endfunction

function [s, r] = program_once (cfg, fields, name, args)
  r = run_program (cfg, name, args{:});
  s = cellfun (@(field) r.(field), fields);
endfunction

## Runs one of the suite's programs with these arguments and returns the "name
## value" lines it prints as a struct. A Python peer (<name>.py, here or in a
## plug-in's <folder>/bench, both on the path) runs with Debian's Python and
## imports the shared helpers of peers.py.
function r = run_program (cfg, name, varargin)
  if (! isempty (regexp (name, '\.py$', "once")))
    script = file_in_loadpath (name);
    if (isempty (script))
      error ("bench:program", "%s is in no folder of the path", name);
    endif
    cmd = sprintf ("PYTHONPATH=%s %s %s", cfg.here, cfg.python, script);
  else
    cmd = fullfile (cfg.drivers, name);
  endif
  for k = 1:numel (varargin)
    cmd = [cmd " " num2str(varargin{k}, "%.17g")];
  endfor
  [status, text] = system (cmd);
  if (status != 0)
    error ("bench:program", "%s failed (status %d):\n%s", cmd, status, text);
  endif
  r = struct ();
  for line = strsplit (strtrim (text), "\n")
    field = strsplit (strtrim (line{1}));
    r.(field{1}) = str2double (field{2});
  endfor
endfunction

## A scratch file path of the suite.
function path = scratch (cfg, name)
  path = fullfile (cfg.tmp, name);
endfunction

function write_raw (path, A)
  fid = fopen (path, "w");
  fwrite (fid, A, class (A));
  fclose (fid);
endfunction

function A = read_raw (path, cls, dims)
  fid = fopen (path, "r");
  A = reshape (fread (fid, prod (dims), ["*" cls]), dims);
  fclose (fid);
endfunction

## A side^3 uint8 volume whose voxels are 1 with probability p, else 0; built a
## slice at a time to keep memory low.
function V = random_volume (side, p)
  V = zeros (side, side, side, "uint8");
  for k = 1:side
    V(:, :, k) = rand (side) < p;
  endfor
endfunction

## The index ranges of the interior voxels (not on a face) of A.
function in = interior (A)
  in = arrayfun (@(d) 2:d-1, size (A), "UniformOutput", false);
endfunction

## A table of one plug-in: times of each series (columns) for each case and
## size (rows), the ratios named by {label, numerator, denominator} pairs of
## series, and what the agreement column compares (notes).
function g = new_group (name, xlabel, series, ratios, notes)
  g.name = name;
  g.xlabel = xlabel;
  g.series = series;
  g.ratios = ratios;
  g.notes = notes;
  g.rows = struct ("label", {}, "size", {}, "n", {}, "t", {}, "check", {}, "ok", {}, ...
                   "memory", {});
  g.targets = struct ("text", {}, "value", {}, "met", {}, "missed", {});
  g.draw = @plot_group;         # draw (g, file) writes the group's plot
endfunction

## One row: ok says whether the agreement check passed; a failed one is marked
## in the table and fails the suite. memory, when given, is the text of a
## column of each call's peak resident memory beside the times.
function g = add_row (g, label, size_text, n, t, check, ok, memory = "")
  if (! ok)
    check = [check " FAILED"];
  endif
  g.rows(end+1) = struct ("label", label, "size", size_text, "n", n, "t", t, "check", check, ...
                          "ok", ok, "memory", memory);
  printf ("  %-30s %-10s %-9s %s %s\n", g.name, label, size_text, memory, check);
  fflush (stdout);
endfunction

## Ratio k of every row.
function r = ratios (g, k)
  r = arrayfun (@(row) row.t(g.ratios{k, 2}) / row.t(g.ratios{k, 3}), g.rows);
endfunction

## A target for ratio k over the rows where pick is true: its worst value
## must be at least goal (sense ">=") or at most goal ("<=").  missed names the
## rows that fall short, when there are others that do not.
function g = add_target (g, text, k, pick, sense, goal)
  rows_k = g.rows(pick);
  r = ratios (g, k)(pick);
  if (isempty (r))
    value = NaN;
  elseif (strcmp (sense, ">="))
    value = min (r);
  else
    value = max (r);
  endif
  short = ! ((strcmp (sense, ">=") & r >= goal) | (strcmp (sense, "<=") & r <= goal));
  met = ! isempty (r) && ! any (short);
  missed = "";
  if (any (short) && ! all (short))
    missed = strjoin (arrayfun (@(row, v) sprintf ("%s %s: %s", row.label, row.size, number (v)),
                                rows_k(short), r(short), "UniformOutput", false), ", ");
  endif
  g.targets(end+1) = struct ("text", sprintf ("%s: %s %s %g", text, g.ratios{k, 1}, sense, goal),
                             "value", value, "met", met, "missed", missed);
endfunction

## The group's table as Markdown lines.
function lines = table_lines (g)
  memory = ! all (cellfun (@isempty, {g.rows.memory}));
  head = [{"case", "size"}, strcat(g.series, " (s)"), g.ratios(:, 1)', ...
          repmat({"peak resident (MiB)"}, 1, memory), {"agreement"}];
  lines = {["| " strjoin(head, " | ") " |"], ["|" repmat("---|", 1, numel (head))]};
  for i = 1:numel (g.rows)
    row = g.rows(i);
    cells = [{row.label, row.size}, arrayfun(@number, row.t, "UniformOutput", false)];
    for k = 1:rows (g.ratios)
      cells{end+1} = number (row.t(g.ratios{k, 2}) / row.t(g.ratios{k, 3}));
    endfor
    if (memory)
      cells{end+1} = row.memory;
    endif
    cells{end+1} = row.check;
    lines{end+1} = ["| " strjoin(cells, " | ") " |"];
  endfor
endfunction

function s = number (x)
  if (isnan (x))
    s = "-";
  else
    s = sprintf ("%.3g", x);
  endif
endfunction

function lines = target_lines (g)
  lines = {};
  for t = g.targets
    if (isnan (t.value))
      verdict = "not measured at these sizes";
    else
      verdict = {"missed", "met"}{t.met + 1};
    endif
    if (! isempty (t.missed))
      verdict = sprintf ("%s (%s)", verdict, t.missed);
    endif
    lines{end+1} = sprintf ("- %s: measured %s, %s", t.text, number (t.value), verdict);
  endfor
endfunction

## Time against problem size on log-log axes: one colour per series, one line
## style per case.
function plot_group (g, file)
  styles = {"-o", "--s", ":^", "-.d"};
  colours = series_colours (numel (g.series));
  labels = unique ({g.rows.label}, "stable");
  h = figure ("visible", "off", "position", [0 0 960 540]);
  legend_text = {};
  for s = 1:numel (g.series)
    for c = 1:numel (labels)
      rows_c = g.rows(strcmp ({g.rows.label}, labels{c}));
      t = arrayfun (@(row) row.t(s), rows_c);
      if (all (isnan (t)))
        continue;
      endif
      loglog ([rows_c.n], t, styles{c}, "color", colours(s, :), "linewidth", 1.5);
      hold on;
      ## gnuplot reads a backslash as an escape even in plain text
      legend_text{end+1} = strrep (sprintf ("%s, %s", g.series{s}, labels{c}), "\\", "\\\\");
    endfor
  endfor
  grid on;
  xlabel (g.xlabel);
  ylabel ("median time (s)");
  title (g.name, "interpreter", "none");
  legend (legend_text, "location", "eastoutside", "interpreter", "none");
  print (h, "-dpng", "-r100", file);
  close (h);
endfunction

## n colours, none repeated up to 10 series: lines () has only 7 before it
## starts again, and a group has up to 9 series.
function c = series_colours (n)
  palette = [lines(7); 0 0 0; 0.55 0.55 0.55; 0.85 0 0.85];
  c = palette(1 + mod (0:n-1, rows (palette)), :);
endfunction

## How far Octave's resident memory rose during one call of fn, its output
## included, in MiB: the peak is reset first (5 to /proc/self/clear_refs).
function mb = peak_mb (fn)
  fid = fopen ("/proc/self/clear_refs", "w");
  fputs (fid, "5");
  fclose (fid);
  before = status_kib ("VmRSS");
  out = fn ();
  mb = (status_kib ("VmHWM") - before) / 1024;
endfunction

function kib = status_kib (name)
  field = regexp (fileread ("/proc/self/status"), [name ":\\s*(\\d+)"], "tokens", "once");
  kib = str2double (field{1});
endfunction

## The machine and the software the figures came from, each line filled in
## by a shell command.
function lines = machine_lines (cfg)
  facts = {
    "CPU", ["echo $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -1), " ...
            "$(getconf _NPROCESSORS_ONLN) cores"]
    "Memory", "free -h | awk '/^Mem:/ {print $2}'"
    "System", ". /etc/os-release && echo $PRETTY_NAME, Linux $(uname -r)"
    "Compiler", "g++ --version | head -1"
    "Interpreters", ["octave-cli --version | head -1; " cfg.python " --version"]
    "Debian packages", ["dpkg-query -W -f='${Package} ${Version}, ' octave-image " ...
                        "libinsighttoolkit5-dev python3-skimage python3-scipy liblapack-dev"]
    "LAPACK at run time", "readlink -f /usr/lib/x86_64-linux-gnu/liblapack.so.3"
    "Source", ["git -C " cfg.here " log -1 --format='commit %h, %cd'"]
    "Transparent huge pages", "cat /sys/kernel/mm/transparent_hugepage/enabled"
    "Processors the suite ran on", "sed -n 's/^Cpus_allowed_list:\\s*//p' /proc/self/status"
    "Load average when the suite started", "cut -d ' ' -f 1-3 /proc/loadavg"
  };
  lines = cell (1, rows (facts));
  for k = 1:rows (facts)
    [~, text] = system (facts{k, 2});
    text = regexprep (strtrim (text), {'\s*\n\s*', ',$'}, {"; ", ""});
    lines{k} = sprintf ("- %s: %s", facts{k, 1}, text);
  endfor
endfunction

## What a tiny run checks: its sizes are too small for any target, which holds
## for the full run's sizes.
function text = tiny_note ()
  text = "Tiny sizes: every agreement check runs; no target is checked at these sizes.";
endfunction

## RESULTS.md in cfg.out: how to reproduce, the machine, then per plug-in its
## notes, table, targets and plot.
function write_results (cfg, machine, groups, seconds)
  intro = ["Produced by `make bench` (as root it installs the peers from Debian when ", ...
           "missing); `make bench BENCH_SIZE=tiny` is the quick version. Every time is the ", ...
           sprintf("median of %d runs (%d where one round of a row takes over 10 s), ", cfg.runs), ...
           "and every ratio divides two times measured in the same run, on the same input. ", ...
           "Times are wall-clock seconds on one thread. ", ...
           "\"plug-in\" is the .oct flavour, the one an Octave user gets, and \"plug-in (.mex)\" ", ...
           "the same sources through Octave's MEX interface. \"host floor\" is a call of ", ...
           "that flavour that takes the same inputs and only creates the same outputs: the ", ...
           "part of a plug-in's time that belongs to Octave; \"zeros\" is Octave's zeros () ", ...
           "of those outputs. A floor writes nothing ", ...
           "into them, so the plug-in's time also holds the system's mapping of a new ", ...
           "output's pages on their first write. Unless a group says otherwise, the timed ", ...
           "calls of one row take turns, run after run, so that a busy moment of the machine ", ...
           "falls on all of them alike."];
  text = [{"# Benchmark results", "", intro, "", "## Machine", ""}, machine, ...
          {"", sprintf("Whole suite: %.0f s.", seconds)}];
  if (cfg.tiny)
    text = [text, {"", tiny_note()}];
  endif
  for g = groups
    g = g{1};
    notes = cellfun (@(note) ["- " note], g.notes, "UniformOutput", false);
    targets = {};
    if (! isempty (g.targets))
      targets = [{"", "Targets:", ""}, target_lines(g)];
    endif
    text = [text, {"", ["## " g.name], ""}, notes, {""}, table_lines(g), targets, ...
            {"", sprintf("![%s](%s)", g.name, g.plot)}];
  endfor
  fid = fopen (fullfile (cfg.out, "RESULTS.md"), "w");
  fprintf (fid, "%s\n", text{:});
  fclose (fid);
  printf ("Wrote %s (whole suite %.0f s)\n", fullfile (cfg.out, "RESULTS.md"), seconds);
endfunction
