function result = analyse_volume(V)
% analyse_volume - What the job array computes for one volume: edit it to suit.
%
% result = analyse_volume(V)
%
% Each field of result becomes a variable of the volume's result file: here the
% surface voxels of label 1 and the distance of every voxel from that surface.
result.surface = nol_binary_boundary_detection(V, 1);
result.distance = sev_distance_transform_3d_dll(result.surface);
end
