#pragma once

// The licence manager's key and the message of a run that cannot read "Root", as the host and the
// Windows tests expect them: spelled here, not taken from the program, so that a wrong text in the
// program shows.
namespace testsupport {

inline constexpr wchar_t kLicenceManagerKey[] = L"SOFTWARE\\Quellmark\\License Manager";

inline constexpr char kRootUnreadable[] =
    "The licence manager's directory could not be read: the registry value \"Root\" under "
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellmark\\License Manager is missing or not a text.";

}  // namespace testsupport
