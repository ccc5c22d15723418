// Command rights of the browse form: rights to commands, record ownership, and the
// command states that follow from rights, the command mask and the edit state.
#include "framework/rules/CommandRights.h"

#include <gtest/gtest.h>

namespace {

// Builds a rights set with exactly the given element positions set.
kv::RightsSet elements(std::initializer_list<int> list)
{
    kv::RightsSet rights;
    for (int element : list)
        rights.set(std::size_t(element));
    return rights;
}

TEST(CommandRightsTest, RightsGrantCommands)
{
    kv::CommandRights commands;
    // Without element 31 these twelve elements switch on exactly the flags in expected, and since
    // the whole struct is compared, every other flag must keep its default.
    commands.ApplyRights(elements({32, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45}));
    kv::CommandRights expected;
    expected.Add = expected.Query = expected.Edit = expected.Delete = true;
    expected.RecordCommand1 = expected.RecordCommand2 = expected.RecordCommand3 = true;
    expected.Print = expected.PriceFull = expected.AmountReadOnly = expected.Flag1 = expected.Flag2 = true;
    EXPECT_EQ(commands, expected);
}

TEST(CommandRightsTest, OwnerDependentRightsLeaveRecordCommandsToTheRecord)
{
    kv::CommandRights commands;
    // With element 31 present, Add is still granted but Print, Edit and Delete are not granted
    // here, even though 38, 39 and 42 appear.
    commands.ApplyRights(elements({31, 36, 37, 38, 39, 42}));
    EXPECT_TRUE(commands.Add);
    EXPECT_FALSE(commands.Print);
    EXPECT_FALSE(commands.Edit);
    EXPECT_FALSE(commands.Delete);
}

// The form applies the record's rights and then the general ones on every record
// change: the owner's print element must survive the second step.
TEST(CommandRightsTest, PrintFollowsTheRecordOwner)
{
    const struct {
        const char* name;
        std::initializer_list<int> elements;
        kv::RecordOwner owner;
        bool print;
    } rows[] = {
        {"own record, element 42", {31, 42}, kv::RecordOwner::Own, true},
        {"own record without 42", {31, 51, 58}, kv::RecordOwner::Own, false},
        {"same group, element 51", {31, 51}, kv::RecordOwner::SameGroup, true},
        {"same group, only 42", {31, 42}, kv::RecordOwner::SameGroup, false},
        {"other record, element 58", {31, 58}, kv::RecordOwner::Other, true},
        {"other record, only 42", {31, 42}, kv::RecordOwner::Other, false},
        {"no owner rights: 42 for every record", {42}, kv::RecordOwner::Other, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const kv::RightsSet rights = elements(row.elements);
        kv::CommandRights commands;
        // Mirrors the form's order: record rights only when element 31 is present, then the
        // general rights, which must leave the record-based Print in place.
        if (rights.test(31))
            commands.ApplyRecordRights(rights, row.owner);
        commands.ApplyRights(rights);
        EXPECT_EQ(commands.Print, row.print);
    }
}

TEST(CommandRightsTest, RecordOwner)
{
    const struct {
        const char* name;
        const char* creator;
        const char* group;
        const char* groupList;
        kv::RecordOwner owner;
    } rows[] = {
        {"no creator is the user's own", "", "G02", "'G01'", kv::RecordOwner::Own},
        {"the user created it", "DS", "G09", "", kv::RecordOwner::Own},
        {"group in single quotes", "ZW", "G02", "'G01','G02'", kv::RecordOwner::SameGroup},
        {"group in double quotes", "ZW", "G02", "\"G02\"", kv::RecordOwner::SameGroup},
        {"group not listed", "ZW", "G03", "'G01','G02'", kv::RecordOwner::Other},
        {"group listed without quotes", "ZW", "G02", "G01,G02", kv::RecordOwner::Other},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty creator or one equal to the user DS means Own whatever the group; otherwise the
        // group counts as the same only when it appears in the list in single or double quotes, so
        // the unquoted "G01,G02" gives Other.
        EXPECT_EQ(kv::RecordOwnerOf(QString::fromUtf8(row.creator), QString::fromUtf8(row.group), QStringLiteral("DS"),
                                    QString::fromUtf8(row.groupList)),
                  row.owner);
    }
}

TEST(CommandRightsTest, RecordRightsByOwner)
{
    // Own records may be edited, group records deleted, other records printed.
    const kv::RightsSet rights = elements({31, 38, 48, 58});
    const struct {
        const char* name;
        kv::RecordOwner owner;
        bool edit, erase, print;
    } rows[] = {
        {"own: elements 38 to 45", kv::RecordOwner::Own, true, false, false},
        {"same group: elements 47 to 52", kv::RecordOwner::SameGroup, false, true, false},
        {"other: elements 54 to 59", kv::RecordOwner::Other, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        kv::CommandRights commands;
        commands.ApplyRecordRights(rights, row.owner);
        EXPECT_EQ(commands.Edit, row.edit);
        EXPECT_EQ(commands.Delete, row.erase);
        EXPECT_EQ(commands.Print, row.print);
    }
}

TEST(CommandRightsTest, CommandStates)
{
    kv::CommandRights all;
    all.ApplyRights(elements({36, 37, 38, 39, 42}));
    kv::CommandRights queryOnly;
    queryOnly.ApplyRights(elements({37}));
    using S = kv::CommandStates;
    const struct {
        const char* name;
        kv::CommandRights rights;
        int mask;
        bool editing, hasData;
        S states;   // Add, Query, Edit, Delete, Print, Navigate, Exit
    } rows[] = {
        {"browsing with every right and mask", all, 511, false, true, S{true, true, true, true, true, true, true}},
        {"the query-only mask of a query module", all, 4, false, true, S{false, true, false, false, false, true, true}},
        {"no records: add and query only", all, 511, false, false, S{true, true, false, false, false, false, true}},
        {"editing: nothing but edit-time commands", all, 511, true, false, S{false, false, false, false, false, false, false}},
        {"rights without add, edit, delete", queryOnly, 511, false, true, S{false, true, false, false, false, true, true}},
        {"mask without print", all, 511 & ~16, false, true, S{true, true, true, true, false, true, true}},
        {"mask without edit and delete", all, 1 | 4 | 16, false, true, S{true, true, false, false, true, true, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kv::CommandStatesFor(row.rights, row.mask, row.editing, row.hasData), row.states);
    }
}

TEST(CommandRightsTest, ExtraRights)
{
    // Entries are split on ';'; empty entries, entries without '=' and entries with an empty name
    // are dropped, leaving three of the six.
    const QList<kv::ExtraRight> rights = kv::ParseExtraRights(QStringLiteral("btnAdd=Y;miEdit=N;;broken;=Y;btnQuery=y"));
    ASSERT_EQ(rights.size(), 3);
    EXPECT_EQ(rights[0].componentName, "btnAdd");
    EXPECT_TRUE(rights[0].enabled);
    EXPECT_EQ(rights[1].componentName, "miEdit");
    EXPECT_FALSE(rights[1].enabled);
    EXPECT_EQ(rights[2].componentName, "btnQuery");
    // The lower-case "y" does not enable, so the match is case-sensitive.
    EXPECT_FALSE(rights[2].enabled) << "only \"Y\" enables";
}

} // namespace
