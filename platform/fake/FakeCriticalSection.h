#pragma once

namespace fake {

struct CriticalSectionState {
    int heldLocks = 0;  // critical sections entered and not yet left
};

}  // namespace fake
