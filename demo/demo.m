## The plug-ins in GNU Octave on an example volume.
dir = getenv ("MEX_OCTAVE_DIR");
if (isempty (dir))
  dir = fullfile (fileparts (mfilename ("fullpath")), "..", "build", "octave");
endif
addpath (dir);

## A ball of radius 20 in a 64^3 volume.
[x, y, z] = ndgrid (1:64);
V = uint8 ((x - 32.5).^2 + (y - 32.5).^2 + (z - 32.5).^2 <= 20^2);
tic;
B = nol_binary_boundary_detection (V, 1);
t = toc;
printf ("nol_binary_boundary_detection: %d of %d ball voxels lie on its surface (%.1f ms)\n",
        nnz (B), nnz (V), 1000 * t);
