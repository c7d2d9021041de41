// interrupt_state_alone (value): sets octave_interrupt_state to VALUE and leaves
// octave_signal_caught as it is: the first of the two steps of Octave's SIGINT
// handler without the second, which Octave's own functions do not act on.
#include <octave/oct.h>
#include <octave/quit.h>

#pragma GCC visibility push(default)
DEFUN_DLD(interrupt_state_alone, args, , "interrupt_state_alone (value)") {
    if (args.length() != 1) print_usage();
    octave_interrupt_state = args(0).int_value();
    return octave_value_list();
}
#pragma GCC visibility pop
