#include <string>

#include "FakePlatform.h"
#include "platform/Shell.h"

namespace platform {

void ShellExecuteFile(const wchar_t* verb, const wchar_t* file, int showMode) {
    fake::Record(fake::Channel::Shell,
                 fake::ToUtf8(verb) + " " + fake::ToUtf8(file) + " " + std::to_string(showMode));
}

}  // namespace platform
