#include "ShellAnswer.h"

namespace {

// The answers that ShellExecuteW documents, at or below 32; some ERROR_* and SE_ERR_* values
// are one number.
const struct {
    std::intptr_t answer;
    const wchar_t* words;
} kAnswers[] = {
    {0, L"the system is out of memory or resources"},
    {2, L"the file was not found"},            // ERROR_FILE_NOT_FOUND, SE_ERR_FNF
    {3, L"the path was not found"},            // ERROR_PATH_NOT_FOUND, SE_ERR_PNF
    {5, L"access was denied"},                 // SE_ERR_ACCESSDENIED
    {8, L"there was not enough memory"},       // SE_ERR_OOM
    {11, L"the file is not a valid program"},  // ERROR_BAD_FORMAT
    {26, L"a sharing violation occurred"},     // SE_ERR_SHARE
    {27, L"the file name association is incomplete or invalid"},  // SE_ERR_ASSOCINCOMPLETE
    {28, L"the DDE transaction timed out"},                       // SE_ERR_DDETIMEOUT
    {29, L"the DDE transaction failed"},                          // SE_ERR_DDEFAIL
    {30, L"other DDE transactions were being processed"},         // SE_ERR_DDEBUSY
    {31, L"no application is associated with the file"},          // SE_ERR_NOASSOC
    {32, L"a library the shell needs was not found"},             // SE_ERR_DLLNOTFOUND
};

const wchar_t* InWords(std::intptr_t answer) {
    for (const auto& known : kAnswers) {
        if (known.answer == answer) {
            return known.words;
        }
    }
    return L"the shell gave an error";
}

}  // namespace

bool ShellOpened(std::intptr_t answer) { return answer > 32; }

std::wstring ShellRefusal(const std::wstring& file, std::intptr_t answer) {
    return L"The shell could not open " + file + L": " + InWords(answer) + L" (" +
           std::to_wstring(answer) + L").";
}
