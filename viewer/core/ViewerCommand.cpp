/*
 * Lets the first word alone choose the mode; the words after --listen go to ParseListenOptions,
 * which is handed the options and the problem to fill. The usage takes its option lines from
 * ListenOptionTable in two passes, the first to measure the widest name.
 */
#include "ViewerCommand.h"

#include <algorithm>

ViewerCommand ReadViewerCommand(int count, const wchar_t* const* words) {
    ViewerCommand command;
    // No words at all: the mode stays Refused and the problem empty, so only the usage is left to
    // say.
    if (count == 0) {
        return command;
    }
    const std::wstring first = words[0];
    if (first == L"--help" || first == L"-h" || first == L"/?") {
        command.mode = ViewerMode::Help;
    } else if (first == L"--listen") {
        command.mode = ParseListenOptions(count - 1, words + 1, command.options, command.problem)
                           ? ViewerMode::Listen
                           : ViewerMode::Refused;
    } else if (first.rfind(L"--", 0) == 0) {
        // A mistyped option, not a program to start.
        command.problem = L"unknown option \"" + first + L"\"";
    } else {
        command.mode = ViewerMode::Launch;
    }
    return command;
}

std::wstring UsageText() {
    std::wstring text =
        L"usage: QMDebugView PROGRAM [ARGS...] | QMDebugView --listen " + ListenSynopsis() + L"\n";
    const auto shown = [](const ListenOption& option) {
        return std::wstring(option.name) +
               (option.value != nullptr ? L" " + std::wstring(option.value) : L"");
    };
    size_t width = 0;
    for (const ListenOption& option : ListenOptionTable()) {
        width = std::max(width, shown(option).size());
    }
    for (const ListenOption& option : ListenOptionTable()) {
        const std::wstring name = shown(option);
        // Help texts start in one column: with a widest name of 12, a name of 6 gets 8 blanks.
        text += L"  " + name + std::wstring(width + 2 - name.size(), L' ') + option.help + L"\n";
    }
    return text;
}
