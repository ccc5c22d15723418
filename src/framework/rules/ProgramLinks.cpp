/*
 * Turns link rows into the program to open and its condition, reading values only through the
 * caller's valueOf callback. LinkFieldNames gathers the names the caller must be able to resolve.
 */
#include "framework/rules/ProgramLinks.h"

#include "framework/data/TextHelpers.h"

namespace kv {

namespace {

// The source is MR004, or MR005 when MR004 is empty. Cutting needs both start and length above 0:
// "AB12345" with start 3 and length 4 gives "1234". The joined field's value is then appended
// uncut.
QString linkedValue(const ProgramLinkRow& row, const std::function<QString(const QString&)>& valueOf)
{
    const QString source = row.field.isEmpty() ? row.secondField : row.field;
    QString value = valueOf(source);
    if (row.start > 0 && row.length > 0)
        value = value.mid(row.start - 1, row.length);
    if (!row.joinedField.isEmpty())
        value += valueOf(row.joinedField);
    return value;
}

} // namespace

ProgramLink BuildProgramLink(const QList<ProgramLinkRow>& rows,
                             const std::function<QString(const QString& fieldName)>& valueOf)
{
    ProgramLink link;
    if (rows.isEmpty())
        return link;
    // The first row fixes the program even if it has no target field. Rows for other programs
    // (compared ignoring case) and rows without a target key add no term.
    link.program = rows.first().program;
    QStringList terms;
    for (const ProgramLinkRow& row : rows) {
        if (row.program.compare(link.program, Qt::CaseInsensitive) != 0 || row.targetField.isEmpty())
            continue;
        terms << row.targetField + QLatin1Char('=') + kv::sqlQuoted(linkedValue(row, valueOf));
    }
    link.condition = terms.join(QStringLiteral(" and "));
    return link;
}

// Keeps first-seen order and spelling, comparing names ignoring case, so "ma001" after "MA001" is
// dropped.
QStringList LinkFieldNames(const QList<QStringList>& fieldPairs)
{
    QStringList names;
    for (const QStringList& pair : fieldPairs)
        for (const QString& name : pair) {
            const QString trimmed = name.trimmed();
            if (!trimmed.isEmpty() && !names.contains(trimmed, Qt::CaseInsensitive))
                names << trimmed;
        }
    return names;
}

} // namespace kv
