## [file, next] = next_version_package (tarball, version, folder)
## The package of TARBALL as its next version (the last number of VERSION plus
## one), written into FOLDER: the file and its version.
function [file, next] = next_version_package (tarball, version, folder)
  numbers = str2double (strsplit (version, "."));
  numbers(end) += 1;
  next = strjoin (arrayfun (@num2str, numbers, "UniformOutput", false), ".");
  stage = fullfile (folder, "next");
  untar (tarball, stage);
  description = fullfile (stage, "mexplugins", "DESCRIPTION");
  text = regexprep (fileread (description), '^Version: .*?$', ["Version: " next], "lineanchors");
  fid = fopen (description, "w");
  fputs (fid, text);
  fclose (fid);
  archive = fullfile (folder, ["mexplugins-" next ".tar"]);
  tar (archive, "mexplugins", stage);
  file = gzip (archive){1};
endfunction
