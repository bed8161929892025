// Peak heap of one parse of a 32,767-character command line (the Windows limit), masking of the
// arguments record and the scrubbing of every record and debug line included, against the command
// line's size in bytes. Exits with 1 when a shape's peak is over its goal, so that the host suite
// runs it as a test.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "commandline/CommandLine.h"
#include "entry/RunProgram.h"
#include "platform/Culture.h"
#include "platform/fake/FakePlatform.h"

namespace {

size_t current = 0;
size_t peak = 0;

size_t run = 0;  // the run being counted, from 1; 0 while nothing is

// Each block carries in front its size and the run it was made in, so that delete gives back only
// what this run counted: a block of an earlier run freed during this one counts for neither.
constexpr size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= 2 * sizeof(size_t));

void* Allocate(size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    reinterpret_cast<size_t*>(block)[0] = size;
    reinterpret_cast<size_t*>(block)[1] = run;
    if (run != 0) {
        current += size;
        peak = current > peak ? current : peak;
    }
    return block + kHeader;
}

void Release(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    if (run != 0 && reinterpret_cast<size_t*>(block)[1] == run) {
        current -= reinterpret_cast<size_t*>(block)[0];
    }
    std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }

namespace {

size_t PeakOfOneRun(const std::wstring& commandLine) {
    fake::Reset();
    // The fake's transcript and the log file's bytes that it keeps are not the program's heap:
    // the file gives back what earlier records took before each write, so it holds one record
    // at most, the one being appended.
    fake::Get().recordEvents = false;
    fake::Get().onWrite = [] {
        for (auto& file : fake::Get().files) {
            std::string().swap(file.second.bytes);
        }
    };
    // The fake's lower-casing table is built on its first use, by whichever run comes first:
    // Windows keeps its case tables outside the program's heap, so it is built before counting.
    platform::ToLowerInvariant(L"A");
    static size_t runs = 0;
    current = 0;
    peak = 0;
    run = ++runs;
    {
        // As in the program: the one reading, the run's secrets for the scrubber, its event, the
        // arguments record and the parse; the reading is kept for the run's event.
        CommandLine processor;
        ProcessCommandLine(BeginRun(commandLine.c_str()), processor);
    }
    run = 0;
    return peak;
}

}  // namespace

int main() {
    const struct {
        const char* name;
        std::wstring word;
    } shapes[] = {{"realistic words", L"/family Pro /serialnumber 1234-5678 /s /addservers a, b "},
                  {"one-letter words", L"x "},
                  {"one long word", L"x"}};
    const double kGoal = 4;
    int exitCode = 0;
    for (const auto& shape : shapes) {
        std::wstring commandLine;
        while (commandLine.size() < 32767) {
            commandLine += shape.word;
        }
        commandLine.resize(32767);
        const size_t bytes = commandLine.size() * sizeof(wchar_t);
        const size_t heap = PeakOfOneRun(commandLine);
        const double ratio = static_cast<double>(heap) / static_cast<double>(bytes);
        std::printf(
            "heap: %s: peak %zu bytes for a %zu-byte command line: ratio %.2f (goal <= %g)\n",
            shape.name, heap, bytes, ratio, kGoal);
        exitCode = ratio <= kGoal ? exitCode : 1;
    }
    return exitCode;
}
