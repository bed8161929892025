#pragma once

// The texts with which the program ends a run on its debug output, spelled out here apart from the
// program's own, so that a test compares the program with what it should say.
#include <string>

namespace testsupport {

inline const std::string kAllCommandsCompleted = "\nAll commands completed successfully.";
inline const std::string kCommandLineHadErrors =
    "\nCommand line had errors. Review ERROR output for description.";
// Followed by the exception's message.
inline const std::string kExceptionOccurred = "Exception occurred: ";
inline const std::string kUnhandledException = "Unhandled Exception: ";

}  // namespace testsupport
