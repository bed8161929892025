// Started by the log location tests: prints, in UTF-8, the log file path that its log unit
// computes at start-up, then writes one detailed record with its first argument as the message.
// With a count as second argument it writes that many, numbered "MESSAGE record-N".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "log/QmLmCommonHelpers.h"
#include "log/QmLmLogInternals.h"
#include "tests/win32support/WinTestSupport.h"

int main(int argc, char** argv) {
    const std::wstring path = LogInternals::GetLogFilePath();
    const std::string utf8 = wintest::ToUtf8(path);
    fwrite(utf8.data(), 1, utf8.size(), stdout);
    const std::string message = argc > 1 ? argv[1] : "probe";
    if (argc > 2) {
        for (int i = 0, count = std::atoi(argv[2]); i < count; ++i) {
            CQmLmCommonHelpers::LogMessage(message + " record-" + std::to_string(i));
        }
    } else {
        CQmLmCommonHelpers::LogMessage(message);
    }
    return 0;
}
