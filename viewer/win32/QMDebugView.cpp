// QMDebugView PROGRAM [ARGS...]: runs PROGRAM as its debuggee and copies every debug-output
// message of it to standard output, byte for byte and in order; exits with PROGRAM's exit code.
// QMDebugView --listen OPTIONS (ListenOptions.h): shows what other processes write, a line for
// each line of a message. QMDebugView --help: the usage.
#include <cstdio>

#include "viewer/core/DebugOutputListener.h"
#include "viewer/core/LaunchMode.h"
#include "viewer/core/ViewerCommand.h"

int wmain(int argc, wchar_t* argv[]) {
    const ViewerCommand command = ReadViewerCommand(argc - 1, argv + 1);
    switch (command.mode) {
        case ViewerMode::Help:
            fwprintf(stdout, L"%ls", UsageText().c_str());
            return 0;
        case ViewerMode::Refused:
            if (!command.problem.empty()) {
                fwprintf(stderr, L"QMDebugView: %ls\n", command.problem.c_str());
            }
            fwprintf(stderr, L"%ls", UsageText().c_str());
            return kRefusedExitCode;
        case ViewerMode::Listen:
            return ListenToDebugOutput(command.options);
        case ViewerMode::Launch:
            break;
    }
    return RunUnderDebugger();
}
