// The adapter against the shared table, and every unit against the fake's generated tables.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "CharacterTypeCases.h"
#include "platform/fake/CharacterTypeTables.h"

namespace {

using charactertables::Fold;
using charactertables::TypeRun;

// The rows are compiled in from the file the fake's tables come from, so a difference found below
// is one between the fake and Windows.
const TypeRun kFakesTypes[] = {
#include "platform/fake/CharacterTypes.inc"
};

const Fold kFakesFolds[] = {
#include "platform/fake/CompatibilityFolds.inc"
};

TEST(CharacterTypesWinTest, ClassifiesAsTheTableSays) { charactercases::ExpectCharacterTypes(); }

TEST(CharacterTypesWinTest, FoldsAsTheTableSays) { charactercases::ExpectCompatibilityFolds(); }

TEST(CharacterTypesWinTest, EveryUnitIsClassifiedAsTheFakesTableSays) {
    // The runs must join without gap or overlap: after one that ends at 0x40 the next has to start
    // at 0x41. Ending at 0x10000 then proves that all 16-bit units were covered.
    std::uint32_t next = 0;
    int differences = 0;
    for (const TypeRun& run : kFakesTypes) {
        ASSERT_EQ(run.first, next) << "the table is not in order";
        // The counter is wider than 16 bits, so it can pass a last unit of 0xFFFF and end the
        // loop. After 20 differences the units are skipped, but the order of the runs is still
        // checked.
        for (std::uint32_t unit = run.first; unit <= run.last && differences < 20; ++unit) {
            const std::uint16_t type = platform::CharacterType(static_cast<wchar_t>(unit));
            if (type != run.type) {
                ADD_FAILURE() << "U+" << std::hex << unit << " has type " << type
                              << ", the table says " << run.type;
                ++differences;
            }
        }
        next = run.last + 1;
    }
    EXPECT_EQ(next, 0x10000u);
}

TEST(CharacterTypesWinTest, EveryUnitIsFoldedAsTheFakesTableSays) {
    // Walks the table in step with the units. It lists only units that change, in ascending order;
    // a unit without an entry must fold to itself, and a null text means it folds to nothing.
    const Fold* fold = std::begin(kFakesFolds);
    int differences = 0;
    for (std::uint32_t unit = 1; unit <= 0xFFFF && differences < 20; ++unit) {
        // Surrogates are halves of a pair and are not compared on their own.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            continue;
        }
        std::wstring expected(1, static_cast<wchar_t>(unit));
        if (fold != std::end(kFakesFolds) && fold->unit == unit) {
            expected = fold->folded != nullptr ? fold->folded : L"";
            ++fold;
        }
        const std::wstring folded =
            platform::FoldCompatibility(std::wstring(1, static_cast<wchar_t>(unit)));
        if (folded != expected) {
            ADD_FAILURE() << "U+" << std::hex << unit << " folds otherwise than the table says";
            ++differences;
        }
    }
    // An entry that is out of order, repeated or for a skipped unit is never matched, so the walk
    // stops at it and does not reach the end.
    EXPECT_EQ(fold, std::end(kFakesFolds)) << "the table is not in order";
}

}  // namespace
