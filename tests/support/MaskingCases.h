#pragma once

// Command lines with a serial number and the arguments record that each should give: one table
// for the host run against the fakes and for the real program end to end.
#include <ostream>

namespace testsupport {

struct MaskingCase {
    const wchar_t* commandLine;
    const char* recorded;  // what follows "Arguments passed: " in the record
};

// By its command line, which no two rows share (two serial numbers may record alike): the name
// that each row's test entry carries. The rows are ASCII.
inline void PrintTo(const MaskingCase& value, std::ostream* out) {
    for (const wchar_t* c = value.commandLine; *c != L'\0'; ++c) {
        *out << static_cast<char>(*c);
    }
}

inline const MaskingCase kMaskingCases[] = {
    {L"/serialnumber 1234 /s", "/serialnumber ******** /s"},
    {L"/serialnumber 1234-5678 /s", "/serialnumber ******** /s"},
    {L"-serialnumber 1234", "-serialnumber ********"},
    {L"/SerialNUMBER 1234", "/SerialNUMBER ********"},
    {L"/serialnumber  1234 /s", "/serialnumber  ******** /s"},
    {L"/serialnumber  1234", "/serialnumber  ********"},
    {L"/s /serialnumber", "/s /serialnumber"},
    {L"/family Pro /s", "/family Pro /s"},
};

}  // namespace testsupport
