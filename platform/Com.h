#pragma once

#include <cstdint>

namespace platform {

constexpr std::uint32_t kCoInitApartmentThreaded = 0x2;  // COINIT_APARTMENTTHREADED
constexpr std::uint32_t kCoInitDisableOle1Dde = 0x4;     // COINIT_DISABLE_OLE1DDE

// CoInitializeEx(nullptr, flags); returns the HRESULT.
long CoInitializeEx(std::uint32_t flags);
// CoUninitialize()
void CoUninitialize();

}  // namespace platform
