#pragma once

#include <cstdint>

namespace platform {

// CoInitializeEx(nullptr, flags); returns the HRESULT.
long CoInitializeEx(std::uint32_t flags);
// CoUninitialize()
void CoUninitialize();

}  // namespace platform
