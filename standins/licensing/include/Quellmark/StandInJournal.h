#pragma once

#include <string>

// The stand-in's journal. Every operation of the stand-in writes one line, before it returns or
// raises its fault: the operation's name, then its arguments in order in parentheses, separated by
// ", ". A text is written in double quotes with '\' and '"' escaped by a backslash, an absent text
// as null; numbers and enumeration values in decimal; a Version as its four fields joined by dots;
// a record as its type name with its fields in braces; a list in brackets; a culture as its locale
// name in quotes. For example: ActivateFamilySilently("F", "1234", "", "", "", 0)
//
// Environment variables, read at every call:
//   QM_LICENSING_JOURNAL=<file>      appends each line, UTF-8, ended by a line feed
//   QM_LICENSING_FAIL=<operation>    that operation raises an Exception naming it
//   QM_LICENSING_FAIL_NAMES_ARGUMENTS=1  that Exception's message ends with the journal line
//   QM_LICENSING_NO_CLIENT=1         CreateClient yields no client
namespace Quellmark::LicenseManagement::StandIn {

// Unsets every variable above in this process, so that a test starts with none of them.
void ResetEnvironment();

// Receives every journal line (UTF-8, no line end) as well as the journal file; lets host tests
// see the library calls in order with everything else the program does.
using JournalObserver = void (*)(const std::string& line);
void SetJournalObserver(JournalObserver observer);

// Receives the text of every Version made from a text, as given: the journal shows a version as
// its four numbers, where "" and "0.0.0" look alike.
using VersionTextObserver = void (*)(const std::wstring& text);
void SetVersionTextObserver(VersionTextObserver observer);

}  // namespace Quellmark::LicenseManagement::StandIn
