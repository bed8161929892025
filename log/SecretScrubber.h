#pragma once

// Hides the run's secrets in what came from outside the program: the command line's words and
// values, the library's messages, paths. The program's own fixed texts never pass through it, so
// no masked spot in them gives a short secret away; each outside text is scrubbed before it is
// put into a fixed text.
#include <string>
#include <string_view>
#include <vector>

namespace SecretScrubber {

// The run's secrets, replacing those of an earlier run. Each non-empty word is hidden in every
// form it takes on its way out: in any letter case; with its compatibility forms folded, so that
// a full-width copy is caught before a code page folds it; narrowed by truncation (each UTF-16
// unit's low 8 bits) and by code page, as the log's records are narrowed; with "\" and """
// escaped by a backslash, as libraries quote arguments; with each lone surrogate replaced by
// U+FFFD, as a conversion does. A narrowed form made only of characters that are neither letters
// nor digits nor the word's own (the default character '?' for what the code page lacks, a blank
// that a unit truncates to) is not hidden: it tells nothing of the word. Called by the run's
// driver before the run writes anything.
void Hide(const std::vector<std::wstring>& words);

// The text with every hidden word that stands on its own (no letter or digit, as Windows
// classifies them, right before or after it) replaced by "********". A "********" already in the
// text stays as it is, unless a hidden word begins with it and goes on. A word that stood next to
// another hidden word ("AB-" in "AB-X") stands on its own once that one is masked: the text is
// scrubbed again until none is left.
std::wstring Scrub(std::wstring_view text);

// Whether a hidden form holds a blank (one that a narrowing gave it): only then can it span two
// words of the command line.
bool HidesAFormWithABlank();

}  // namespace SecretScrubber
