// CommandRights: which commands of a browse form the user's rights allow, and
// from them, the form's command mask and its editing state, which commands are
// enabled right now.
//
// The rights come from the 64 elements the form root parses out of the user's
// "POWER_DATA": elements 32 to 45 grant the commands; when element 31 is held
// the record commands depend on who created the current record (the user, the
// user's group, or anyone else) and come from elements 38 to 45, 47 to 52 or
// 54 to 59. The extra rights ("EX_POWER") name components to switch on or off
// after everything else ("btnAdd=N;miEdit=Y").
//
// Plain values and pure functions: no widgets, no data sets. The form reads the
// current record and applies the states to its menu items and buttons.
#pragma once

#include <QList>
#include <QString>
#include <bitset>

namespace kv {

using RightsSet = std::bitset<64>;

// Who created the current record, as the record-level rights see it.
enum class RecordOwner { Own, SameGroup, Other };

struct CommandRights {
    bool Add = false;
    bool Query = false;
    bool Edit = false;
    bool Delete = false;
    bool RecordCommand1 = false;     // element 40
    bool RecordCommand2 = false;     // element 41
    bool Print = false;
    bool PriceFull = false;
    bool AmountFull = false;
    bool PriceReadOnly = false;
    bool AmountReadOnly = false;
    bool Flag1 = false;              // element 43
    bool Flag2 = false;              // element 44
    bool RecordCommand3 = false;     // element 45

    // The rights that do not depend on the record; without element 31 the
    // record commands (Print among them) too.
    void ApplyRights(const RightsSet& rights);
    // The record commands for a record of `owner` (used when element 31 is held).
    void ApplyRecordRights(const RightsSet& rights, RecordOwner owner);

    bool operator==(const CommandRights&) const = default;
};

// An empty creator or the user's own id is the user's record; a group that the
// group list names in single or double quotes is the same group.
RecordOwner RecordOwnerOf(const QString& creator, const QString& group, const QString& userId,
                          const QString& groupList);

// Which commands are enabled: the rights, the form's command mask (1 Add,
// 2 Edit, 4 Query, 8 Delete, 16 Print), whether cdsMain is being edited and
// whether it shows a record.
struct CommandStates {
    bool Add = false;
    bool Query = false;
    bool Edit = false;
    bool Delete = false;
    bool Print = false;
    bool Navigate = false;
    bool Exit = false;

    bool operator==(const CommandStates&) const = default;
};

CommandStates CommandStatesFor(const CommandRights& rights, int commandMask, bool editing, bool hasData);

// One entry of the extra rights: a component name and whether it is enabled.
struct ExtraRight {
    QString componentName;
    bool enabled = false;
};

// "NAME=VALUE;NAME=VALUE": enabled when VALUE is "Y". Entries without "=" or
// without a name are left out.
QList<ExtraRight> ParseExtraRights(const QString& text);

} // namespace kv
