#pragma once

// The checks of the shared secret tables (SecretAttackCases.h, MaskedFormCases.h) over one run's
// outputs, for the host run against the fakes and for the real program end to end. Each side
// gives its outputs as they came out and says how a wide text comes out there: as a debug line,
// as a log record's message, as an event's insertion string (all narrow strings).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MaskedFormCases.h"
#include "SecretAttackCases.h"

namespace testsupport {

struct RunOutputs {
    std::vector<std::string> debug;    // the debug lines, each without its CR LF
    std::vector<std::string> records;  // the messages of the log's records
    std::vector<std::string> event;    // the insertion strings of the run's one event
};

using Narrowing = std::function<std::string(const std::wstring&)>;

struct OutputForms {
    Narrowing debugLine;
    Narrowing record;
    Narrowing eventString;
};

// The text with every mask taken out: what the masks hide is no form of a secret.
inline std::string WithoutMasks(std::string text) {
    for (size_t mask = text.find("********"); mask != std::string::npos;
         mask = text.find("********", mask)) {
        text.erase(mask, 8);
    }
    return text;
}

// No form of the serial number in any output; the program's own texts whole.
inline void ExpectNoSecretShown(const SecretAttackCase& attack, const RunOutputs& run,
                                const OutputForms& forms) {
    std::vector<std::string> all = run.debug;
    all.insert(all.end(), run.records.begin(), run.records.end());
    all.insert(all.end(), run.event.begin(), run.event.end());
    for (const std::string& output : all) {
        for (const std::string& hidden : attack.hidden) {
            EXPECT_EQ(WithoutMasks(output).find(hidden), std::string::npos)
                << hidden << " in " << output;
        }
    }
    ASSERT_FALSE(run.records.empty());
    EXPECT_EQ(run.records[0].rfind("Arguments passed: ", 0), 0u) << run.records[0];
    auto next = run.debug.begin();
    for (const std::wstring& line : attack.shown) {
        const std::string shown = forms.debugLine(line);
        next = std::find(next, run.debug.end(), shown);
        EXPECT_NE(next, run.debug.end()) << "no debug line " << shown;
        if (line.rfind(L"ERROR: ", 0) == 0) {
            const std::string recorded = forms.record(line);
            EXPECT_NE(std::find(run.records.begin(), run.records.end(), recorded),
                      run.records.end())
                << "no record " << recorded;
        }
    }
}

// Each output shows a secret word in the one masked form: the record (narrowed by truncation),
// the event's command line, its request and its errors, and the ERROR: lines.
inline void ExpectOneMaskedForm(const MaskedFormCase& form, const RunOutputs& run,
                                const OutputForms& forms) {
    std::string truncated;
    for (const wchar_t c : std::wstring(form.shown)) {
        truncated += static_cast<char>(static_cast<unsigned>(c) & 0xFF);
    }
    std::vector<std::string> records = {"Arguments passed: " + truncated + "."};
    std::vector<std::string> errorLines;
    std::wstring eventErrors;
    for (const std::wstring& error : form.errors) {
        records.push_back(forms.record(error));
        errorLines.push_back(forms.debugLine(error));
        eventErrors += (eventErrors.empty() ? L"" : L"\r\n") + error;
    }
    EXPECT_EQ(run.records, records);
    std::vector<std::string> debugErrors;
    for (const std::string& line : run.debug) {
        if (line.rfind("ERROR: ", 0) == 0) {
            debugErrors.push_back(line);
        }
    }
    EXPECT_EQ(debugErrors, errorLines);
    ASSERT_GE(run.event.size(), 4u);
    EXPECT_EQ(run.event[1], forms.eventString(form.shown));
    EXPECT_EQ(run.event[2], forms.eventString(form.request));
    EXPECT_EQ(run.event[3], forms.eventString(eventErrors.empty() ? L"none" : eventErrors));
}

}  // namespace testsupport
