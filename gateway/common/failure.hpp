// A refusal that the entry point's error runner (gateway.hpp) turns into the
// host error "<plugin>:<mnemonic>", and the refusal of memory, made here alone.
// Free of host types, so that the Octave flavours' host operations can raise
// them too.
#ifndef GATEWAY_FAILURE_HPP
#define GATEWAY_FAILURE_HPP

#include <exception>

namespace gateway {

// Both strings have static storage.
struct Failure {
    const char* mnemonic;
    const char* message;
};

[[noreturn]] inline void fail(const char* mnemonic, const char* message) {
    throw Failure{mnemonic, message};
}

// A refusal kept as a constant, in its plug-in's messages header.
[[noreturn]] inline void fail(const Failure& refusal) { throw refusal; }

// Memory that the host or the C++ runtime did not give.
constexpr Failure kOutOfMemory{"outOfMemory", "Out of memory."};

// What a host call that may need memory gives, its failure being this plug-in's
// out of memory. A host reports memory it cannot give with an error of its own;
// GNU Octave's is a std::exception, which the error runner would otherwise raise
// again as "internal" with the host's message. A Failure passes through.
template <class HostCall>
auto or_out_of_memory(HostCall&& call) {
    try {
        return call();
    } catch (const std::exception&) {
        fail(kOutOfMemory.mnemonic, kOutOfMemory.message);
    }
}

}  // namespace gateway

#endif
