#pragma once

#include <string>

namespace platform {

// NarrowByCodePage with the code page given instead of the thread's ANSI code page, so that tests
// can reach code pages that behave differently.
std::string NarrowInExplicitCodePage(unsigned codePage, const wchar_t* text);

}  // namespace platform
