#pragma once

// Serial numbers beside the characters of other scripts and in the forms the outputs give them,
// each with the texts that no output of the run may hold and the debug lines it must write as
// they are: one table for the host run against the fakes and for the real program end to end.
// The outputs are the debug lines, the log's records (the arguments record, the ERROR: records,
// the exception record) and the run's event.
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct SecretAttackCase {
    const char* name;
    const wchar_t* commandLine;
    bool libraryNamesItsArguments;    // the dispatch fails with a message that quotes its arguments
    std::vector<std::string> hidden;  // UTF-8: found in no output, as a part of a word or alone
    std::vector<std::wstring> shown;  // debug lines the run writes whole, in this order; an ERROR:
                                      // line is a record too
};

inline void PrintTo(const SecretAttackCase& value, std::ostream* out) { *out << value.name; }

inline const SecretAttackCase kSecretAttackCases[] = {
    {"NoBreakSpaceBeforeItInTheFamily",
     L"/s /family F\u00A01234-5678 /serialnumber 1234-5678",
     false,
     {"1234-5678"},
     {L"Activating a family."}},
    {"GuillemetsAroundItInTheOrganization",
     L"/s /family F /serialnumber 1234-5678 /organizationname \u00AB1234-5678\u00BB",
     false,
     {"1234-5678"},
     {L"Activating a family."}},
    {"CurlyQuotesAroundAStrayCopy",
     L"/s /serialnumber 1234-5678 /family F \u201C1234-5678\u201D",
     false,
     {"1234-5678"},
     {L"ERROR: \"\u201C********\u201D\" is not a valid command line flag or argument.",
      L"Activating a family."}},
    {"CornerBracketsAroundAStrayCopy",
     L"/s /serialnumber 1234-5678 /family F \u300C1234-5678\u300D",
     false,
     {"1234-5678"},
     {L"Activating a family."}},
    {"IdeographicCommaAfterAStrayCopy",
     L"/s /serialnumber 1234-5678 /family F 1234-5678\u3001",
     false,
     {"1234-5678"},
     {L"Activating a family."}},
    {"LoneSurrogateBeforeAStrayCopy",
     L"/s /serialnumber 1234-5678 /family F \xD800"
     L"1234-5678",
     false,
     {"1234-5678"},
     {L"Activating a family."}},
    // The separator after the flag name that an input method or a copy from a document puts in.
    {"IdeographicSpaceAfterTheFlag",
     L"/s /family F /serialnumber\u30001234-5678",
     false,
     {"1234-5678"},
     {L"Activating a family."}},
    {"EnSpaceAfterTheFlag",
     L"/s /family F /serialnumber\u20021234-5678",
     false,
     {"1234-5678"},
     {L"Activating a family."}},
    {"NoBreakSpaceAfterTheFlag",
     L"/s /family F /serialnumber\u00A01234-5678",
     false,
     {"1234-5678"},
     {L"Activating a family."}},
    {"ZeroWidthSpaceAfterTheFlag",
     L"/s /family F /serialnumber\u200B1234-5678",
     false,
     {"1234-5678"},
     {L"Activating a family."}},
    // The code page folds a full-width copy to ASCII after the scrubber has looked.
    {"FullWidthStrayCopy",
     L"/s /serialnumber 1234-5678 /family F \uFF11\uFF12\uFF13\uFF14\uFF0D\uFF15\uFF16\uFF17\uFF18",
     false,
     {"1234-5678", "\uFF11\uFF12\uFF13\uFF14\uFF0D\uFF15\uFF16\uFF17\uFF18"},
     {L"ERROR: \"********\" is not a valid command line flag or argument.",
      L"Activating a family."}},
    // The library's message quotes its arguments with "\" and """ escaped.
    {"BackslashEscapedInTheLibrarysMessage",
     L"/s /family F /serialnumber AB\\CD-1234",
     true,
     {"AB\\CD-1234", "AB\\\\CD-1234", "CD-1234"},
     {L"Activating a family."}},
    {"QuoteEscapedInTheLibrarysMessage",
     L"/s /family F /serialnumber AB\"CD-1234",
     true,
     {"AB\"CD-1234", "AB\\\"CD-1234", "CD-1234"},
     {L"Activating a family."}},
    {"UpperCaseFormInTheFamily",
     L"/s /family ABCD-EFGH /serialnumber abcd-efgh",
     false,
     {"ABCD-EFGH", "abcd-efgh", "EFGH", "efgh"},
     {L"Activating a family."}},
    {"BeginsWithEightAsterisks",
     L"/s /family F /serialnumber ********7391 /x ********7391",
     false,
     {"7391"},
     {L"ERROR: \"x\" is not a recognized command line flag.", L"Activating a family."}},
    {"OnlyAsterisks", L"/s /family F /serialnumber ***", false, {"***"}, {L"Activating a family."}},
    // Short serial numbers that the program's own texts hold: those texts stand as they are.
    {"TheLetterA",
     L"/s /family F /serialnumber A /y",
     false,
     {},
     {L"ERROR: \"y\" is not a recognized command line flag.", L"Activating a family."}},
    {"TheWordPassed", L"/family F /serialnumber passed", false, {}, {L"Activating a family."}},
    {"TheWordError",
     L"/s /family F /serialnumber ERROR /bogus",
     false,
     {},
     {L"ERROR: \"bogus\" is not a recognized command line flag.", L"Activating a family."}},
};

}  // namespace testsupport
