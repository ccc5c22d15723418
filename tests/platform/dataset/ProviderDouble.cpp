/*
 * Serves named in-memory tables through three dispatch methods (fetch, close and apply), each of
 * which unpacks positional arguments and forwards them to a private member. Fetch opens a cursor
 * when given cursor id 0 and serves up to packetSize rows from the cursor's position. It answers
 * [next cursor, field definitions, rows, total row count] and drops the cursor once every row has
 * been served. Apply runs each delta row through applyChange and answers [error count, table of
 * delta row and message]. A table must be added with addProvider before fetch or apply names it,
 * and the public counters and recorded parameters exist for test assertions.
 */
#include "ProviderDouble.h"

#include "platform/automation/ProviderProtocol.h"

#include <QDate>
#include <QDateTime>

namespace kv::test {

ProviderDouble::ProviderDouble() : DispatchObject(QStringLiteral("Test.Provider"))
{
    addMethod(QLatin1String(provider::FetchMethod), [this](std::vector<Variant>& arguments) {
        // An empty or null cursor argument becomes 0, which asks fetch to open a new cursor.
        const Variant& cursor = argument(arguments, 2);
        return fetch(argument(arguments, 0).toString(), argument(arguments, 1).toInt(),
                     cursor.isEmptyOrNull() ? 0 : cursor.toInt64(), argument(arguments, 3));
    });
    addMethod(QLatin1String(provider::CloseMethod), [this](std::vector<Variant>& arguments) {
        ++closeCalls;
        // Erasing an id that has no cursor, such as one fetch already dropped, leaves the map
        // unchanged.
        cursors_.erase(argument(arguments, 1).toInt64());
        return Variant();
    });
    addMethod(QLatin1String(provider::ApplyMethod), [this](std::vector<Variant>& arguments) {
        return apply(argument(arguments, 0).toString(), argument(arguments, 1), argument(arguments, 2).toInt());
    });
}

void ProviderDouble::addProvider(const QString& name, ProviderTable table)
{
    // A table added under an existing name replaces the old one, and cursors open on that name
    // keep their positions.
    tables_[name] = std::move(table);
}

Variant ProviderDouble::fetch(const QString& name, int packetSize, std::int64_t cursorId, const Variant& param)
{
    ++fetchCalls;
    packetSizes.push_back(packetSize);
    const auto found = tables_.find(name);
    if (found == tables_.end())
        throw AutomationError(QStringLiteral("Unknown provider %1").arg(name));
    const ProviderTable& source = found->second;
    // The request parameter is recorded only on the fetch that opens a cursor, not on follow-up
    // packets.
    if (cursorId == 0) {
        firstFetchParams.push_back(param);
        cursorId = nextCursor_++;
        cursors_[cursorId] = Cursor{name, 0};
    }
    // at throws std::out_of_range for a cursor id that was never opened or has already been
    // dropped.
    Cursor& cursor = cursors_.at(cursorId);
    const std::size_t remaining = source.rows.size() - cursor.position;
    // A negative packet size takes every remaining row and zero takes none; with five rows and
    // packet size 2, the counts go 2, 2, 1.
    const std::size_t count = packetSize < 0 ? remaining : std::min<std::size_t>(remaining, std::size_t(packetSize));

    // One definition row per field, with columns for name, type, size and label.
    Variant definitions = Variant::createArray2D(0, int(source.fields.size()) - 1, 0, 3);
    for (std::size_t index = 0; index < source.fields.size(); ++index) {
        const FieldSpec& field = source.fields[index];
        definitions.at(int(index), 0) = field.name;
        definitions.at(int(index), 1) = field.type;
        definitions.at(int(index), 2) = field.size;
        definitions.at(int(index), 3) = field.label;
    }
    Variant rows;
    // When there are no rows to send, rows stays an empty Variant rather than becoming a zero-row
    // array.
    if (count > 0) {
        rows = Variant::createArray2D(0, int(count) - 1, 0, int(source.fields.size()) - 1);
        for (std::size_t row = 0; row < count; ++row) {
            for (std::size_t column = 0; column < source.fields.size(); ++column)
                rows.at(int(row), int(column)) = source.rows[cursor.position + row][column];
        }
    }
    cursor.position += count;
    std::int64_t next = cursorId;
    // Packet size 0 never drops the cursor, even on an empty table. With five rows and packet size
    // 2, the third fetch reaches position 5 and answers next = 0.
    if (cursor.position >= source.rows.size() && packetSize != 0) {
        cursors_.erase(cursorId);
        next = 0;
    }
    // The last element is the table's full row count, not the number of rows in this packet.
    return Variant::arrayOf({Variant(next), definitions, rows, Variant(std::int64_t(source.rows.size()))});
}

void ProviderDouble::applyChange(ProviderTable& table, const QString& kind, const Variant& oldValues,
                                 const Variant& newValues)
{
    std::vector<Variant> fresh;
    for (int index = 0; index < newValues.elementCount(); ++index) {
        fresh.push_back(newValues.at(index));
        // Any new value equal to the marker refuses the change, and the message names element 0,
        // the key.
        if (fresh.back().isString() && fresh.back().toString() == refusalMarker)
            throw AutomationError(QStringLiteral("Refused: %1").arg(newValues.at(0).toString()));
    }
    auto keyed = [&table](const Variant& key) {
        return std::find_if(table.rows.begin(), table.rows.end(),
                            [&key](const std::vector<Variant>& row) { return row[0] == key; });
    };
    // "I" inserts the new values and refuses a key that is already present; other kinds find their
    // row by the old key.
    if (kind == QLatin1String("I")) {
        if (keyed(fresh[0]) != table.rows.end())
            throw AutomationError(QStringLiteral("Duplicate key %1").arg(fresh[0].toString()));
        table.rows.push_back(fresh);
        return;
    }
    const auto row = keyed(oldValues.at(0));
    if (row == table.rows.end())
        throw AutomationError(QStringLiteral("Record %1 not found").arg(oldValues.at(0).toString()));
    // "D" removes the row; any other kind replaces the whole row with the new values.
    if (kind == QLatin1String("D"))
        table.rows.erase(row);
    else
        *row = fresh;
}

Variant ProviderDouble::apply(const QString& name, const Variant& delta, int maxErrors)
{
    ++applyCalls;
    // An unknown provider name throws std::out_of_range here, not AutomationError.
    ProviderTable& target = tables_.at(name);
    std::vector<std::pair<int, QString>> errors;
    for (int row = delta.lowBound(1); row <= delta.highBound(1); ++row) {
        // The check runs before each row, so with maxErrors 1 the loop stops after the second
        // failure. A negative maxErrors never stops the loop.
        if (maxErrors >= 0 && int(errors.size()) > maxErrors)
            break;
        try {
            // Delta columns read here are 0 for the kind, 2 for the old values and 3 for the new
            // values.
            applyChange(target, delta.at(row, 0).toString(), delta.at(row, 2), delta.at(row, 3));
        } catch (const AutomationError& error) {
            errors.emplace_back(row, error.message());
        }
    }
    // With no errors the high bound is -1, which gives an empty error table.
    Variant table = Variant::createArray2D(0, int(errors.size()) - 1, 0, 1);
    for (int index = 0; index < int(errors.size()); ++index) {
        table.at(index, 0) = errors[std::size_t(index)].first;
        table.at(index, 1) = errors[std::size_t(index)].second;
    }
    return Variant::arrayOf({Variant(int(errors.size())), table});
}

ProviderTable supplierTable()
{
    ProviderTable table;
    table.fields = {{"CODE", "String", 10, QStringLiteral("代码")}, {"NAME", "String", 20, QStringLiteral("名称")},
                    {"QTY", "Integer", 0, ""},                      {"PRICE", "Float", 0, ""},
                    {"DAY", "Date", 0, ""},                         {"OK", "Boolean", 0, ""}};
    // Each date falls at midnight on the given day of January 2024.
    auto day = [](int dayOfMonth) { return Variant(QDateTime(QDate(2024, 1, dayOfMonth), QTime(0, 0))); };
    // QTY, PRICE and DAY each hold one null, and NAME mixes cases and non-Latin text.
    table.rows = {
        {"S01", QStringLiteral("北方"), 5, 2.5, day(3), true},
        {"S02", "beta", 3, 10.0, day(1), false},
        {"S03", "Alpha", 5, Variant::null(), day(2), true},
        {"S04", QStringLiteral("东方"), 1, 7.25, Variant::null(), false},
        {"S05", "alpha", Variant::null(), 0.5, day(5), true},
    };
    return table;
}

} // namespace kv::test
