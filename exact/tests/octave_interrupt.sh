# The interrupt case of exact_distance_transform_3d for
# tests/robustness/octave_interrupt.sh: a call of several seconds, then a small one.
# 512^3 elements, a feature in about three, with spacing: about 3 s here. The setup
# makes the same call once, so that the next D (1 GB) finds huge pages free and is
# made at once: on memory that must be compacted first, making a fresh one took 1
# to 2 s here, during which no poll can run.
name=exact_distance_transform_3d
setup="rand ('seed', 1); BW = rand (512, 512, 512) < 0.3; D = exact_distance_transform_3d (BW, [0.5 0.3 2.5]);"
call="D = exact_distance_transform_3d (BW, [0.5 0.3 2.5])"
output=D
check="BW = false (5, 5, 5); BW(3, 3, 3) = true; [D, IDX] = exact_distance_transform_3d (BW); assert (D(1, 1, 1), sqrt (12)); assert (IDX(1, 1, 1), uint32 (63));"
