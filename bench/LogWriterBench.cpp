// Records per second of LogMessage against a raw loop of the same open, append and close of the
// same bytes (the log's append, which takes turns with other processes), alternating rounds
// in one run; and, for comparison, against a C runtime append stream, which does not take turns.
// The log directory is the registry's "Data".
#include <share.h>
#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "log/QmLmCommonHelpers.h"
#include "log/QmLmLogTurn.h"

#include "tests/win32support/WinTestSupport.h"

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int wmain() {
    const std::wstring directory = CQmLmCommonHelpers::ReadLicensingSubKeyFromRegistry(L"Data");
    if (directory.empty()) {
        fprintf(stderr, "Set the registry value \"Data\" to a log directory first.\n");
        return 2;
    }
    const std::wstring logPath = directory + L"\\Legacy.log";
    const std::wstring rawPath = directory + L"\\raw.log";
    const std::wstring crtPath = directory + L"\\crt.log";
    for (const auto& path : {logPath, rawPath, crtPath}) {
        DeleteFileW(path.c_str());
    }

    const std::string message = "ERROR: \"/foo\" is not a recognized command line flag.";
    CQmLmCommonHelpers::LogMessage(message);
    // The raw loop appends the very record the writer produced, in text mode as the writer does.
    std::string record = wintest::ReadFileBytes(logPath);
    record.resize(record.size() - 2);
    record += '\n';

    const int recordsPerRound = 2000;
    const int rounds = 7;
    std::vector<double> writerRates;
    std::vector<double> rawRates;
    std::vector<double> crtRates;
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (int i = 0; i < recordsPerRound; ++i) {
            CQmLmCommonHelpers::LogMessage(message);
        }
        QueryPerformanceCounter(&end);
        writerRates.push_back(recordsPerRound / Seconds(start, end));

        QueryPerformanceCounter(&start);
        for (int i = 0; i < recordsPerRound; ++i) {
            LogInternals::AppendToLog(rawPath, record);
        }
        QueryPerformanceCounter(&end);
        rawRates.push_back(recordsPerRound / Seconds(start, end));

        QueryPerformanceCounter(&start);
        for (int i = 0; i < recordsPerRound; ++i) {
            if (FILE* file = _wfsopen(crtPath.c_str(), L"at", _SH_DENYNO)) {
                fwrite(record.data(), 1, record.size(), file);
                fclose(file);
            }
        }
        QueryPerformanceCounter(&end);
        crtRates.push_back(recordsPerRound / Seconds(start, end));
    }
    const double writer = Median(writerRates);
    const double raw = Median(rawRates);
    const double crt = Median(crtRates);
    printf(
        "log writer: LogMessage %.0f records/s, raw open-append-close loop %.0f records/s "
        "(median of %d rounds of %d): ratio %.3f (goal >= 0.90)\n",
        writer, raw, rounds, recordsPerRound, writer / raw);
    printf("log writer: against a C runtime append stream, %.0f records/s: ratio %.3f\n", crt,
           writer / crt);
    return 0;
}
