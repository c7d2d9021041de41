% [A, B, ...] = oct_floor (prototype, dims, inputs...)
%
% The host floor of the native Octave flavour (bench/drivers/oct_floor.cpp):
% nargout zero-filled arrays of the class of PROTOTYPE and dimensions DIMS,
% made as the .oct plug-ins make their outputs; the other inputs are unused.
