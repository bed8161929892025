#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The length in bytes of the character that begins with this byte, in the code page the line was
// narrowed to.
using CharacterLength = std::size_t (*)(unsigned char firstByte);

// A narrowed debug line cut into the messages that a listener's buffer takes, each at most
// capacity bytes: a message is cut short of capacity only where a full one would end inside a
// character of several bytes, or between a CR and the LF after it, so that CR LF ends the last
// message together. The messages joined give the line.
std::vector<std::string> CutIntoDebugMessages(const std::string& line, std::size_t capacity,
                                              CharacterLength characterLength);

}  // namespace platform
