#pragma once

// How a listened-to message becomes output lines: one line for each line of the message, each
// introduced by the same prefix (the time, if asked for, and "[<process id>] ") and ended by CR LF.
#include <cstddef>
#include <string>
#include <string_view>

// The most text the shared buffer holds: its 4,096 bytes less the process id and the zero.
constexpr size_t kMaxMessageText = 4091;

// Appends the lines of text to out. LF and CR LF end a line, a lone CR is text; a message that
// does not end in a line end is ended. A message that fills the buffer without a line end at its
// end may have been cut by its writer, so its last line is marked " [cut]".
void AppendMessageLines(std::string& out, std::string_view prefix, std::string_view text);
