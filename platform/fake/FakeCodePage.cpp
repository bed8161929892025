#include <cstdint>

#include "FakePlatform.h"
#include "exception/Exception.h"
#include "platform/CodePage.h"

namespace platform {

std::string NarrowByCodePage(const wchar_t* text) {
    if (text == nullptr) {
        throw Exception(L"NULLPTR is not supported for this conversion.");
    }
    if (fake::Get().refuseNarrowing) {
        throw Exception(
            L"Conversion from WideChar to MultiByte failed.  Please check the content of the "
            L"string and/or locale settings.");
    }
    // A Latin-1 code page: the units up to 0xFF keep their value, the rest become '?'.
    std::string narrow;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        narrow += static_cast<std::uint32_t>(*c) <= 0xFF ? static_cast<char>(*c) : '?';
    }
    return narrow;
}

std::wstring WidenFromAnsiCodePage(const char* text) {
    std::wstring wide;
    for (const char* c = text; *c != '\0'; ++c) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    return wide;
}

}  // namespace platform
