# The interrupt case of sev_distance_transform_3d_dll for
# tests/robustness/octave_interrupt.sh: a call of several seconds, then a small one.
name=sev_distance_transform_3d_dll
setup="BW = zeros (200, 200, 200, 'uint8'); BW(50, 50, 50) = 1; BW(150, 150, 150) = 1;"
call="D = sev_distance_transform_3d_dll (BW)"
output=D
check="BW = zeros (5, 5, 5, 'uint8'); BW(3, 3, 3) = 1; D = sev_distance_transform_3d_dll (BW); assert (D(3, 3, 2), 1); assert (D(2, 2, 3), 1 + sqrt (2) / 2, 1e-12);"
