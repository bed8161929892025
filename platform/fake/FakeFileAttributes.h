#pragma once

#include <string>
#include <vector>

namespace fake {

struct FileAttributesState {
    // The programs that exist, for the search of the application: by full path in any letter case.
    std::vector<std::wstring> programFiles;
};

}  // namespace fake
