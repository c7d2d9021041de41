% [dx, dy] = seeded_path_map (I, x, y)
% [dx, dy] = seeded_path_map (I, x, y, r)
%
% Least-cost paths to a seed pixel over a 2-D cost image.
%
% Starting from the seed in column X, row Y, the least accumulated cost is
% propagated over the 8-connected pixel grid, as in Dijkstra's algorithm.
% Stepping into a pixel costs its value in I, times 0.71 for a step that
% shares a side and times 1.0 for a diagonal step; costs are accumulated in
% single precision, and the seed's own value never counts. At most
% round (3.14 * R^2) pixels are expanded (about a disc of radius R), fewer
% when the image has fewer pixels.
%
% Inputs
%   I   real 2-D double matrix of costs. NaN and Inf are allowed: a pixel
%       whose cost is NaN keeps its first predecessor, and costs of 1e15 or
%       more (or NaN) wait until no active cost below 1e15 is left.
%   x   column of the seed, from 1;  y  row of the seed, from 1. Real numeric
%       values, truncated toward zero (2.9 is column 2); the first element
%       of an array is used.
%   r   radius, default 10000; its magnitude counts. Radii too large for
%       64 bits allow every pixel.
%
% Outputs (int8 matrices of the size of I)
%   dx  column step from each reached pixel to its predecessor: -1 means the
%       predecessor lies one column to the left, +1 one column to the right.
%   dy  row step to the predecessor: -1 means one row up, +1 one row down.
%   The predecessor is the neighbour through which the pixel's least cost
%   came. The seed and pixels never reached hold 0 in both.
%
% Tracing a path back to the seed: from any reached pixel, step by
% (dx, dy) until both are 0 (convert them to double first: int8 arithmetic
% would turn the coordinates into int8):
%   [dx, dy] = seeded_path_map (I, x0, y0);
%   x = 40; y = 25; path = [x, y];
%   while dx(y, x) ~= 0 || dy(y, x) ~= 0
%     [x, y] = deal (x + double (dx(y, x)), y + double (dy(y, x)));
%     path(end+1, :) = [x, y];
%   end
%   % path(end, :) is [x0, y0] when pixel (40, 25) was reached.
%
% An image with no elements gives empty outputs, whatever the seed.
%
% Errors (identifier: message)
%   seeded_path_map:tooFewInputs  "At least 3 input arguments required."
%   seeded_path_map:outputCount   "Exactly two ouput arguments required."
%   seeded_path_map:badImage      I is not a real 2-D double matrix
%   seeded_path_map:badX, :badY, :badRadius
%                                 x, y or r is not real and numeric, or empty
%   seeded_path_map:nanRadius     r is NaN
%   seeded_path_map:seedOutside   (x, y) lies outside an image with elements
%   seeded_path_map:outOfMemory   "Out of memory." (scratch memory not available)
%
% Example
%   [dx, dy] = seeded_path_map (ones (3), 2, 2);   % seed at the centre
%   % dx = [1 0 -1; 1 0 -1; 1 0 -1], dy = [1 1 1; 0 0 0; -1 -1 -1]
