// A storm on one log: QMLicenseCmd.exe started many times at once, each run with stray words that
// give one record each, optionally beside a neighbour that sits on the turn byte. Counts the whole
// records of each run in the log and prints the time and the records per second; exits with 1
// when a record is missing or split. The log directory is the registry's "Data".
//
//   LogStormBench.exe [RUNS [WORDS [squatter]]]   (default 64 runs of 3000 words)
#include <stdio.h>
#include <windows.h>

#include <string>
#include <vector>

#include "log/QmLmCommonHelpers.h"

#include "tests/win32support/WinTestSupport.h"

namespace {

// The run a whole line belongs to, from its message: "... ERROR: \"r<run>w<word>\" is not a valid
// command line flag or argument." or "... Arguments passed: r<run>w0 ...". -1 for anything else.
int RunOfLine(const std::string& line, int runs) {
    const std::string error = "] ERROR: \"r";
    const std::string arguments = "] Arguments passed: r";
    const std::string errorEnd = "\" is not a valid command line flag or argument.";
    if (line.compare(0, 3, "[p:") != 0 || line.find("][QMLicenseCmd.exe") == std::string::npos) {
        return -1;
    }
    size_t at = line.find(error);
    if (at != std::string::npos) {
        if (line.size() < errorEnd.size() ||
            line.compare(line.size() - errorEnd.size(), errorEnd.size(), errorEnd) != 0) {
            return -1;
        }
        at += error.size();
    } else if ((at = line.find(arguments)) != std::string::npos) {
        if (line.back() != '.') {
            return -1;
        }
        at += arguments.size();
    } else {
        return -1;
    }
    const int run = atoi(line.c_str() + at);
    return run >= 0 && run < runs ? run : -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? _wtoi(argv[1]) : 64;
    const int words = argc > 2 ? _wtoi(argv[2]) : 3000;
    const bool squatter = argc > 3 && std::wstring(argv[3]) == L"squatter";
    const std::wstring directory = CQmLmCommonHelpers::ReadLicensingSubKeyFromRegistry(L"Data");
    if (directory.empty() || runs <= 0 || words <= 0) {
        fprintf(stderr, "Set the registry value \"Data\" to a log directory first.\n");
        return 2;
    }
    const std::wstring log = directory + L"\\Legacy.log";
    DeleteFileW(log.c_str());

    HANDLE neighbour = INVALID_HANDLE_VALUE;
    if (squatter) {
        neighbour =
            CreateFileW(log.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
        OVERLAPPED turn = {};
        turn.Offset = 0xFFFFFFFE;
        turn.OffsetHigh = 0x7FFFFFFF;
        if (neighbour == INVALID_HANDLE_VALUE ||
            !LockFileEx(neighbour, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn)) {
            fprintf(stderr, "no neighbour on the turn byte: %lu\n", GetLastError());
            return 2;
        }
    }

    const std::wstring program = wintest::Quoted(wintest::BuildDirectory() + L"\\QMLicenseCmd.exe");
    std::vector<HANDLE> processes;
    const ULONGLONG start = GetTickCount64();
    for (int run = 0; run < runs; ++run) {
        std::wstring commandLine = program;
        for (int word = 0; word < words; ++word) {
            commandLine += L" r" + std::to_wstring(run) + L"w" + std::to_wstring(word);
        }
        const HANDLE process = wintest::StartProcess(commandLine);
        if (process == nullptr) {
            fprintf(stderr, "run %d could not be started: %lu\n", run, GetLastError());
            return 2;
        }
        processes.push_back(process);
    }
    int failedRuns = 0;
    for (const HANDLE process : processes) {
        WaitForSingleObject(process, INFINITE);
        DWORD exitCode = 1;
        GetExitCodeProcess(process, &exitCode);
        if (exitCode != 0) {
            fprintf(stderr, "a run ended with exit code 0x%lx\n", exitCode);
            ++failedRuns;
        }
        CloseHandle(process);
    }
    const double seconds = static_cast<double>(GetTickCount64() - start) / 1000.0;
    if (neighbour != INVALID_HANDLE_VALUE) {
        CloseHandle(neighbour);
    }

    std::vector<int> records(static_cast<size_t>(runs), 0);
    long long others = 0;
    for (const std::string& line : wintest::SplitCrLfLines(wintest::ReadFileBytes(log))) {
        const int run = RunOfLine(line, runs);
        if (run < 0) {
            ++others;
        } else {
            ++records[static_cast<size_t>(run)];
        }
    }
    long long whole = 0;
    int short_ = 0;
    for (const int count : records) {
        whole += count;
        short_ += count != words + 1 ? 1 : 0;
    }
    const long long expected = static_cast<long long>(runs) * (words + 1);
    printf(
        "log storm: %d runs x %d stray words%s: %lld of %lld records whole, %lld other lines, %d "
        "runs short, in %.1f s: %.0f records/s\n",
        runs, words, squatter ? " beside a neighbour on the turn byte" : "", whole, expected,
        others, short_, seconds, static_cast<double>(whole) / seconds);
    return whole == expected && others == 0 && failedRuns == 0 ? 0 : 1;
}
