#include "CharacterClasses.h"

#include <cstdio>
#include <cstdlib>

namespace model {

namespace {

struct Range {
    std::uint32_t first;
    std::uint32_t last;
    CharacterClass type;
};

using C = CharacterClass;

// In order, none overlapping. Latin-1 in full, as Windows classes it: the ordinal indicators and
// the micro sign are letters, the superscript digits are digits, the vulgar fractions are not,
// the soft hyphen is a format character. Beyond it only blocks whose every character has one
// plain category: letters, decimal digits, spaces, controls, punctuation.
// clang-format off
const Range kTable[] = {
    {0x0000, 0x001F, C::Control},
    {0x0020, 0x0020, C::Space},
    {0x0021, 0x002F, C::Punctuation},
    {0x0030, 0x0039, C::Digit},
    {0x003A, 0x0040, C::Punctuation},
    {0x0041, 0x005A, C::Letter},
    {0x005B, 0x0060, C::Punctuation},
    {0x0061, 0x007A, C::Letter},
    {0x007B, 0x007E, C::Punctuation},
    {0x007F, 0x009F, C::Control},
    {0x00A0, 0x00A0, C::Space},  // no-break space
    {0x00A1, 0x00A9, C::Punctuation},
    {0x00AA, 0x00AA, C::Letter},  // feminine ordinal indicator
    {0x00AB, 0x00AC, C::Punctuation},
    {0x00AD, 0x00AD, C::Control},  // soft hyphen
    {0x00AE, 0x00B1, C::Punctuation},
    {0x00B2, 0x00B3, C::Digit},  // superscript two and three
    {0x00B4, 0x00B4, C::Punctuation},
    {0x00B5, 0x00B5, C::Letter},  // micro sign
    {0x00B6, 0x00B8, C::Punctuation},
    {0x00B9, 0x00B9, C::Digit},  // superscript one
    {0x00BA, 0x00BA, C::Letter},  // masculine ordinal indicator
    {0x00BB, 0x00BF, C::Punctuation},
    {0x00C0, 0x00D6, C::Letter},
    {0x00D7, 0x00D7, C::Punctuation},  // multiplication sign
    {0x00D8, 0x00F6, C::Letter},
    {0x00F7, 0x00F7, C::Punctuation},  // division sign
    {0x00F8, 0x02AF, C::Letter},  // Latin-1 letters, Latin Extended-A and -B, IPA
    {0x037B, 0x037D, C::Letter},  // Greek, with the lower case of U+03FD to U+03FF
    {0x0386, 0x0386, C::Letter},
    {0x0388, 0x038A, C::Letter},
    {0x038C, 0x038C, C::Letter},
    {0x038E, 0x03A1, C::Letter},
    {0x03A3, 0x03F5, C::Letter},
    {0x03F7, 0x0481, C::Letter},  // Coptic in Greek, Cyrillic
    {0x048A, 0x052F, C::Letter},
    {0x0620, 0x063F, C::Letter},  // Arabic
    {0x0641, 0x064A, C::Letter},
    {0x0780, 0x07A5, C::Letter},  // Thaana
    {0x2000, 0x200A, C::Space},  // the en quad to the hair space
    {0x200B, 0x200F, C::Control},  // zero width space and joiners, direction marks
    {0x2010, 0x2027, C::Punctuation},
    {0x2028, 0x2029, C::Space},  // line and paragraph separators
    {0x202A, 0x202E, C::Control},  // direction embeddings
    {0x202F, 0x202F, C::Space},  // narrow no-break space
    {0x2030, 0x205E, C::Punctuation},
    {0x205F, 0x205F, C::Space},  // medium mathematical space
    {0x2060, 0x2064, C::Control},  // word joiner, invisible operators
    {0x2C65, 0x2C66, C::Letter},  // the lower case of U+023A and U+023E
    {0x3000, 0x3000, C::Space},  // ideographic space
    {0x3001, 0x3003, C::Punctuation},  // 、。〃
    {0x3008, 0x3011, C::Punctuation},  // 〈〉《》「」『』【】
    {0x3014, 0x301F, C::Punctuation},
    {0x3041, 0x3096, C::Letter},  // Hiragana
    {0x30A1, 0x30FA, C::Letter},  // Katakana
    {0x4E00, 0x9FA5, C::Letter},  // CJK unified ideographs
    {0xAC00, 0xD7A3, C::Letter},  // Hangul syllables
    {0xD800, 0xDFFF, C::Other},  // surrogates, each on its own
    {0xFF01, 0xFF0F, C::Punctuation},  // full-width forms
    {0xFF10, 0xFF19, C::Digit},
    {0xFF1A, 0xFF20, C::Punctuation},
    {0xFF21, 0xFF3A, C::Letter},
    {0xFF3B, 0xFF40, C::Punctuation},
    {0xFF41, 0xFF5A, C::Letter},
    {0xFF5B, 0xFF65, C::Punctuation},
    {0xFFFD, 0xFFFD, C::Other},  // the replacement character, which a conversion puts in
};
// clang-format on

}  // namespace

std::optional<CharacterClass> ClassOf(std::uint32_t unit) {
    for (const Range& range : kTable) {
        if (unit < range.first) {
            break;
        }
        if (unit <= range.last) {
            return range.type;
        }
    }
    return std::nullopt;
}

bool IsWordCharacter(wchar_t unit) {
    const auto code = static_cast<std::uint32_t>(unit);
    const std::optional<CharacterClass> type = ClassOf(code);
    if (!type) {
        fprintf(stderr, "the model has no class for U+%04X\n", static_cast<unsigned>(code));
        abort();
    }
    return *type == CharacterClass::Letter || *type == CharacterClass::Digit;
}

std::wstring InTable(const std::wstring& text) {
    std::wstring inTable = text;
    for (wchar_t& c : inTable) {
        const auto code = static_cast<std::uint32_t>(c);
        if (!ClassOf(code)) {
            c = static_cast<wchar_t>(0x4E00 | (code & 0xFF));
        }
    }
    return inTable;
}

}  // namespace model
