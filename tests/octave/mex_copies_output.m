## copied = mex_copies_output (class_name)
## Whether Octave's MEX interface copies an output of this class into an array of
## its own as a .mex call returns: an integer, logical or char output always, a
## double or single one where Octave is built without std::pmr (which hands the
## output's block over instead).
function copied = mex_copies_output (class_name)
  borrowed = __octave_config_info__ ("build_features").STD_PMR_POLYMORPHIC_ALLOCATOR;
  copied = ! (borrowed && any (strcmp (class_name, {"double", "single"})));
endfunction
