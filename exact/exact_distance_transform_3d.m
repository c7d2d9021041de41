% exact_distance_transform_3d - Exact Euclidean distance map of a 1-D, 2-D or 3-D array.
%
% D = exact_distance_transform_3d (BW)
% D = exact_distance_transform_3d (BW, spacing)
% [D, IDX] = exact_distance_transform_3d (...)
%
% Exact Euclidean distance map of a 1-D, 2-D or 3-D array, with the nearest
% feature of each element.
%
% Every nonzero element of BW is a feature (NaN too, since NaN ~= 0 holds; -0
% is zero). D holds, for every element, the straight-line distance to the
% nearest feature: 0 at features, Inf everywhere when BW has none. No border is
% excluded: elements on the faces are read and written like any other. IDX holds
% the linear index (from 1) of a nearest feature, so that BW(IDX(k)) is nonzero
% and D(k) is the distance from element k to it; 0 where D is Inf. These are the
% conventions of MATLAB's bwdist, which works in 2-D and 3-D without spacing.
%
% Exact: without spacing, each distance is the correctly rounded square root of
% the exact integer squared distance (computed in 64-bit integers), equal bit
% for bit to a search over every feature. With spacing, the element's size along
% dimensions 1, 2 and 3 of BW (a scalar is the size along all three), D is in the
% units of spacing: the square root of the least
% ((di*s1)^2 + (dj*s2)^2) + (dk*s3)^2 over the features, di, dj, dk being the
% steps to the feature along each dimension and each operation done in double in
% that order; again equal bit for bit to that search, as each pass adds one term
% and rounding keeps the order of sums. (The passes in doubles rely on two
% features' rounded sums changing order at most once along a line, which holds
% for lines shorter than about 10^7 elements times the ratio of that dimension's
% spacing to the largest; beyond, a distance could be an ulp or two long.) A
% spacing of 1 gives the result without spacing. Mirrored volumes give mirrored
% D; without spacing, permuted volumes give permuted D too (with spacing, the
% order of the three terms may round differently).
% Where a squared distance passes the largest double (spacings above about
% 1e150), D is Inf and IDX 0 there, as where there is no feature.
%
% Of several nearest features, IDX names the one with the smallest linear index.
% With spacing, where two sums become equal only through the rounding of the
% last addition, it names the one whose sum of the earlier terms is smaller.
%
% Which distance plug-in: this one gives true straight-line distances, in any
% of 1 to 3 dimensions, with spacing and nearest features, and takes any class.
% sev_distance_transform_3d_dll marches first-order distances through a 3-D
% uint8 volume from the interior voxels that hold exactly 1, leaving the faces at
% 0; its values are approximate (several percent longer off the axes) and depend
% on the order of the march. Use it where its exact output is what a method was
% built on, and this one wherever a distance is meant.
%
% Method: the squared distance along dimension 1, then the lower envelope of
% parabolas along dimension 2 and along dimension 3 (Meijster, Roerdink and
% Hesselink's separable scheme), each pass linear in the elements. Memory: besides
% D (8 bytes per element) and IDX (4, or 8 from 2^32 elements), at most about
% 700 bytes per element of the longest of dimensions 2 and 3 (for blocks of 16
% lines at a time); D holds the squared distances between passes.
% (Octave's .oct functions return the outputs as they are; through Octave's MEX
% interface, Octave copies each output as the call returns, which takes its size
% again for a moment.)
%
% Input
%   BW       logical or real numeric array of 1, 2 or 3 dimensions, not sparse.
%   spacing  (optional) real double scalar or 3-element vector, each element
%            positive and finite, the largest below 1e100 times the smallest.
%
% Output
%   D    double array of the size of BW.
%   IDX  uint32 array of the size of BW (uint64 when BW has 2^32 elements or more).
%
% Sizes: each dimension of BW must be below 2^31, as the host's 32-bit array
% interface requires; an input with a larger dimension is refused with
% :tooLarge, even when it has no elements.
%
% Errors (identifier: message; in Octave the message starts with
% "exact_distance_transform_3d: ", the function's name, which Octave puts first)
%   exact_distance_transform_3d:usage        "Syntax: [D, IDX] = exact_distance_transform_3d(BW[, spacing])"
%                                            (no input, or more than two)
%   exact_distance_transform_3d:outputCount  "Too many outputs: there are two, D and IDX."
%   exact_distance_transform_3d:badInput     "BW must be logical or numeric."
%                                            "BW must be real."
%                                            "BW must not be sparse."
%   exact_distance_transform_3d:not3D        "BW must have at most 3 dimensions."
%   exact_distance_transform_3d:tooLarge     "Array dimensions exceed the 32-bit host interface."
%                                            (a dimension of 2^31 or more, of BW or spacing)
%   exact_distance_transform_3d:badSpacing   "The spacing must be of class double."
%                                            "The spacing must be real."
%                                            "The spacing must not be sparse."
%                                            "The spacing must have 1 or 3 elements."
%                                            "The spacing must be positive and finite."
%                                            "The spacings must lie within a factor of 1e100 of each other."
%   exact_distance_transform_3d:outOfMemory  "Out of memory." (an output or the scratch cannot
%                                            be had; in Octave's .mex flavour, nor the copies
%                                            of the outputs that Octave makes as the call
%                                            returns: refused before the work)
%   exact_distance_transform_3d:interrupted  "Interrupted." (MATLAB's Ctrl-C stops a long call; no output is set);
%                                            in Octave, Ctrl-C ends the call as it ends Octave's own functions
% The checks come in this order; BW is checked before spacing, and spacing's
% checks come in the order shown.
%
% Example
%   BW = false (5, 5, 5); BW(3, 3, 3) = true;
%   [D, IDX] = exact_distance_transform_3d (BW);  % D(1,1,1) is 3.4641, IDX(1,1,1) is 63
%   D = exact_distance_transform_3d (BW, [0.5 0.5 2.5]);  % D(3,3,5) is 5, D(1,3,3) is 1
%
%   D = exact_distance_transform_3d ([1 0 0 0 1 0]);  % D = [0 1 2 1 0 1]
%   [D, IDX] = exact_distance_transform_3d ([0 0 1; 0 0 0; 1 0 0]);  % IDX(2,2) is 3, D(2,2) is 1.4142

%!test
%! BW = false (5, 5, 5); BW(3, 3, 3) = true;
%! [D, IDX] = exact_distance_transform_3d (BW);
%! [i, j, k] = ndgrid (1:5);
%! assert (D, sqrt ((i - 3) .^ 2 + (j - 3) .^ 2 + (k - 3) .^ 2));
%! assert (IDX, repmat (uint32 (63), 5, 5, 5));
%!test
%! ## With spacing, D is in its units, and a spacing of 1 changes nothing.
%! BW = zeros (4, 6, 3); BW(2, 5, 1) = 7; BW(4, 1, 3) = NaN;
%! [i, j, k] = ndgrid (1:4, 1:6, 1:3);
%! s = [0.5 0.3 2.5];
%! a = ((i - 2) * s(1)) .^ 2 + ((j - 5) * s(2)) .^ 2 + ((k - 1) * s(3)) .^ 2;
%! b = ((i - 4) * s(1)) .^ 2 + ((j - 1) * s(2)) .^ 2 + ((k - 3) * s(3)) .^ 2;
%! assert (exact_distance_transform_3d (BW, s), sqrt (min (a, b)));
%! assert (isequal (exact_distance_transform_3d (BW, 1), exact_distance_transform_3d (BW)));
%!test
%! ## No feature: Inf and index 0.
%! [D, IDX] = exact_distance_transform_3d (zeros (3, 2, "int16"));
%! assert (D, Inf (3, 2));
%! assert (IDX, zeros (3, 2, "uint32"));
%!error id=exact_distance_transform_3d:not3D exact_distance_transform_3d (ones (2, 2, 2, 2))
%!error id=exact_distance_transform_3d:badSpacing exact_distance_transform_3d (ones (3, 3), [1 0 1])
