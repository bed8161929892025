// Parse cost against command-line length: the time per word at 32,767 characters (the Windows
// limit) against that at 100, masking of the arguments record included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "commandline/CommandLine.h"
#include "commandline/CommandLineWords.h"
#include "platform/fake/FakePlatform.h"

namespace {

// Realistic words, repeated to the length asked for: flags, values, servers, a serial number.
std::wstring MakeCommandLine(size_t length) {
    static const std::wstring pattern =
        L"/family Pro /serialnumber 1234-5678 /s /addservers 27000@lic1, lic2 /firstname Ann "
        L"/locale 1031 /reboot true ";
    std::wstring text;
    while (text.size() < length) {
        text += pattern;
    }
    text.resize(length);
    return text;
}

void BM_Parse(benchmark::State& state) {
    const std::wstring commandLine = MakeCommandLine(static_cast<size_t>(state.range(0)));
    const size_t words = CommandLineWords(commandLine).Count();
    fake::Reset();
    fake::Get().recordEvents = false;  // time the parser, not the fake's transcript
    for (auto _ : state) {
        // The one reading, the masked copy made from it, and the parse of it.
        const CommandLineWords read(commandLine);
        benchmark::DoNotOptimize(read.ShownText());
        CommandLine processor;
        benchmark::DoNotOptimize(processor.Parse(read));
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["per_word"] = benchmark::Counter(
        static_cast<double>(words),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Parse)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the ratio of the time per word at the largest and smallest length.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            m_perWord[run.run_name.args] = run.counters.at("per_word").value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double smallest = m_perWord.at("100");
        const double largest = m_perWord.at("32767");
        std::printf(
            "parse: %.1f ns per word at 32767 characters, %.1f ns at 100: ratio %.2f "
            "(goal <= 2)\n",
            largest * 1e9, smallest * 1e9, largest / smallest);
    }

private:
    std::map<std::string, double> m_perWord;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
