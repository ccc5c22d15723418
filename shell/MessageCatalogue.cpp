/*
 * Loads "KEY=text" lines into a hash; a lookup tries the kind-specific key, then the plain code,
 * then a fallback text carrying the code.
 */
#include "MessageCatalogue.h"

#include <QFile>
#include <QStringList>

namespace kvshell {

MessageCatalogue MessageCatalogue::builtIn()
{
    QFile file(QStringLiteral(":/kvshell/MessageCatalogue.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromText(QString::fromUtf8(file.readAll()));
}

MessageCatalogue MessageCatalogue::fromText(const QString& text)
{
    MessageCatalogue catalogue;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || equals <= 0)
            continue;
        // Keys are trimmed and upper-cased, values keep everything after the first '=': "e100 =
        // Bad" stores " Bad" under "E100"; a repeated key keeps its last text.
        catalogue.texts_.insert(line.left(equals).trimmed().toUpper(), line.mid(equals + 1));
    }
    return catalogue;
}

QString MessageCatalogue::text(const QString& kind, const QString& code) const
{
    // Kind "w" with code "100" looks up "W100"; an empty specific text falls through to the plain
    // code.
    const QString specific = texts_.value(kind.toUpper() + code);
    if (!specific.isEmpty())
        return specific;
    const auto plain = texts_.constFind(code);
    if (plain != texts_.constEnd())
        return *plain;
    return QStringLiteral("讯息代码[%1]未定义").arg(code);
}

} // namespace kvshell
