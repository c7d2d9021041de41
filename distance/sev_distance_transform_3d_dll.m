% sev_distance_transform_3d_dll - Distance map of a 3-D uint8 volume by fast marching.
%
% D = sev_distance_transform_3d_dll (BW)
% D = sev_distance_transform_3d_dll (BW, spacing)
%
% Distance map of a 3-D uint8 volume by fast marching.
%
% Every interior voxel of BW that holds exactly 1 is a source. Every other
% interior voxel gets its distance, in voxel units, to the nearest source,
% computed by first-order fast marching over the six face neighbours (so
% diagonal distances are approximate: two steps apart diagonally gives
% 1 + sqrt(2)/2 rather than sqrt(2)). Next to groups of sources the same update
% gives values below 1: a voxel with sources at two of its face neighbours on
% different axes gets 0.7071 (1/sqrt(2)), with three 0.5774 (1/sqrt(3)), though
% its nearest source is 1 away. Voxels on a face of the volume are never
% sources and are never written: D is 0 there, whatever BW holds. Values other
% than 1 (0, 2 to 255) all count as background. Without any source, D is all 0.
%
% The march stands 10^7 in for a missing neighbour, and so takes a final
% distance of exactly 10^7 as missing too: 10^7 (10000000) is the longest
% distance that is exact. Along a line of more than 10^7 voxels from its
% source, D runs ..., 9999999, 10000000, 0, 1, 2, ...
%
% With spacing, the voxel's size along dimensions 1, 2 and 3 of BW (rows,
% columns, slices, as size (BW) counts them), D is in the units of spacing. A
% scalar is the size along all three. A step along dimension k adds spacing(k),
% and the update is the larger root of the sum over the contributing axes of
% (u - m)^2 / s^2 = 1, m being the nearer final neighbour along an axis and s
% its spacing.
%
% Equal spacings [s s s] (or the scalar s) give exactly s times the one-input
% result: the same march in voxel units, each distance multiplied by s. So
% spacing 1 or [1 1 1] gives that result bit for bit, and its limit of 10^7
% becomes 10^7 * s. Unequal spacings march in units of the smallest, with the
% usual upwind rule: an axis contributes only while the root exceeds its m
% (else a near neighbour along a fine axis could pull the root below another
% axis's m, or the discriminant below zero). There a missing neighbour is
% infinitely far rather than 10^7, so no distance is mistaken for one: D has no
% limit short of the largest double (a longer distance is Inf).
%
% Accuracy, with or without spacing: D is exact along an axis from a source,
% and elsewhere off the straight-line distance by the first-order scheme's
% error, 2 to 8 % on average (up to 31 % when half the voxels are sources) and
% at most about 42 %, next to sources.
%
% What the march is: a voxel's distance comes from the neighbours made final
% before it, and of equal distances the queue's order decides which is final
% first. So a mirrored or permuted volume can give a map that is not the mirror
% of the first one's (mirrored voxels up to about 11 % apart). With unequal
% spacings D is neither monotone in the spacing (a larger spacing along one axis
% can give a smaller distance) nor exactly proportional to it (k * spacing need
% not give k * D), and spacings one rounding from equal can give results several
% per cent off the equal spacings' ones.
%
% Any arrangement of sources works, however dense. Memory: besides D
% (8 bytes per voxel), a call takes 1 byte per voxel for the state of each
% voxel and 16 bytes per entry of the march's queue. The queue grows by
% doubling as the march needs it, so the memory and address space that it
% takes stay within twice the most entries it held at once. A few scattered sources
% queue a few hundredths of an entry per voxel (one source in a 200^3 volume:
% about 255000 entries, 4 MB), half the voxels sources at random about 1.5
% entries per voxel, a checkerboard of sources about 2.7; no voxel is queued
% more than six times. A 512^3 volume with one source thus takes about
% 1.3 GB in all: 1 GB for D, 128 MB of state and up to 140 MB of queue.
%
% Which distance plug-in: this one gives the first-order march's distances,
% bit for bit as its order of extraction defines them, from the interior voxels
% that hold exactly 1; use it where a method was built on those values. For the
% straight-line (Euclidean) distance itself, exact, in 1 to 3 dimensions, from
% every nonzero element of any class, faces included, with spacing and the index
% of each element's nearest source, use exact_distance_transform_3d, which is
% also far faster on large volumes.
%
% Input
%   BW       3-D uint8 array, of any number of elements.
%   spacing  (optional) real double scalar or 3-element vector, each element
%            positive and finite, the largest below 1e100 times the smallest.
%
% Output
%   D   double array of the size of BW.
%
% Sizes: each dimension of BW must be below 2^31, as the host's 32-bit array
% interface requires; an input with a larger dimension is refused with
% :tooLarge, even when it has no elements.
%
% Errors (identifier: message; in Octave the message starts with
% "sev_distance_transform_3d_dll: ", the function's name, which Octave puts first)
%   sev_distance_transform_3d_dll:usage        "Syntax: D = sev_distance_transform_3d_dll(BW)"
%                                              (no input, or more than two)
%   sev_distance_transform_3d_dll:outputCount  "Too many outputs: there is one, D."
%   sev_distance_transform_3d_dll:not3D        "The input matrix must be of 3D!"
%   sev_distance_transform_3d_dll:notUint8     "The input matrix must be of type UINT8!"
%   sev_distance_transform_3d_dll:tooLarge     "Array dimensions exceed the 32-bit host interface."
%                                              (a dimension of 2^31 or more, of BW or spacing)
%   sev_distance_transform_3d_dll:badSpacing   "The spacing must be of class double."
%                                              "The spacing must be real."
%                                              "The spacing must not be sparse."
%                                              "The spacing must have 1 or 3 elements."
%                                              "The spacing must be positive and finite."
%                                              "The spacings must lie within a factor of 1e100 of each other."
%   sev_distance_transform_3d_dll:outOfMemory  "Out of memory." (D, the state array or a growth
%                                              of the queue cannot be had; in Octave's .mex
%                                              flavour, nor the copy of D that Octave makes as
%                                              the call returns: refused before the work)
%   sev_distance_transform_3d_dll:interrupted  "Interrupted." (MATLAB's Ctrl-C stops a long call; D is not set);
%                                              in Octave, Ctrl-C ends the call as it ends Octave's own functions
% The checks come in this order, so a 2-D array of any class gets the 3-D message;
% BW is checked before spacing, and spacing's checks come in the order shown.
%
% Example
%   BW = zeros (5, 5, 5, "uint8"); BW(3, 3, 3) = 1;
%   D = sev_distance_transform_3d_dll (BW);   % D(3,3,2) is 1, D(2,2,3) is 1.7071
%   BW(3, 3, 3) = 0; BW(2, 3, 3) = 1; BW(3, 2, 3) = 1;
%   D = sev_distance_transform_3d_dll (BW);   % D(3,3,3) is 0.7071
%
%   BW = zeros (5, 5, 7, "uint8"); BW(3, 3, 4) = 1;        % voxels of 0.5 x 0.5 x 2.5 mm
%   D = sev_distance_transform_3d_dll (BW, [0.5 0.5 2.5]);  % D(2,3,4) is 0.5, D(3,3,5) is 2.5
%   % D(2,2,4) is 0.8536 (0.5 * 1.7071), D(3,3,6) is 5
%   same = isequal (sev_distance_transform_3d_dll (BW, 2), 2 * sev_distance_transform_3d_dll (BW));  % same is 1

%!test
%! BW = zeros (5, 5, 5, "uint8"); BW(3, 3, 3) = 1;
%! D = sev_distance_transform_3d_dll (BW);
%! assert (D(3, 3, 2), 1);
%! assert (D(2, 2, 3), 1 + sqrt (2) / 2, eps);
%!test
%! ## Only interior voxels holding exactly 1 are sources; the faces stay 0.
%! BW = 2 * ones (6, 6, 6, "uint8"); BW(1, :, :) = 1; BW(3, 3, 3) = 1;
%! D = sev_distance_transform_3d_dll (BW);
%! interior = false (6, 6, 6); interior(2:5, 2:5, 2:5) = true;
%! assert (D(! interior), zeros (6^3 - 4^3, 1));
%! assert ([D(3, 3, 3), D(4, 3, 3), D(5, 3, 3), D(2, 3, 3)], [0 1 2 1]);
%!test
%! ## With a spacing, D is in its units; spacing 1 gives the one-input result.
%! BW = zeros (5, 5, 7, "uint8"); BW(3, 3, 4) = 1;
%! D = sev_distance_transform_3d_dll (BW, [0.5 0.5 2.5]);
%! assert ([D(4, 3, 4), D(3, 2, 4), D(3, 3, 5), D(3, 3, 2)], [0.5 0.5 2.5 5]);
%! assert (isequal (sev_distance_transform_3d_dll (BW, 1), sev_distance_transform_3d_dll (BW)));
%!error id=sev_distance_transform_3d_dll:notUint8 sev_distance_transform_3d_dll (zeros (3, 3, 3))
%!error id=sev_distance_transform_3d_dll:badSpacing sev_distance_transform_3d_dll (zeros (5, 5, 5, "uint8"), [1 0 1])
