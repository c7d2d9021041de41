## The benchmark suite: each plug-in beside the tools a user would otherwise
## reach for, on the same inputs in one run. Prints the tables and writes
## RESULTS.md with one log-log plot per plug-in into BENCH_OUT (bench/run.sh
## sets the environment; see bench_common.m).
1;
here = fileparts (mfilename ("fullpath"));
source (fullfile (here, "bench_common.m"));
cfg = bench_config (here);
addpath (here, cfg.plugins, cfg.drivers, cfg.scripts{:});
add_mex_copies (cfg);
pkg load image
warning ("off", "Octave:gnuplot-graphics");
graphics_toolkit ("gnuplot");
rand ("state", 1);

start = tic;
machine = machine_lines (cfg);
groups = {};
if (cfg.tiny)
  printf ("%s\n\n", tiny_note ());
endif
for name = cfg.only
  printf ("%s\n", name{1});
  script_groups = feval (["bench_" name{1}], cfg);   # one group, or a cell of them
  if (! iscell (script_groups))
    script_groups = {script_groups};
  endif
  for k = 1:numel (script_groups)
    g = script_groups{k};
    if (cfg.tiny)
      g.targets(:) = [];
    endif
    g.plot = sprintf ("%s%s.png", name{1}, repmat (sprintf ("_%d", k), 1, k > 1));
    g.draw (g, fullfile (cfg.out, g.plot));
    printf ("\n%s\n\n", strjoin ([table_lines(g), target_lines(g)], "\n"));
    groups{end+1} = g;
  endfor
endfor
write_results (cfg, machine, groups, toc (start));
for g = groups
  if (! all ([g{1}.rows.ok]))
    error ("bench:agreement", "%s: outputs disagree (see the table)", g{1}.name);
  endif
endfor
