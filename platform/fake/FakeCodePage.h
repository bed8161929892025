#pragma once

namespace fake {

struct CodePageState {
    bool refuseNarrowing = false;  // NarrowByCodePage throws as a refused conversion does
};

}  // namespace fake
