// A refusal that the entry point's error runner (mexgate.hpp) turns into the
// host error "<plugin>:<mnemonic>". Free of host types, so that the Octave
// flavours' host operations can raise it too.
#ifndef MEXGATE_FAILURE_HPP
#define MEXGATE_FAILURE_HPP

namespace mexgate {

// Both strings have static storage.
struct Failure {
    const char* mnemonic;
    const char* message;
};

[[noreturn]] inline void fail(const char* mnemonic, const char* message) {
    throw Failure{mnemonic, message};
}

}  // namespace mexgate

#endif
