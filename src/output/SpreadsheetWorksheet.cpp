/*
 * Answers a sheet's automation calls. "Cells" is a two-argument method that hands out
 * SpreadsheetRange objects, and a cache of up to four ranges is reused whenever no caller holds
 * them.
 */
#include "output/SpreadsheetWorksheet.h"

#include "output/SpreadsheetMember.h"
#include "output/SpreadsheetRange.h"
#include "output/XlsxBook.h"

namespace kv {

using spreadsheet::named;

namespace {

const QLatin1StringView Cells("Cells");
const QLatin1StringView Name("Name");

} // namespace

SpreadsheetWorksheet::SpreadsheetWorksheet(std::shared_ptr<XlsxBook> book, XlsxSheet& sheet)
    : book_(std::move(book)), sheet_(sheet)
{
}

Variant SpreadsheetWorksheet::invoke(const QString& name, std::vector<Variant>& arguments)
{
    if (named(name, Cells)) {
        if (arguments.size() != 2)
            throw AutomationError(QStringLiteral("Cells takes a row and a column"));
        // Cells(2, 3) answers the cell at row 2, column 3; both arguments go through toInt.
        return Variant(cell(arguments[0].toInt(), arguments[1].toInt()));
    }
    // Another name called with no arguments is read as a property, so "Name" also works as a call.
    if (arguments.empty())
        return getProperty(name);
    spreadsheet::unknownMethod(name, className());
}

// A writer holds a cell or two at a time (the cell written and the one
// selected); ranges it has let go of serve again.
DispatchPtr SpreadsheetWorksheet::cell(int row, int column)
{
    constexpr std::size_t KeptRanges = 4;
    for (const std::shared_ptr<SpreadsheetRange>& range : ranges_) {
        // A use count of 1 means only ranges_ holds this range, so moving it cannot change what
        // any caller sees.
        if (range.use_count() == 1) {
            range->moveTo(row, column);
            return range;
        }
    }
    auto range = std::make_shared<SpreadsheetRange>(book_, sheet_, row, column);
    // Once four ranges are cached, new ones are not kept and die with their last caller.
    if (ranges_.size() < KeptRanges)
        ranges_.push_back(range);
    return range;
}

Variant SpreadsheetWorksheet::getProperty(const QString& name)
{
    if (named(name, Name))
        return Variant(sheet_.name());
    spreadsheet::unknownProperty(name, className());
}

void SpreadsheetWorksheet::setProperty(const QString& name, const Variant& value)
{
    if (!named(name, Name))
        throw AutomationError(
            QStringLiteral("Property '%1' cannot be written on automation object %2").arg(name, className()));
    sheet_.setName(value.toString());
}

bool SpreadsheetWorksheet::hasMember(const QString& name) const
{
    return named(name, Cells) || named(name, Name);
}

} // namespace kv
