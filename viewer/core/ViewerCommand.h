#pragma once

// What the viewer's command line asks for: to start a program and show its debug output, to
// listen, or the usage.
#include <string>

#include "ListenOptions.h"

// The exit code when the viewer cannot do what it was asked: bad arguments, a program that cannot
// be started, a buffer or output file that cannot be had.
constexpr int kRefusedExitCode = 2;

enum class ViewerMode {
    Launch,   // PROGRAM [ARGS...]
    Listen,   // --listen OPTIONS
    Help,     // --help, -h or /?: the usage on standard output, exit code 0
    Refused,  // the usage on standard error, after the problem if there is one
};

struct ViewerCommand {
    ViewerMode mode = ViewerMode::Refused;
    ListenOptions options;  // for Listen
    std::wstring problem;   // for Refused; empty when there is nothing to say but the usage
};

// words: the command line's words after the viewer's own name.
ViewerCommand ReadViewerCommand(int count, const wchar_t* const* words);

// The synopsis of both modes on its first line, then a line for each option; each line ends in LF.
std::wstring UsageText();
