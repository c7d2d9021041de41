## nol_binary_boundary_detection in GNU Octave: values, refusals, and that
## Octave survives every refusal.
addpath (getenv ("MEX_OCTAVE_TEST_LIB"));
load_plugins ();

name = "nol_binary_boundary_detection";

## Values.
V = zeros (7, 7, 7, "uint8");
V(3:5, 3:5, 3:5) = 1;
B = nol_binary_boundary_detection (V, 1);
assert (class (B), "uint8");
assert (size (B), [7 7 7]);
shell = false (7, 7, 7);
shell(3:5, 3:5, 3:5) = true;
shell(4, 4, 4) = false;
assert (isequal (B, uint8 (shell)));
assert (nnz (nol_binary_boundary_detection (V, 0)), 54);
assert (isequal (nol_binary_boundary_detection (V), nol_binary_boundary_detection (V, 0)));
assert (nnz (nol_binary_boundary_detection (V, 1.9)), 26);
assert (nnz (nol_binary_boundary_detection (V, int16 (1))), 26);
assert (nnz (nol_binary_boundary_detection (V, -0.7)), 54);
assert (nnz (nol_binary_boundary_detection (V, NaN)), 0);
assert (nnz (nol_binary_boundary_detection (V, 256)), 0);
assert (nnz (nol_binary_boundary_detection (V, true)), 26);
assert (nnz (nol_binary_boundary_detection (V, char (1))), 26);
assert (nnz (nol_binary_boundary_detection (V, [1 0])), 26);   # the first element counts
assert (nnz (nol_binary_boundary_detection (V, [0; 1])), 54);
assert (nnz (nol_binary_boundary_detection (V, 1 + 2i)), 26);  # its real part
assert (isequal (nol_binary_boundary_detection (V, 1, {}, "x"), B));  # extra inputs unread

H = ones (3, 4, 5, "uint8");
H(2, 2, 2) = 0;
assert (find (nol_binary_boundary_detection (H, 1))', [20 29]);
assert (find (nol_binary_boundary_detection (H, 0))', 17);
assert (size (nol_binary_boundary_detection (zeros (0, 4, 4, "uint8"))), [0 4 4]);

## Refusals (boundary/tests/refusals.txt), each followed by a call that must still work.
check_refusals (name, @() assert (nnz (nol_binary_boundary_detection (V, 1)), 26));

disp ("nol_binary_boundary_detection: Octave tests passed");
