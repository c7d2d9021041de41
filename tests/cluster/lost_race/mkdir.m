function [ok, message] = mkdir(folder)
% Octave's mkdir as a task sees it when it loses every race: a folder that is
% there already was made by another task between the check and the making.
if isfolder(folder)
  ok = false;
  message = 'File exists';
else
  [ok, message] = __mkdir__(folder);
end
end
