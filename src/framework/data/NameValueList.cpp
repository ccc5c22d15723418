/*
 * Keeps the lines in one string list. Every lookup goes through indexOfName, a linear scan that
 * compares the text before the first "=" without regard to case, so reads and writes act only on
 * the first matching line.
 */
#include "framework/data/NameValueList.h"

namespace kv {

namespace {

QStringView nameOfLine(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QStringView(line) : QStringView(line).left(equals);
}

} // namespace

qsizetype NameValueList::indexOfName(const QString& name) const
{
    for (qsizetype index = 0; index < lines_.size(); ++index) {
        if (nameOfLine(lines_.at(index)).compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

QString NameValueList::value(const QString& name) const
{
    const qsizetype index = indexOfName(name);
    if (index < 0)
        return {};
    const QString& line = lines_.at(index);
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.mid(equals + 1);
}

void NameValueList::setValue(const QString& name, const QString& value)
{
    const qsizetype index = indexOfName(name);
    if (value.isEmpty()) {
        if (index >= 0)
            lines_.removeAt(index);
        return;
    }
    // The name is stored as passed, so its case may differ from the line it replaces. A later line
    // with the same name stays in the list.
    const QString line = name + QLatin1Char('=') + value;
    if (index >= 0)
        lines_[index] = line;
    else
        lines_.append(line);
}

bool NameValueList::contains(const QString& name) const
{
    return indexOfName(name) >= 0;
}

void NameValueList::setText(const QString& text)
{
    lines_.clear();
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines are dropped, so text() gives back \n-separated lines without them.
        if (!line.isEmpty())
            lines_.append(line);
    }
}

QString NameValueList::text() const
{
    return lines_.join(QLatin1Char('\n'));
}

} // namespace kv
