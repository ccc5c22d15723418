// Edit masks in the fields' notation, turned into Qt input masks, and the text
// a masked edit stores.
#include "controls/EditMask.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(EditMaskTest, TurnsPicturesIntoQtInputMasks)
{
    struct Row {
        const char* name;
        const char* mask;
        const char* qtMask;
        bool storesLiterals;
    };
    // After the first ';', a '1' or no part keeps literals in the stored text and a '0' leaves
    // them out. The last part is the blank character, "_" when none is given. The field's 9 and 0
    // become Qt's 0 and 9, "<>" becomes "!", and a letter Qt reads as a mask character, such as H,
    // is escaped.
    const Row rows[] = {
        {"empty", "", "", true},
        {"date with literals", "!9999/99/99;1;_", "0000/00/00;_", true},
        {"date without literals", "!0000/00/00;0;_", "9999/99/99;_", false},
        {"letters upper case", ">LLl;1; ", ">AAa; ", true},
        {"no case change", "<>CCcc", "!XXxx;_", true},
        {"alphanumeric and sign", "AAaa#", "NNnn#;_", true},
        {"escaped and Qt literals", "\\A-H0", "\\A-\\H9;_", true},
        {"time", "!90:00;1;*", "09:99;*", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EditMask mask = EditMask::parse(QString::fromUtf8(row.mask));
        EXPECT_EQ(mask.qtInputMask, QString::fromUtf8(row.qtMask));
        EXPECT_EQ(mask.storesLiterals, row.storesLiterals);
    }
}

TEST(EditMaskTest, StoresWhatTheMaskSays)
{
    struct Row {
        const char* name;
        const char* mask;
        const char* shown;
        const char* stored;
    };
    // With literals left out, "2026/01/05" is stored as "20260105" and the escaped A of "A-12" is
    // dropped. Blanks shown as "_" are stored as spaces.
    const Row rows[] = {
        {"no mask", "", "2026/01/05", "2026/01/05"},
        {"literals kept", "!9999/99/99;1;_", "2026/01/05", "2026/01/05"},
        {"literals left out", "!0000/00/00;0;_", "2026/01/05", "20260105"},
        {"blanks become spaces", "!9999/99/99;1;_", "2026/__/__", "2026/  /  "},
        {"escaped literal left out", "\\A-00;0", "A-12", "12"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EditMask::parse(QString::fromUtf8(row.mask)).storedText(QString::fromUtf8(row.shown)),
                  QString::fromUtf8(row.stored));
    }
}

} // namespace
} // namespace kv::test
