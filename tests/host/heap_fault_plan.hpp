// What the fault injectors of heap_faults.hpp share, whatever they intercept:
// the count of the plug-ins' requests, which of them fail (arm, arm_from), and
// the blocks and mappings not yet released (live).
#ifndef TESTHOST_HEAP_FAULT_PLAN_HPP
#define TESTHOST_HEAP_FAULT_PLAN_HPP

namespace testhost::heap::plan {

// Counts a plug-in's request; true when it is to fail.
bool Fails();
// A plug-in's block or mapping taken, released, or moved from one address to another.
void Track(void* p);
void Untrack(void* p);
void Moved(void* from, void* to);

}  // namespace testhost::heap::plan

#endif
