# The interrupt case of seeded_path_map for tests/robustness/octave_interrupt.sh: a
# call of several seconds, then a small one.
name=seeded_path_map
setup="I = ones (6144);"
call="[dx, dy] = seeded_path_map (I, 3072, 3072)"
output=dx
check="[dx, dy] = seeded_path_map (ones (3), 2, 2); assert (dx, int8 ([1 0 -1; 1 0 -1; 1 0 -1])); assert (dy, int8 ([1 1 1; 0 0 0; -1 -1 -1]));"
