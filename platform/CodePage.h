#pragma once

#include <string>

namespace platform {

// Narrows wide text in the calling thread's ANSI code page with best-fit mapping off, so that a
// character the code page lacks becomes its default character. Throws Exception when the
// conversion is refused or when text is null.
std::string NarrowByCodePage(const wchar_t* text);

// Widens narrow text from the system's ANSI code page; used for the standard library's
// exception descriptions. Never throws Exception: undecodable bytes become replacement characters.
std::wstring WidenFromAnsiCodePage(const char* text);

}  // namespace platform
