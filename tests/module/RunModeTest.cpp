// What the shell sets on a held form: rights, run mode and start condition.
#include "ControllerFixture.h"

#include "framework/data/TBrokers.h"
#include "support/RowNames.h"

using namespace kvtest;

namespace {

// rights are the shell's bits passed to SetRunMode, and commandMask is the form mask expected
// afterwards.
struct RightsCase {
    const char* name;
    std::uint32_t rights;
    int commandMask;
};

// Form bits: 1 add, 2 edit, 4 query, 8 delete, 16 print; 256 is never cleared.
const RightsCase rightsCases[] = {
    {"AllRights", 0xFF, 511},
    {"QueryOnly", 0x04, 260},
    {"NoRights", 0x00, 256},
    {"ShellDeleteAbsentClearsFormDelete", 0xFF & ~0x02u, 511 & ~8},
    {"ShellEditAbsentClearsFormEdit", 0xFF & ~0x08u, 511 & ~2},
    {"AddAndPrint", 0x11, 256 | 1 | 16},
    {"HighShellBitsIgnored", 0xFFFFFF00u | 0x04u, 260},
};

// As the rows show, shell 0x04 gives form bit 4, so QueryOnly leaves 256 | 4 = 260. Shell 0x02
// absent clears form bit 8, and shell 0x08 absent clears form bit 2. Shell 0x11 gives 1 | 16, and
// bits above 0xFF change nothing.
class Rights : public ControllerFixture, public ::testing::WithParamInterface<RightsCase> {};

// The shell's mode, the OpenMode expected on the form, and whether the form keeps the run-mode
// argument.
struct ModeCase {
    int mode;
    int openMode;
    bool keepsArgument;
};

// Lets gtest print a row by its mode.
void PrintTo(const ModeCase& row, std::ostream* out) { *out << "mode " << row.mode; }

// Modes 0 to 5 keep their number, while 6, 9, 11, 14 and -1 give 0. Modes 10, 12 and 13 give 9, 10
// and 11. Only 7, 8 and 10 keep the argument.
const ModeCase modeCases[] = {
    {0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 3, false}, {4, 4, false}, {5, 5, false},
    {6, 0, false}, {7, 7, true},  {8, 8, true},  {9, 0, false}, {10, 9, true}, {11, 0, false},
    {12, 10, false}, {13, 11, false}, {14, 0, false}, {-1, 0, false},
};

class RunMode : public ControllerFixture, public ::testing::WithParamInterface<ModeCase> {};

struct ConditionCase {
    const char* name;
    kv::Variant param;
    int result;
    // Each case tells what SetCondition returns and what it leaves on the form.
    QString startWhere;       // after the call; the form starts with "old"
    kv::Variant argument;     // condition argument after the call
};

const QString where = QStringLiteral("Where MA001='A01'");

class Condition : public ControllerFixture, public ::testing::WithParamInterface<ConditionCase> {};

// Element 1 holds the condition, either a text or a pair of text and argument; element 0 is not
// read. A scalar, null, one-element array, null element or one-element pair returns -1 and leaves
// start where and argument as they were.
std::vector<ConditionCase> conditionCases()
{
    return {
        {"Text", kv::Variant::arrayOf({0, where}), 0, where, {}},
        {"TextAndArgument", kv::Variant::arrayOf({0, kv::Variant::arrayOf({where, 42})}), 0, where, 42},
        {"FirstElementUnused", kv::Variant::arrayOf({kv::Variant::null(), where}), 0, where, {}},
        {"Scalar", kv::Variant(where), -1, QStringLiteral("old"), {}},
        {"Null", kv::Variant::null(), -1, QStringLiteral("old"), {}},
        {"MissingElement", kv::Variant::arrayOf({where}), -1, QStringLiteral("old"), {}},
        {"NullElement", kv::Variant::arrayOf({0, kv::Variant::null()}), -1, QStringLiteral("old"), {}},
        {"PairWithoutArgument", kv::Variant::arrayOf({0, kv::Variant::arrayOf({where})}), -1, QStringLiteral("old"), {}},
    };
}

} // namespace

TEST_P(Rights, ClearTheCommandsOfAbsentRights)
{
    TfrmRadical* form = initForm();
    // Mode 0, so only the rights change the mask.
    ASSERT_EQ(controller->SetRunMode(0, GetParam().rights, {}), 0);
    EXPECT_EQ(form->CommandMask(), GetParam().commandMask);
    // The same mask must also read through the form's Qt property "CommandMask".
    EXPECT_EQ(form->property("CommandMask").toInt(), GetParam().commandMask);
}

INSTANTIATE_TEST_SUITE_P(SetRunMode, Rights, ::testing::ValuesIn(rightsCases),
                         kvtest::RowName());

TEST_P(RunMode, SetsOpenModeAndKeepsTheArgumentOfItsModes)
{
    const ModeCase& row = GetParam();
    TfrmRadical* form = initForm();
    // All rights are passed, so only the mode decides OpenMode and whether "argument" is kept.
    ASSERT_EQ(controller->SetRunMode(row.mode, 0xFF, kv::Variant("argument")), 0);
    EXPECT_EQ(form->OpenMode(), row.openMode);
    EXPECT_EQ(form->RunModeArgument(), row.keepsArgument ? kv::Variant("argument") : kv::Variant());
}

INSTANTIATE_TEST_SUITE_P(SetRunMode, RunMode, ::testing::ValuesIn(modeCases), [](const auto& info) {
    // Mode -1 is named Mode99, since a minus sign is not allowed in a test name.
    return "Mode" + std::to_string(info.param.mode < 0 ? 99 : info.param.mode);
});

TEST_P(Condition, SetsStartWhereOrRefusesQuietly)
{
    const ConditionCase& row = GetParam();
    TfrmRadical* form = initForm();
    // "old" shows whether a refused call left the start where untouched.
    form->SetStartWhere(QStringLiteral("old"));
    EXPECT_EQ(controller->SetCondition(row.param), row.result);
    EXPECT_EQ(form->StartWhere(), row.startWhere);
    EXPECT_EQ(form->ConditionArgument(), row.argument);
}

INSTANTIATE_TEST_SUITE_P(SetCondition, Condition, ::testing::ValuesIn(conditionCases()),
                         kvtest::RowName());

// Without Init there is no form. Queries give 0 or -1, every out parameter keeps its preset text,
// no code is sent, and the controller stays freed.
TEST_F(ControllerFixture, WithoutFormEveryOperationGivesItsEmptyAnswer)
{
    QString version = QStringLiteral("untouched");
    kv::Variant info("untouched");
    kv::Variant value("untouched");
    controller->GetVersion(version);
    controller->SetVisible(true);
    controller->ShowModal(value);
    controller->FreeForm(false);
    EXPECT_EQ(version, QStringLiteral("untouched"));
    EXPECT_EQ(controller->GetVisible(), 0);
    EXPECT_EQ(controller->GetHandle(), 0u);
    EXPECT_EQ(controller->SetCondition(kv::Variant::arrayOf({0, where})), -1);
    EXPECT_EQ(controller->SetRunMode(10, 0xFF, {}), -1);
    EXPECT_EQ(controller->GetSessionInfo(info), -1);
    EXPECT_EQ(info, kv::Variant("untouched"));
    EXPECT_EQ(value, kv::Variant("untouched"));
    EXPECT_TRUE(controller->IsFreed());
    EXPECT_TRUE(codes.isEmpty());
}

// Four elements with bounds 0 to 3. The first two come from the start array's user and company,
// and the last from the broker's ProgramName set just below.
TEST_F(ControllerFixture, SessionInfoIsFourElementsFromTheBroker)
{
    TfrmRadical* form = initForm();
    form->Brokers()->ProgramName = QStringLiteral("委外供应商查询");
    kv::Variant info;
    ASSERT_EQ(controller->GetSessionInfo(info), 0);
    ASSERT_TRUE(info.isArray());
    EXPECT_EQ(info.lowBound(), 0);
    EXPECT_EQ(info.highBound(), 3);
    EXPECT_EQ(info[0], kv::Variant("U01"));
    EXPECT_EQ(info[1], kv::Variant("C01"));
    EXPECT_EQ(info[2], kv::Variant("VENQ31"));
    EXPECT_EQ(info[3], kv::Variant("委外供应商查询"));
}
