#pragma once

#include <string>

namespace platform {

// The narrowing with an explicit code page; NarrowByCodePage passes the thread's ANSI code page.
std::string NarrowWithCodePage(unsigned codePage, const wchar_t* text);

}  // namespace platform
