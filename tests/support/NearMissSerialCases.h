#pragma once

// The near misses of the serial number's syntax and the serial number's text elsewhere on the
// command line, with what each run must give: one table for the host run against the fakes and
// for the real program end to end. The parser reads each as ever and the library gets what it
// read; no record and no debug line shows the serial number. Each has a parse error, so each run
// closes with the errors' line and exits with 0.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string NotRecognized(const std::string& flag) {
    return "ERROR: \"" + flag + "\" is not a recognized command line flag.";
}
inline std::string NotValid(const std::string& value) {
    return "ERROR: \"" + value + "\" is not a valid command line flag or argument.";
}

// What the run does after CreateClient and UpdateSerialNumbers: the debug line that announces it
// and the library call it makes, as the journal shows it.
struct Dispatch {
    const char* announcement;
    const char* call;
};

struct NearMissSerialCase {
    const char* name;
    const wchar_t* commandLine;       // exact text: quotes and tabs reach the program as typed
    const char* recorded;             // what follows "Arguments passed: " in the record
    std::vector<std::string> errors;  // the parse's errors in order, each a record and a debug line
    std::optional<Dispatch> dispatch;   // none: UpdateSerialNumbers is the last call
    std::vector<std::wstring> secrets;  // what the run's event must not hold either
};

inline void PrintTo(const NearMissSerialCase& value, std::ostream* out) { *out << value.name; }

inline const NearMissSerialCase kNearMissSerialCases[] = {
    {"Colon",
     L"/serialnumber:SECRET /s",
     "/serialnumber:******** /s",
     {NotRecognized("serialnumber:********")},
     std::nullopt,
     {L"SECRET"}},
    {"EqualsSign",
     L"/serialnumber=SECRET",
     "/serialnumber=********",
     {NotRecognized("serialnumber=********")},
     std::nullopt,
     {L"SECRET"}},
    {"EqualsSignAfterADashAndMixedCase",
     L"-SerialNumber=SECRET",
     "-SerialNumber=********",
     {NotRecognized("serialnumber=********")},
     std::nullopt,
     {L"SECRET"}},
    {"Tab",
     L"/serialnumber\tSECRET",
     "/serialnumber\t********",
     {NotRecognized("serialnumber\t********")},
     std::nullopt,
     {L"SECRET"}},
    {"QuotedFlagWord",
     L"\"/serialnumber SECRET\"",
     "\"/serialnumber ********",
     {NotValid("/serialnumber"), NotValid("********")},
     std::nullopt,
     {L"SECRET"}},
    {"QuoteInsideTheSerialNumber",
     L"/serialnumber 12\"SECRET1 SECRET2\"78",
     "/serialnumber ******** ********",
     {NotValid("********")},
     std::nullopt,
     {L"SECRET1", L"SECRET2"}},
    {"QuoteInsideTheSerialNumberOfAFamily",
     L"/s /family F /serialnumber 12\"SECRET1 SECRET2\"78",
     "/s /family F /serialnumber ******** ********",
     {NotValid("********")},
     Dispatch{"Activating a family.",
              R"(ActivateFamilySilently("F", "12\"SECRET1", "", "", "", 0))"},
     {L"SECRET1", L"SECRET2"}},
    {"BlankInTheSerialNumber",
     L"/s /family F /serialnumber ABCD EFGH",
     "/s /family F /serialnumber ******** ********",
     {NotValid("********")},
     Dispatch{"Activating a family.", R"(ActivateFamilySilently("F", "ABCD", "", "", "", 0))"},
     {L"ABCD", L"EFGH"}},
    {"BlankInTheSerialNumberThatIsAlsoTheFamily",
     L"/s /family SECRET /serialnumber SECRET EFGH",
     "/s /family ******** /serialnumber ******** ********",
     {NotValid("********")},
     Dispatch{"Activating a family.",
              R"(ActivateFamilySilently("SECRET", "SECRET", "", "", "", 0))"},
     {L"SECRET", L"EFGH"}},
    // Elsewhere on the command line, and lower-cased as a flag name.
    {"SameWordElsewhere",
     L"/family SECRET /serialnumber SECRET /s /SECRET",
     "/family ******** /serialnumber ******** /s /********",
     {NotRecognized("********")},
     Dispatch{"Activating a family.",
              R"(ActivateFamilySilently("SECRET", "SECRET", "", "", "", 0))"},
     {L"SECRET"}},
    // Narrowed by truncation in the arguments record (U+0141 becomes "A") and by the code page in
    // the error records (Latin-1 and 1252 make it "?").
    {"NarrowedForms",
     L"/serialnumber \u0141X /family \u0141X /s /x \u0141X",
     "/serialnumber ******** /family ******** /s /x ********",
     {NotRecognized("x"), NotValid("********")},
     Dispatch{"Activating a family.",
              "ActivateFamilySilently(\"\u0141X\", \"\u0141X\", \"\", \"\", \"\", 0)"},
     {L"\u0141X"}},
};

}  // namespace testsupport
