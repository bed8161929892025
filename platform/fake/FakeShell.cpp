#include <string>

#include "FakePlatform.h"
#include "platform/FileAttributes.h"
#include "platform/Shell.h"

namespace platform {

std::intptr_t ShellExecuteFile(const wchar_t* verb, const wchar_t* file, int showMode) {
    fake::Record(fake::Channel::Shell,
                 fake::ToUtf8(verb) + " " + fake::ToUtf8(file) + " " + std::to_string(showMode));
    return fake::Get().shellAnswer.value_or(IsExistingFile(file) ? 42 : 2);
}

}  // namespace platform
