#pragma once

// Command lines whose secret words reach several outputs, with the one masked form that each
// output shows of them: the arguments record and the event's command line (the same text, the
// record's narrowed by truncation), the event's request, the ERROR: lines. One table for the host
// run against the fakes and for the real program end to end.
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct MaskedFormCase {
    const char* name;
    const wchar_t* commandLine;
    const wchar_t* shown;              // the command line as the record and the event show it
    const wchar_t* request;            // the event's request
    std::vector<std::wstring> errors;  // the ERROR: lines in order
};

inline void PrintTo(const MaskedFormCase& value, std::ostream* out) { *out << value.name; }

inline const MaskedFormCase kMaskedFormCases[] = {
    // A flag word that is the family's value: masked as the secret it carries, not whole.
    {"FlagWordAsTheFamily",
     L"/family /serialnumber:1234",
     L"/family /serialnumber:********",
     L"the family \"/serialnumber:********\" version \"0.0.0\", with the wizard",
     {}},
    {"FlagWordAfterAControlAsTheFamily",
     L"/family /serialnumber\u00851234",
     L"/family /serialnumber\u0085********",
     L"the family \"/serialnumber\u0085********\" version \"0.0.0\", with the wizard",
     {}},
    {"FlagWordAsAnUnknownFlag",
     L"/family F /serialnumber:1234",
     L"/family F /serialnumber:********",
     L"the family \"F\" version \"0.0.0\", with the wizard",
     {L"ERROR: \"serialnumber:********\" is not a recognized command line flag."}},
    {"SecretInTheFamilyAndAsAFlag",
     L"/s /family SECRET /serialnumber SECRET /SECRET",
     L"/s /family ******** /serialnumber ******** /********",
     L"the family \"********\", silently",
     {L"ERROR: \"********\" is not a recognized command line flag."}},
    {"SecretInQuotesOfAnotherScript",
     L"/serialnumber 1234 /family \u201C1234\u201D \u201C1234\u201D",
     L"/serialnumber ******** /family \u201C********\u201D \u201C********\u201D",
     L"the family \"\u201C********\u201D\" version \"0.0.0\", with the wizard",
     {L"ERROR: \"\u201C********\u201D\" is not a valid command line flag or argument."}},
    // Two blanks in a row give an empty word, the serial number's: it is shown empty, and the word
    // after it, read as a stray value, is masked.
    {"EmptyWordAfterTheFlag",
     L"/family F /serialnumber  1234 /x",
     L"/family F /serialnumber  ******** /x",
     L"the family \"F\" version \"0.0.0\", with the wizard",
     {L"ERROR: \"********\" is not a valid command line flag or argument.",
      L"ERROR: \"x\" is not a recognized command line flag."}},
    // A separator '*' next to the flag name's 'r' does not stand on its own, though '*' is a
    // secret too: it stays before the mask, and the nine stars read alike in every output, also
    // when a form with a blank (U+0620 truncates to one) has the whole record scrubbed again.
    {"StarSeparatorBeforeTheMask",
     L"/family F /serialnumber**os *",
     L"/family F /serialnumber********* ********",
     L"the family \"F\" version \"0.0.0\", with the wizard",
     {L"ERROR: \"serialnumber*********\" is not a recognized command line flag.",
      L"ERROR: \"********\" is not a valid command line flag or argument."}},
    {"StarSeparatorBeforeTheMaskWithAFormWithABlank",
     L"/family F /serialnumber**os * /serialnumber \u0620s",
     L"/family F /serialnumber********* ******** /serialnumber ********",
     L"the family \"F\" version \"0.0.0\", with the wizard",
     {L"ERROR: \"serialnumber*********\" is not a recognized command line flag.",
      L"ERROR: \"********\" is not a valid command line flag or argument."}},
};

}  // namespace testsupport
