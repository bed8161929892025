#pragma once

#include <optional>
#include <string>

// The little the stand-in needs from the operating system, for both builds.
namespace Quellmark::LicenseManagement::StandIn {

// The variable's value in UTF-8; none when it is not set.
std::optional<std::string> ReadEnvironment(const char* name);

// Removes the variable from this process's environment.
void UnsetEnvironment(const char* name);

// Appends bytes to the file named by a UTF-8 path, creating it; best effort.
void AppendToFile(const std::string& utf8Path, const std::string& bytes);

}  // namespace Quellmark::LicenseManagement::StandIn
