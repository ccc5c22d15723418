/*
 * Turns the elements of a 64-bit rights set into command flags, works out who owns a record from
 * its creator and group, and combines flags with the form's command mask and editing state into
 * enabled commands. ApplyRights sets the flags that do not depend on the record. When element 31
 * is held, ApplyRecordRights is then called for each record with the owner from RecordOwnerOf. For
 * example, with element 31 held and a record created by another user of group G where the list is
 * "'G','H'", the owner is SameGroup and the record commands come from elements 47 to 52.
 * ParseExtraRights turns the extra-rights text into name and flag pairs.
 */
#include "framework/rules/CommandRights.h"

#include <QStringList>

namespace kv {

namespace {

bool has(const RightsSet& rights, int element)
{
    // std::bitset::test throws std::out_of_range at position 64 or above; every element used here
    // is below 64.
    return rights.test(std::size_t(element));
}

// The elements of Edit, Delete, the two further record commands, Print and the
// third record command, for each kind of record owner.
struct RecordElements {
    int edit, erase, command1, command2, print, command3;
};

RecordElements recordElementsOf(RecordOwner owner)
{
    switch (owner) {
    case RecordOwner::Own:
        return {38, 39, 40, 41, 42, 45};
    case RecordOwner::SameGroup:
        return {47, 48, 49, 50, 51, 52};
    case RecordOwner::Other:
        break;
    }
    // Other, and any value that is not Own or SameGroup, falls through to elements 54 to 59.
    return {54, 55, 56, 57, 58, 59};
}

} // namespace

void CommandRights::ApplyRights(const RightsSet& rights)
{
    Query = has(rights, 37);
    PriceFull = has(rights, 32);
    PriceReadOnly = has(rights, 34);
    AmountFull = has(rights, 33);
    AmountReadOnly = has(rights, 35);
    Add = has(rights, 36);
    Flag1 = has(rights, 43);
    Flag2 = has(rights, 44);
    // With rights by record owner (element 31) printing is one of the record's
    // commands: the owner's element (42, 51 or 58) decides, set per record.
    if (has(rights, 31))
        return;
    Print = has(rights, 42);
    Edit = has(rights, 38);
    Delete = has(rights, 39);
    RecordCommand1 = has(rights, 40);
    RecordCommand2 = has(rights, 41);
    RecordCommand3 = has(rights, 45);
}

void CommandRights::ApplyRecordRights(const RightsSet& rights, RecordOwner owner)
{
    const RecordElements elements = recordElementsOf(owner);
    Edit = has(rights, elements.edit);
    Delete = has(rights, elements.erase);
    RecordCommand1 = has(rights, elements.command1);
    RecordCommand2 = has(rights, elements.command2);
    Print = has(rights, elements.print);
    RecordCommand3 = has(rights, elements.command3);
}

RecordOwner RecordOwnerOf(const QString& creator, const QString& group, const QString& userId,
                          const QString& groupList)
{
    if (creator.isEmpty() || creator == userId)
        return RecordOwner::Own;
    // The quotes make the match whole-name: group A1 is not found in "'A10','B'", because "'A1'"
    // does not occur in it.
    if (groupList.contains(QLatin1Char('\'') + group + QLatin1Char('\''))
        || groupList.contains(QLatin1Char('"') + group + QLatin1Char('"')))
        return RecordOwner::SameGroup;
    return RecordOwner::Other;
}

CommandStates CommandStatesFor(const CommandRights& rights, int commandMask, bool editing, bool hasData)
{
    auto masked = [commandMask](int bit) { return (commandMask & bit) != 0; };
    CommandStates states;
    // Add and Query are off while editing; Edit, Delete and Print need a shown record. With mask 5
    // (1 Add + 4 Query), Edit is off whatever the rights.
    states.Add = !editing && rights.Add && masked(1);
    states.Query = !editing && rights.Query && masked(4);
    states.Edit = hasData && rights.Edit && masked(2);
    states.Delete = hasData && rights.Delete && masked(8);
    states.Print = hasData && rights.Print && masked(16);
    // Navigate and Exit depend on neither the rights nor the mask.
    states.Navigate = hasData;
    states.Exit = !editing;
    return states;
}

QList<ExtraRight> ParseExtraRights(const QString& text)
{
    QList<ExtraRight> entries;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // An index of 0 ("=Y") or -1 (no "=") skips the entry.
        if (equals <= 0)
            continue;
        // Only an exact "Y" after trimming enables; "y" or "N" disables.
        entries.append({entry.left(equals).trimmed(), entry.mid(equals + 1).trimmed() == QLatin1String("Y")});
    }
    return entries;
}

} // namespace kv
