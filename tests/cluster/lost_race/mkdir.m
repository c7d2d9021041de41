function [ok, message] = mkdir(varargin)
% What Octave's mkdir returns to the task that loses the race to make a folder:
% another task made it between the check and the making.
ok = false;
message = 'File exists';
end
