#pragma once

// The last guard of the run's secrets, above every output: each log record and each debug line
// passes through it, and any other text the run hands out (an event's strings) can. It hides the
// words it was given wherever they stand on their own in a text, in the form that lands in each
// output: wide on the debug output, narrowed by truncation or by code page in the log.
#include <string>
#include <string_view>
#include <vector>

namespace SecretScrubber {

// The run's secrets, replacing those of an earlier run: each non-empty word and its invariant
// lower-case form. Called by the run's driver before the run writes anything.
void Hide(const std::vector<std::wstring>& words);

// Whether the text holds a hidden word that stands on its own: whether Scrub would change it.
bool Hides(std::wstring_view text);

// The text with every hidden word that stands on its own (no letter or digit right before or
// after it) replaced by "********"; a "********" already in the text stays as it is. A word that
// stood next to another hidden word ("AB-" in "AB-X") stands on its own once that one is masked:
// the text is scrubbed again until none is left.
std::wstring Scrub(std::wstring_view text);

// The same in place for a narrow text, which is copied only when it holds a hidden word: the
// hidden words narrowed by truncation (each UTF-16 unit's low 8 bits) and by code page, as the
// log's records are narrowed. A code-page form that is only the default character '?' for
// characters the code page lacks is not hidden: it tells nothing of the word.
void ScrubNarrow(std::string& text);

}  // namespace SecretScrubber
