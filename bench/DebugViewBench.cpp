// QMDebugView --listen against the minimal listener (MinimalListener.exe), and a writer's time
// against an unread output, alternating rounds in one run:
// - throughput: 8 DebugStringWriter.exe processes start together and write through the listener;
//   messages delivered (to the file for QMDebugView --listen --time --output) per second of the
//   writing, and how many QMDebugView dropped;
// - one writer's own time with QMDebugView's standard output a pipe nobody reads, against its
//   time with --output FILE.
// Run under Wine from the build directory, where every program lies.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32support/WinTestSupport.h"

namespace {

const int kRounds = 5;
const int kWriters = 8;
const unsigned kPerWriter = 2000;
const unsigned kStallMessages = 6000;

std::wstring TempFile(const std::wstring& name) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    static const std::wstring run = wintest::UniqueName(L"qmbench-");  // not a reused process id
    return std::wstring(temp) + run + L"-" + name;
}

long long NowMicros() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return now.QuadPart / frequency.QuadPart * 1000000 +
           now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

// A child with its standard output in a file or the handle given.
struct Child {
    PROCESS_INFORMATION process = {};
    std::wstring output;
};

Child Start(const std::wstring& commandLine, const std::wstring& output, HANDLE stdoutHandle) {
    HANDLE out = stdoutHandle;
    if (out == nullptr) {
        out = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0,
                          nullptr);
    }
    Child child;
    child.output = output;
    child.process = wintest::StartWithStandardHandles(commandLine, out, nullptr);
    if (child.process.hProcess == nullptr) {
        fprintf(stderr, "cannot start %ls (error %lu)\n", commandLine.c_str(), GetLastError());
        exit(2);
    }
    if (stdoutHandle == nullptr) {
        CloseHandle(out);
    }
    return child;
}

void WaitAndClose(Child& child) {
    WaitForSingleObject(child.process.hProcess, INFINITE);
    CloseHandle(child.process.hProcess);
    CloseHandle(child.process.hThread);
}

// Returns once the listener has set up the buffer; a listener that ends first or keeps us waiting
// ends the benchmark.
void WaitUntilListening(const Child& listener) {
    for (DWORD waited = 0; waited < wintest::kStuckMs; waited += 10) {
        if (wintest::DebugOutputListenerReady()) {
            return;
        }
        if (WaitForSingleObject(listener.process.hProcess, 10) == WAIT_OBJECT_0) {
            break;
        }
    }
    fprintf(stderr, "the listener did not start listening\n");
    exit(2);
}

// Ctrl+C to the console we share with the listener; ours ignores it.
void StopListener(Child& listener) {
    wintest::PressCtrlC();
    WaitAndClose(listener);
}

struct Writers {
    long long firstStart = 0;
    long long lastEnd = 0;
    std::vector<long long> micros;
};

// count messages from each of n writers released together by a gate.
Writers RunWriters(int n, unsigned count, const std::wstring& tag) {
    const std::wstring gateName = wintest::UniqueName(L"QMDebugViewBenchGate-");
    const HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, gateName.c_str());
    std::vector<Child> writers;
    for (int i = 0; i < n; ++i) {
        const std::wstring name = tag + std::to_wstring(i);
        writers.push_back(Start(L"\"" + wintest::BuildDirectory() + L"\\DebugStringWriter.exe\" " +
                                    std::to_wstring(count) + L" " + name + L" " + gateName,
                                TempFile(name + L".out"), nullptr));
    }
    Sleep(1500);  // for every writer to reach the gate
    Writers result;
    result.firstStart = NowMicros();
    SetEvent(gate);
    for (Child& writer : writers) {
        WaitAndClose(writer);
        long long micros = 0, end = 0;
        sscanf(wintest::ReadFileBytes(writer.output).c_str(), "%lld %lld", &micros, &end);
        DeleteFileW(writer.output.c_str());
        result.micros.push_back(micros);
        result.lastEnd = std::max(result.lastEnd, end);
    }
    CloseHandle(gate);
    return result;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

unsigned long long Dropped(const std::string& output) {
    unsigned long long dropped = 0;
    const std::string mark = "[QMDebugView] ";
    for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
        dropped += strtoull(output.c_str() + at + mark.size(), nullptr, 10);
    }
    return dropped;
}

double PerSecond(size_t messages, const Writers& writers) {
    return static_cast<double>(messages) * 1e6 /
           static_cast<double>(writers.lastEnd - writers.firstStart);
}

double Milliseconds(long long micros) { return static_cast<double>(micros) / 1e3; }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const std::wstring kViewer = L"QMDebugView.exe\" --listen ";

}  // namespace

int wmain() {
    if (!wintest::ShareAFreshConsole()) {
        fprintf(stderr, "no console to stop the listeners with\n");
        return 2;
    }
    const std::wstring viewer = L"\"" + wintest::BuildDirectory() + L"\\" + kViewer;
    const unsigned total = kWriters * kPerWriter;

    std::vector<double> minimalRates, viewerRates;
    unsigned long long viewerDropped = 0, viewerShort = 0;
    for (int round = 0; round < kRounds; ++round) {
        Child minimal = Start(L"\"" + wintest::BuildDirectory() + L"\\MinimalListener.exe\"",
                              TempFile(L"minimal.out"), nullptr);
        WaitUntilListening(minimal);
        Writers w = RunWriters(kWriters, kPerWriter, L"m");
        StopListener(minimal);
        const unsigned long taken =
            strtoul(wintest::ReadFileBytes(minimal.output).c_str(), nullptr, 10);
        minimalRates.push_back(PerSecond(taken, w));

        const std::wstring file = TempFile(L"viewer.log");
        DeleteFileW(file.c_str());
        Child listener =
            Start(viewer + L"--time --output \"" + file + L"\"", TempFile(L"viewer.out"), nullptr);
        WaitUntilListening(listener);
        w = RunWriters(kWriters, kPerWriter, L"v");
        StopListener(listener);
        const std::string lines = wintest::ReadFileBytes(file);
        const size_t delivered = Count(lines, "] v");
        viewerDropped += Dropped(lines);
        viewerShort += total - delivered;
        viewerRates.push_back(PerSecond(delivered, w));
        DeleteFileW(file.c_str());
        fprintf(stderr, "round %d: minimal %.0f, viewer %.0f messages/s\n", round,
                minimalRates.back(), viewerRates.back());
    }
    const double minimal = Median(minimalRates), listen = Median(viewerRates);
    printf(
        "debug-output viewer: --listen --time --output %.0f messages/s delivered to the file, "
        "minimal listener %.0f messages/s, %d writers x %u messages, median of %d rounds: ratio "
        "%.3f (goal >= 0.98); dropped %llu, missing %llu of %u\n",
        listen, minimal, kWriters, kPerWriter, kRounds, listen / minimal, viewerDropped,
        viewerShort, total * kRounds);

    std::vector<double> fileTimes, stalledTimes;
    unsigned long long stalledDropped = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::wstring file = TempFile(L"stall-baseline.log");
        Child listener =
            Start(viewer + L"--output \"" + file + L"\"", TempFile(L"viewer.out"), nullptr);
        WaitUntilListening(listener);
        fileTimes.push_back(Milliseconds(RunWriters(1, kStallMessages, L"f").micros[0]));
        StopListener(listener);
        DeleteFileW(file.c_str());

        HANDLE readEnd = nullptr, writeEnd = nullptr;
        CreatePipe(&readEnd, &writeEnd, nullptr, 0);
        listener = Start(viewer, L"", writeEnd);
        CloseHandle(writeEnd);
        WaitUntilListening(listener);
        stalledTimes.push_back(Milliseconds(RunWriters(1, kStallMessages, L"s").micros[0]));
        std::string output;
        std::thread reader([&] {
            char buffer[65536];
            DWORD read = 0;
            while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
                output.append(buffer, read);
            }
        });
        StopListener(listener);
        reader.join();
        CloseHandle(readEnd);
        stalledDropped += Dropped(output);
    }
    const double withFile = Median(fileTimes), stalled = Median(stalledTimes);
    printf(
        "debug-output viewer: a writer's %u messages take %.0f ms with an unread output, %.0f ms "
        "with --output FILE, median of %d rounds: ratio %.3f (goal <= 1.1; dropped %llu of %u)\n",
        kStallMessages, stalled, withFile, kRounds, stalled / withFile, stalledDropped,
        kStallMessages * kRounds);
    return 0;
}
