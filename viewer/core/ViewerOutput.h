#pragma once

// What both modes of the viewer write: raw bytes to standard output, system error texts.
#include <cstddef>
#include <string>
#include <string_view>

#include "SysObjects.h"

// Writes every byte, at once (the handle is unbuffered); gives up when the handle refuses.
// Returns how many were written, those that a refused write took too.
size_t WriteAll(sys::Handle output, std::string_view bytes);

// The system's text for an error code, without its closing full stop and line end.
std::wstring SystemMessage(std::uint32_t error);
