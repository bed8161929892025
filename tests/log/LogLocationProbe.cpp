// Started by the log location tests: prints, in UTF-8, the log file path that its log unit
// computes at start-up, then writes one detailed record with its first argument as the message.
#include <windows.h>

#include <cstdio>
#include <string>

#include "log/QmLmCommonHelpers.h"
#include "log/QmLmLogInternals.h"

int main(int argc, char** argv) {
    const std::wstring path = LogInternals::GetLogFilePath();
    if (!path.empty()) {
        const int length = static_cast<int>(path.size());
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, path.data(), length, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, path.data(), length, utf8.data(), size, nullptr, nullptr);
        fwrite(utf8.data(), 1, utf8.size(), stdout);
    }
    CQmLmCommonHelpers::LogMessage(argc > 1 ? argv[1] : "probe");
    return 0;
}
