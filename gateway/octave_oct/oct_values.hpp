// The host operations of the native Octave flavour (.oct), between the two
// files that make it: oct_mex_api.cpp defines mex.h's functions on top of these,
// and oct_values.cpp defines these on Octave's own values. Octave's headers and
// mex.h cannot share a file (both declare mxArray and mxClassID), so this header
// names neither: an array is the incomplete struct mxArray_tag, which mex.h calls
// mxArray and oct_values.cpp defines; class identifiers are mex.h's values as int.
#ifndef GATEWAY_OCT_VALUES_HPP
#define GATEWAY_OCT_VALUES_HPP

#include <cstddef>

struct mxArray_tag;

namespace gateway::oct {

// Queries of an array, an input or an output of the current call.
void* data(const mxArray_tag* array);
int dimension_count(const mxArray_tag* array);
const int* dimensions(const mxArray_tag* array);
int class_id(const mxArray_tag* array);
bool is_class(const mxArray_tag* array, const char* name);
bool is_complex(const mxArray_tag* array);
bool is_sparse(const mxArray_tag* array);
double scalar(const mxArray_tag* array);

// A new zero-filled real numeric or logical array, owned by the current call.
mxArray_tag* create_numeric(int ndim, const int* dims, int class_id);

// Blocks released when the current call ends, if not freed before.
void* calloc_block(std::size_t count, std::size_t size);
void free_block(void* block);

// The plug-in's mexFunction, called by the Octave side.
void call_entry(int nlhs, mxArray_tag* plhs[], int nrhs, const mxArray_tag* prhs[]);

}  // namespace gateway::oct

#endif
