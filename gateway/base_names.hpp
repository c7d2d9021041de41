// The names of the kernels' layer that the host face uses as its own: the
// interrupt query that a host hands its kernels is mexgate::InterruptQuery too.
// Included ahead of host_interrupt.hpp, which declares the host's query by that name.
#ifndef MEXGATE_BASE_NAMES_HPP
#define MEXGATE_BASE_NAMES_HPP

#include "interrupt_poll.hpp"

namespace mexgate {

using kernelkit::InterruptQuery;

}  // namespace mexgate

#endif
