% seeded_path_map - Least-cost paths to a seed pixel over a 2-D cost image.
%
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
%   I   real, full 2-D double matrix of costs. NaN and Inf are allowed: a
%       pixel whose cost is NaN keeps its first predecessor, and costs of
%       1e15 or more (or NaN) wait until no active cost below 1e15 is left.
%   x   column of the seed, from 1;  y  row of the seed, from 1. Real numeric
%       arrays, neither sparse nor empty, of which the first element is used,
%       truncated toward zero (2.9 is column 2).
%   r   radius, default 10000: a real numeric array like x; its first
%       element's magnitude counts. Radii too large for 64 bits allow every
%       pixel.
%
% Outputs (int8 matrices of the size of I)
%   dx  column step from each reached pixel to its predecessor: -1 means the
%       predecessor lies one column to the left, +1 one column to the right.
%   dy  row step to the predecessor: -1 means one row up, +1 one row down.
%   The predecessor is the neighbour through which the pixel's least cost
%   came. The seed and pixels never reached hold 0 in both.
%
% A path back to the seed: from any reached pixel, step by (dx, dy) until
% both are 0, converting them to double first (int8 arithmetic would turn the
% coordinates into int8); the second example does it.
%
% An image with no elements gives empty outputs, whatever the seed.
%
% Memory: besides dx and dy (1 byte per pixel each), a call takes 12 bytes
% per pixel of the part of I that it may reach (all of I with the default R;
% else the pixels at most round(3.14 * R^2) rows and columns from the seed),
% and 32 to 64 bytes for each pixel reached but not yet expanded, a small
% part of those. For I = ones(8000) and the default R that is 735 MB beside
% the 122 MB of dx and dy.
%
% Sizes: each dimension of I, x, y and r must be below 2^31, as the host's
% 32-bit array interface requires; an input with a larger dimension is
% refused with :tooLarge, even when it has no elements.
%
% Errors (identifier: message; in Octave the message starts with
% "seeded_path_map: ", the function's name, which Octave puts first)
%   seeded_path_map:tooFewInputs  "At least 3 input arguments required."
%   seeded_path_map:outputCount   "Exactly two ouput arguments required."
%   seeded_path_map:badImage      "The image I must be of class double."
%                                 "The image I must be real."
%                                 "The image I must not be sparse."
%                                 "The image I must be 2-D."
%   seeded_path_map:tooLarge      "Array dimensions exceed the 32-bit host interface."
%   seeded_path_map:badX          "x must be numeric.", "x must be real.",
%                                 "x must not be sparse." or "x must not be empty."
%   seeded_path_map:badY          "y must be numeric.", "y must be real.",
%                                 "y must not be sparse." or "y must not be empty."
%   seeded_path_map:badRadius     "r must be numeric.", "r must be real.",
%                                 "r must not be sparse." or "r must not be empty."
%   seeded_path_map:nanRadius     "r must not be NaN."
%   seeded_path_map:seedOutside   "The seed (x, y) must lie inside the image."
%                                 (an image with elements only)
%   seeded_path_map:outOfMemory   "Out of memory." (dx, dy or scratch memory not available; in
%                                 Octave's .mex flavour, nor the copies of dx and dy that Octave
%                                 makes as the call returns: refused before the work)
%   seeded_path_map:interrupted   "Interrupted." (MATLAB's Ctrl-C stops a long call; dx, dy are not set);
%                                 in Octave, Ctrl-C ends the call as it ends Octave's own functions
% The checks come in this order, each input's size with that input. Inputs
% after the fourth are ignored: a fifth or later input is not read.
%
% Examples
%   [dx, dy] = seeded_path_map (ones (3), 2, 2);   % seed at the centre
%   % dx = [1 0 -1; 1 0 -1; 1 0 -1], dy = [1 1 1; 0 0 0; -1 -1 -1]
%
%   I = 1 + rand (30, 50); x0 = 12; y0 = 7;        % costs, seed
%   [dx, dy] = seeded_path_map (I, x0, y0);
%   x = 40; y = 25; path = [x, y];
%   while dx(y, x) ~= 0 || dy(y, x) ~= 0
%     [x, y] = deal (x + double (dx(y, x)), y + double (dy(y, x)));
%     path(end+1, :) = [x, y];
%   end
%   % path(end, :) is [x0, y0]: pixel (40, 25) was reached.

%!test
%! [dx, dy] = seeded_path_map (ones (3), 2, 2);
%! assert (dx, int8 ([1 0 -1; 1 0 -1; 1 0 -1]));
%! assert (dy, int8 ([1 1 1; 0 0 0; -1 -1 -1]));
%!test
%! ## The least-cost path from the far corner to the seed goes through the one
%! ## cheap gap in a wall of costly pixels.
%! I = ones (5); I(:, 3) = 1000; I(5, 3) = 1;
%! [dx, dy] = seeded_path_map (I, 1, 1);
%! x = 5; y = 1; path = [x, y];
%! while (dx(y, x) || dy(y, x))
%!   [x, y] = deal (x + double (dx(y, x)), y + double (dy(y, x)));
%!   path(end+1, :) = [x, y];
%! endwhile
%! assert (path(end, :), [1 1]);
%! assert (ismember ([3 5], path, "rows"));
%!error id=seeded_path_map:badImage [dx, dy] = seeded_path_map (single (ones (3)), 2, 2)
