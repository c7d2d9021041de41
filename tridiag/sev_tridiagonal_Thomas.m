% sev_tridiagonal_Thomas - Tridiagonal factors and solutions by the Thomas algorithm.
%
% [l, d, u] = sev_tridiagonal_Thomas (a, b, c)
% x = sev_tridiagonal_Thomas (l, d, u, f)
%
% Solves tridiagonal systems A*x = f by the Thomas algorithm, in two calls: the
% three-input call factors A once, and the four-input call solves with those
% factors for one right-hand side at a time.
%
% Decomposition: [l, d, u] = sev_tridiagonal_Thomas (a, b, c)
%   a  main diagonal, n elements: a(k) = A(k, k); n = numel (a).
%   b  upper diagonal, at least n - 1 elements: b(k) = A(k, k+1).
%   c  lower diagonal, at least n - 1 elements: c(k) = A(k+1, k).
%   A = L*U, with L unit lower bidiagonal and U upper bidiagonal:
%   l  (n-1) x 1 multipliers, l(k) = L(k+1, k).
%   d  n x 1 pivots, d(k) = U(k, k).
%   u  (n-1) x 1, u(k) = U(k, k+1): a copy of b.
%   Asking for fewer outputs ([l, d] = ...) computes the same factors.
%
% Solution: x = sev_tridiagonal_Thomas (l, d, u, f)
%   l, d, u  the factors above (l and u at least n - 1 elements, d at least n).
%   f        right-hand side; n = numel (f).
%   x        n x 1 solution.
%
% Inputs may be rows or columns (any array is read as its elements in column
% order); extra elements are ignored; outputs are always columns. Empty a (or f)
% gives empty 0 x 1 outputs. There is no pivoting and no test of the pivots: a
% zero pivot gives Inf and NaN values by IEEE 754 rules. The number of inputs
% alone picks the mode: a call with any other number (a fifth input too) and no
% output asked for returns nothing and raises no error; with an output asked
% for, it is refused with :usage.
%
% Sizes: each dimension of every input must be below 2^31, as the host's
% 32-bit array interface requires; an input with a larger dimension is
% refused with :tooLarge, even when it has no elements.
%
% Errors (identifier: message; in Octave the message starts with
% "sev_tridiagonal_Thomas: ", the function's name, which Octave puts first)
%   sev_tridiagonal_Thomas:usage          an output asked for, and neither 3 nor 4 inputs:
%       "Usage: [l, d, u] = sev_tridiagonal_Thomas(a, b, c) or x = sev_tridiagonal_Thomas(l, d, u, f)."
%   sev_tridiagonal_Thomas:outputCount    more outputs asked for than the call has:
%       "Too many outputs: the decomposition has three, l, d and u." or
%       "Too many outputs: the solution has one, x."
%   sev_tridiagonal_Thomas:notRealDouble  "Inputs must be of class double.",
%       "Inputs must be real." or "Inputs must not be sparse."
%   sev_tridiagonal_Thomas:tooLarge
%       "Array dimensions exceed the 32-bit host interface." (a dimension of 2^31 or more)
%       "The order of the system must be below 2^31." (n of 2^31 or more)
%   sev_tridiagonal_Thomas:tooShort       an input has fewer elements than n needs:
%       "b and c need at least numel(a) - 1 elements." (decomposition) or
%       "d needs at least numel(f) elements, l and u at least numel(f) - 1." (solution)
%   sev_tridiagonal_Thomas:outOfMemory    "Out of memory." (the outputs, the scratch of a decomposition that
%                                         returns fewer than three factors, or an input that Octave must
%                                         expand, a range given as b, say; in Octave's .mex flavour, also
%                                         the copies of the outputs that Octave makes as the call returns:
%                                         refused before the work); a solution takes no memory but x
%   sev_tridiagonal_Thomas:interrupted    "Interrupted." (MATLAB's Ctrl-C stops a long call; no output is set);
%                                         in Octave, Ctrl-C ends the call as it ends Octave's own functions
%
% Example
%   a = [2 5 11]; b = [1 2]; c = [4 6];          % the matrix [2 1 0; 4 5 2; 0 6 11]
%   [l, d, u] = sev_tridiagonal_Thomas (a, b, c);  % l = [2; 2], d = [2; 3; 7], u = [1; 2]
%   x = sev_tridiagonal_Thomas (l, d, u, [4 20 45]) % x = [1; 2; 3]

%!test
%! [l, d, u] = sev_tridiagonal_Thomas ([2 5 11], [1 2], [4 6]);
%! assert ({l, d, u}, {[2; 2], [2; 3; 7], [1; 2]});
%! assert (sev_tridiagonal_Thomas (l, d, u, [4 20 45]), [1; 2; 3]);
%!test
%! ## A = L*U with L unit lower and U upper bidiagonal, and x solves A*x = f.
%! n = 50; a = 4 + (1:n)' / n; b = sin (1:n-1)' / 2; c = cos (1:n-1)' / 2; f = (1:n)';
%! A = diag (a) + diag (b, 1) + diag (c, -1);
%! [l, d, u] = sev_tridiagonal_Thomas (a, b, c);
%! assert ((eye (n) + diag (l, -1)) * (diag (d) + diag (u, 1)), A, 4 * eps);
%! assert (sev_tridiagonal_Thomas (l, d, u, f), A \ f, -1e-12);
%!error id=sev_tridiagonal_Thomas:notRealDouble [l, d, u] = sev_tridiagonal_Thomas (single ([2 5 11]), [1 2], [4 6])
