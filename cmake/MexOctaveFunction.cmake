# Writes the native Octave function of a plug-in: a DEFUN_DLD whose body calls
# the plug-in's mexFunction through gateway/octave_oct, and whose doc
# string is the plug-in's help text, so that `help <name>` shows the same text
# for the .oct as for the .m beside a .mex.
#   cmake -DNAME=<name> -DHELP=<name>.m -DOUTPUT=<file.cc> -P MexOctaveFunction.cmake
# The help text is the .m file's leading comment block with the comment marks
# removed, as Octave reads it from a .m file (the space after a mark stays).
file(READ ${HELP} text)
string(REGEX MATCH "^([%#][^\n]*\n)+" block "${text}")
if(NOT block)
  message(FATAL_ERROR "${HELP} does not start with a comment block")
endif()
string(REGEX REPLACE "\n[%#]+" "\n" doc "\n${block}")
string(SUBSTRING "${doc}" 1 -1 doc)
# As a C string literal, one line of the text per line of source.
string(REPLACE "\\" "\\\\" doc "${doc}")
string(REPLACE "\"" "\\\"" doc "${doc}")
string(REGEX REPLACE "\n$" "" doc "${doc}")
string(REPLACE "\n" "\\n\"\n          \"" doc "${doc}")
file(WRITE ${OUTPUT}.part
"// Generated from ${NAME}.m by cmake/MexOctaveFunction.cmake: the native Octave
// function ${NAME}, its doc string the help text.
#include \"oct_call.hpp\"

// Octave finds the function by its installer, G${NAME}, which its headers mark
// visible only where Octave itself was built with visibility flags.
#pragma GCC visibility push(default)
DEFUN_DLD(${NAME}, args, nargout,
          \"${doc}\\n\") {
    return gateway::oct::call(\"${NAME}\", args, nargout);
}
#pragma GCC visibility pop
")
file(COPY_FILE ${OUTPUT}.part ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.part)
