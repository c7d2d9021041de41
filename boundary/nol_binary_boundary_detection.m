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
%   label  numeric scalar, default 0; truncated toward zero (1.9 acts as 1).
%          A label that is NaN or outside 0..255 marks nothing.
%
% Output
%   B      uint8 array of the size of V: 1 at each marked voxel, 0 elsewhere.
%
% Errors (identifier: message)
%   nol_binary_boundary_detection:usage     called with no input
%   nol_binary_boundary_detection:notUint8  "Input binary image must be of uint8."
%   nol_binary_boundary_detection:not3D     "Input data must be 3-dimensional."
%   nol_binary_boundary_detection:badLabel  "The label must be a numeric scalar."
%   nol_binary_boundary_detection:tooLarge  a dimension of V beyond 2^31-1 (GNU Octave)
%   nol_binary_boundary_detection:outOfMemory  "Out of memory." (no room for B)
% Inputs after the second are ignored.
%
% Example
%   V = zeros (7, 7, 7, "uint8"); V(3:5, 3:5, 3:5) = 1;
%   B = nol_binary_boundary_detection (V, 1);   % 26 voxels: the cube's shell
