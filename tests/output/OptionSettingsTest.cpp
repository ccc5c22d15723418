// What OK in the options dialog writes: each changed input switch under its
// program code and key path, the number document once for any number switch,
// and nothing at all when nothing changed.
#include "output/OptionSettings.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

using kv::OptionSettings;
using kv::SettingWrite;

// Program code for writes that apply to every program; the cases expect keepOnAdd and focusPageOne
// under it, while colorManage and fastInput go under the program code passed in.
const char* const allPrograms = "********************";
// The single document written when any number switch changes. It carries all four switches with
// their values after the change, not only the changed ones: here quantityThousand and
// moneyAutoZero are False, and the other two keep their defaults of True.
const char* const everyNumberOnDocument =
    "<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>True</QuantityFieldAutoZero>"
    "  <QuantityFieldThousand>False</QuantityFieldThousand>  <MoneyFieldAutoZero>False</MoneyFieldAutoZero>"
    "  <MoneyFieldThousand>True</MoneyFieldThousand></NumberFieldsSetting>";

// Starts from the defaults and applies one change, so each case's `after` differs from the
// defaults by exactly what the lambda sets. The lambdas capture nothing, so they convert to the
// function pointer.
OptionSettings changed(void (*change)(OptionSettings&))
{
    OptionSettings settings;
    change(settings);
    return settings;
}

struct ChangeCase {
    const char* name;
    OptionSettings after;   // before: the defaults
    QList<SettingWrite> writes;
};

// Each expected list is compared whole, so its count and order matter. Input switches come first
// and the number document comes last, under key path ".".
const ChangeCase changeCases[] = {
    {"NothingChanged", OptionSettings{}, {}},
    {"KeepOnAddForAllPrograms", changed([](OptionSettings& s) { s.keepOnAdd = false; }),
     {{allPrograms, "InputSettings002/IsKeepOnAdd", "False"}}},
    {"FocusPageOneForAllPrograms", changed([](OptionSettings& s) { s.focusPageOne = false; }),
     {{allPrograms, "InputSettings001/IsFocusPageOne", "False"}}},
    {"ColourManagementForThisProgram", changed([](OptionSettings& s) { s.colorManage = true; }),
     {{"VENQ31", "InputSettings003/IsColorManage", "True"}}},
    {"FastInputForThisProgram", changed([](OptionSettings& s) { s.fastInput = false; }),
     {{"VENQ31", "InputSettings004/FastInputEnabled", "False"}}},
    {"TwoNumberSwitchesOneDocument",
     changed([](OptionSettings& s) {
         // Two number switches changed at once still give one document write, not two.
         s.numbers.quantityThousand = false;
         s.numbers.moneyAutoZero = false;
     }),
     {{allPrograms, ".", everyNumberOnDocument}}},
    {"InputsFirstThenTheDocument",
     changed([](OptionSettings& s) {
         s.numbers.quantityThousand = false;
         s.numbers.moneyAutoZero = false;
         s.fastInput = false;
         s.keepOnAdd = false;
     }),
     {{allPrograms, "InputSettings002/IsKeepOnAdd", "False"},
      {"VENQ31", "InputSettings004/FastInputEnabled", "False"},
      {allPrograms, ".", everyNumberOnDocument}}},
};

class SettingChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(SettingChanges, WritesOnlyWhatChanged)
{
    const ChangeCase& row = GetParam();
    // `before` is always the defaults here, so `writes` covers only the fields the case changed.
    EXPECT_EQ(kv::settingChanges(OptionSettings{}, row.after, QStringLiteral("VENQ31")), row.writes);
}

// RowName is the instance name generator, so each instance carries its case's name.
INSTANTIATE_TEST_SUITE_P(Cases, SettingChanges, testing::ValuesIn(changeCases), kvtest::RowName());

TEST(SettingChanges, SwitchedBackIsNoChange)
{
    // Both sides hold the same non-default values. Changes are measured against `before`, not
    // against the defaults, so nothing is written.
    OptionSettings before;
    before.keepOnAdd = false;
    before.numbers.moneyThousand = false;
    EXPECT_TRUE(kv::settingChanges(before, before, QStringLiteral("VENQ31")).isEmpty());
}

} // namespace
