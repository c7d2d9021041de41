## check_exact_distance (context, BW, spacing, D, IDX)
## Fails, naming CONTEXT, unless D (and IDX, when given) are what
## exact_distance_transform_3d documents for BW with SPACING ([] for none): D of
## class double and of BW's size, bit for bit the least distance from each element
## to a feature (a nonzero element, NaN too) found by trying every feature, in the
## help text's arithmetic (exact integers without spacing, else
## ((di*s1)^2 + (dj*s2)^2) + (dk*s3)^2 in double); IDX uint32 (uint64 from 2^32
## elements) naming a feature at that distance, without spacing the one of
## smallest linear index; Inf and 0 where no feature is. Beyond 2^16 elements, the
## features and 4096 elements spread over the volume are checked.
function check_exact_distance (context, BW, spacing, D, IDX)
  n = numel (BW);
  assert (isa (D, "double") && isreal (D) && ! issparse (D), "%s: D is no real double array", context);
  assert (isequal (size (D), size (BW)), "%s: D is not of BW's size", context);
  if (nargin >= 5)
    index_class = index_class_for (n);
    assert (isa (IDX, index_class), "%s: IDX is %s, not %s", context, class (IDX), index_class);
    assert (isequal (size (IDX), size (BW)), "%s: IDX is not of BW's size", context);
  endif
  if (n == 0)
    return;
  endif
  dims = [size(BW), 1](1:3);
  if (! isempty (spacing))
    spacing = spacing(:)' .* [1 1 1];
  endif
  features = find (BW(:) != 0);
  if (n <= 2^16)
    at = (1:n)';
  else
    at = unique ([round(linspace (1, n, 4096))'; features(1:min (end, 4096))]);
  endif
  [want, nearest] = brute_force (dims, features, spacing, at);
  got = D(at)(:);  # a row volume indexed by a column gives a row
  wrong = find (typecast (got, "uint64") != typecast (want, "uint64"), 1);
  assert (isempty (wrong), "%s: D(%d) is %.17g, the least distance %.17g", context,
          at(wrong), got(wrong), want(wrong));
  if (nargin < 5)
    return;
  endif
  named = double (IDX(at)(:));
  none = isinf (want);
  assert (all (named(none) == 0), "%s: IDX names a feature where D is Inf", context);
  named = named(! none);
  assert (all (named >= 1 & named <= n), "%s: IDX out of range", context);
  assert (all (BW(named) != 0), "%s: IDX names an element that is no feature", context);
  if (isempty (spacing))
    wrong = find (named != nearest(! none), 1);
    assert (isempty (wrong), "%s: IDX is not the nearest feature of smallest index", context);
  else
    from = at(! none);
    away = sqrt (squared (coordinates (dims, named), coordinates (dims, from), spacing));
    wrong = find (typecast (away, "uint64") != typecast (got(! none), "uint64"), 1);
    assert (isempty (wrong), "%s: IDX(%d) = %d is %.17g away, D is %.17g", context,
            from(wrong), named(wrong), away(wrong), got(! none)(wrong));
  endif
endfunction

function name = index_class_for (n)
  if (n >= 2^32)
    name = "uint64";
  else
    name = "uint32";
  endif
endfunction

## The squared distances between points given by their coordinates, rows [i j k]
## (FROM or TO a single row, or both of one length).
function s = squared (from, to, spacing)
  delta = from - to;
  if (isempty (spacing))
    s = delta(:, 1) .^ 2 + delta(:, 2) .^ 2 + delta(:, 3) .^ 2;  # exact integers
  else
    a = delta(:, 1) * spacing(1);
    b = delta(:, 2) * spacing(2);
    c = delta(:, 3) * spacing(3);
    s = (a .* a + b .* b) + c .* c;
  endif
endfunction

function c = coordinates (dims, index)
  [i, j, k] = ind2sub (dims, index(:));
  c = [i, j, k];
endfunction

## For each element of AT, the least distance to any of FEATURES (ascending) and the
## first feature that gives it (0 where none does): a loop over the features or
## over the elements, whichever are fewer.
function [distance, nearest] = brute_force (dims, features, spacing, at)
  best = Inf (size (at));
  nearest = zeros (size (at));
  from = coordinates (dims, features);
  to = coordinates (dims, at);
  if (numel (features) <= numel (at))
    for q = 1:numel (features)
      s = squared (from(q, :), to, spacing);
      closer = s < best;
      best(closer) = s(closer);
      nearest(closer) = features(q);
    endfor
  else
    for e = 1:numel (at)
      [best(e), w] = min (squared (from, to(e, :), spacing));
      nearest(e) = features(w) * ! isinf (best(e));
    endfor
  endif
  distance = sqrt (best);
endfunction
