/*
 * parse splits at the first dash only, so "ACPTA-50-1" gives option "50-1". Blank text keeps
 * Problem::Missing, and text without a dash gives EmptyHalf.
 */
#include "framework/rules/QueryId.h"

namespace kv {

QueryId QueryId::parse(const QString& text)
{
    QueryId id;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return id;
    const qsizetype dash = trimmed.indexOf(QLatin1Char('-'));
    id.table = (dash < 0 ? trimmed : trimmed.left(dash)).trimmed().toUpper();
    id.option = dash < 0 ? QString() : trimmed.mid(dash + 1).trimmed();
    id.problem = id.table.isEmpty() || id.option.isEmpty() ? Problem::EmptyHalf : Problem::None;
    return id;
}

} // namespace kv
