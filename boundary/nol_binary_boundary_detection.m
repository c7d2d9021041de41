% nol_binary_boundary_detection - Boundary voxels of one label in a 3-D uint8 volume.
%
% B = nol_binary_boundary_detection (V)
% B = nol_binary_boundary_detection (V, label)
%
% Marks the boundary voxels of one label in a 3-D uint8 volume.
%
% A voxel is marked when it holds LABEL and at least one of its six face
% neighbours holds the opposite value: 1 when LABEL is 0, and 0 for every
% other label. Only interior voxels are examined: voxels on a face of the
% volume are never marked.
%
% Inputs
%   V      3-D uint8 array (any values 0 to 255).
%   label  default 0: a numeric, logical or char array, neither empty nor
%          sparse. Only its first element is read (its real part, if
%          complex), as a double truncated toward zero: 1.9 acts as 1, -0.7
%          as 0. A label that is then NaN or outside 0..255 marks nothing.
%
% Output
%   B      uint8 array of the size of V: 1 at each marked voxel, 0 elsewhere.
%
% Sizes: each dimension of V and of the label must be below 2^31, as the
% host's 32-bit array interface requires; an input with a larger dimension
% is refused with :tooLarge, even when it has no elements.
%
% Errors (identifier: message; in Octave the message starts with
% "nol_binary_boundary_detection: ", the function's name, which Octave puts first)
%   nol_binary_boundary_detection:usage        called with no input:
%       "Usage: B = nol_binary_boundary_detection(V) or B = nol_binary_boundary_detection(V, label)."
%   nol_binary_boundary_detection:outputCount  "Too many outputs: there is one, B."
%   nol_binary_boundary_detection:notUint8     "Input binary image must be of uint8."
%   nol_binary_boundary_detection:not3D        "Input data must be 3-dimensional."
%   nol_binary_boundary_detection:tooLarge     "Array dimensions exceed the 32-bit host interface."
%   nol_binary_boundary_detection:badLabel     "The label must be numeric, logical or char.",
%                                              "The label must not be sparse." or
%                                              "The label must not be empty."
%   nol_binary_boundary_detection:outOfMemory  "Out of memory." (no room for B; in Octave's .mex
%                                              flavour, none for the copy of B that Octave makes
%                                              as the call returns: refused before the work)
%   nol_binary_boundary_detection:interrupted  "Interrupted." (MATLAB's Ctrl-C stops a long call; B is not set);
%                                              in Octave, Ctrl-C ends the call as it ends Octave's own functions
% Inputs after the second are ignored: a third or later input is not read.
%
% Example
%   V = zeros (7, 7, 7, "uint8"); V(3:5, 3:5, 3:5) = 1;
%   B = nol_binary_boundary_detection (V, 1);
%   % nnz (B) is 26: the cube's shell, all of it but its centre

%!test
%! V = zeros (7, 7, 7, "uint8"); V(3:5, 3:5, 3:5) = 1;
%! shell = V; shell(4, 4, 4) = 0;
%! assert (nol_binary_boundary_detection (V, 1), shell);
%!test
%! ## Face neighbours count, edge and corner neighbours do not, and the voxels on
%! ## the volume's faces are never marked (all of them hold 1 here).
%! V = ones (5, 5, 5, "uint8"); V(3, 3, 3) = 0;
%! faces = sub2ind ([5 5 5], [2 4 3 3 3 3], [3 3 2 4 3 3], [3 3 3 3 2 4]);
%! assert (find (nol_binary_boundary_detection (V, 1)), sort (faces'));
%! assert (find (nol_binary_boundary_detection (V, 0)), sub2ind ([5 5 5], 3, 3, 3));
%!error id=nol_binary_boundary_detection:notUint8 nol_binary_boundary_detection (ones (3, 3, 3))
