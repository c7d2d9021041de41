## [rows, table] = refusal_rows (name)
## The rows of the plug-in NAME's table of refused calls
## (<folder>/tests/refusals.txt), as tests/matlab/refusal_table.m reads them for
## the MATLAB suite; TABLE is the file's path.
function [rows, table] = refusal_rows (name)
  addpath (fullfile (fileparts (mfilename ("fullpath")), "..", "matlab"));
  table = fullfile (plugin_folder (name), "tests", "refusals.txt");
  rows = refusal_table (table, name);
endfunction
