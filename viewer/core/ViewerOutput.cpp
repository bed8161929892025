/*
 * Writes bytes in as many pieces as the handle takes them, and trims system error texts so that
 * they fit inside a sentence.
 */
#include "ViewerOutput.h"

#include <algorithm>

#include "SysFiles.h"

size_t WriteAll(sys::Handle output, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A single WriteFile takes at most 4 GiB.
        const auto size =
            static_cast<std::uint32_t>(std::min<size_t>(bytes.size() - done, 0x7FFFFFFF));
        std::uint32_t written = 0;
        const bool ok = sys::WriteSome(output, bytes.data() + done, size, written);
        done += written;  // also what a refused write took (a full disk)
        // A write that succeeds but takes nothing would otherwise repeat for ever.
        if (!ok || written == 0) {
            break;
        }
    }
    return done;
}

std::wstring SystemMessage(std::uint32_t error) {
    std::wstring message = sys::ErrorText(error);
    // Strips the whole tail: "Access is denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    return message;
}
