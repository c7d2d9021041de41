function text = host_message(name, message)
% text = host_message(name, message)
% The message of an error that the plug-in NAME raises with MESSAGE, as this host
% reports it: Octave puts the function's name first, MATLAB gives the message alone.
if exist('OCTAVE_VERSION', 'builtin')
  text = [name ': ' message];
else
  text = message;
end
end
