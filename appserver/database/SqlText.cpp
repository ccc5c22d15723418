#include "appserver/database/SqlText.h"

#include "platform/automation/AutomationError.h"

#include <QRegularExpression>
#include <algorithm>

namespace kv::server {

QString SqlText::translate(const QString& systemSql)
{
    QString result;
    result.reserve(systemSql.size());
    QChar openQuote;
    for (qsizetype index = 0; index < systemSql.size(); ++index) {
        const QChar character = systemSql.at(index);
        if (!openQuote.isNull()) {
            if (character == openQuote)
                openQuote = QChar();
            result += character;
            continue;
        }
        if (character == QLatin1Char('\'') || character == QLatin1Char('"')) {
            openQuote = character;
            result += character;
            continue;
        }
        if (character == QLatin1Char('$') && index + 1 < systemSql.size()
            && systemSql.at(index + 1) == QLatin1Char('$')) {
            ++index;
            continue;
        }
        result += character;
    }

    static const QRegularExpression topClause(QStringLiteral("^\\s*select\\s+top\\s+(\\d+)\\s+"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = topClause.match(result);
    if (match.hasMatch()) {
        QString body = result.mid(match.capturedLength()).trimmed();
        while (body.endsWith(QLatin1Char(';')))
            body.chop(1);
        result = QStringLiteral("SELECT ") + body + QStringLiteral(" LIMIT ") + match.captured(1);
    }
    return result;
}

QString SqlText::stripWhere(const QString& condition)
{
    static const QRegularExpression leadingWhere(QStringLiteral("^\\s*where\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QString text = condition;
    text.remove(leadingWhere);
    return text.trimmed();
}

QString SqlText::conditionBody(const QString& fragment)
{
    static const QRegularExpression leadingAnd(QStringLiteral("^\\s*and\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString text = stripWhere(fragment);
    text.remove(leadingAnd);
    return text.trimmed();
}

QString SqlText::andClause(const QString& fragment)
{
    const QString text = conditionBody(fragment);
    if (text.isEmpty())
        return {};
    // The line break ends a trailing "--" comment of the fragment before our parenthesis.
    return QStringLiteral(" AND (") + text + QStringLiteral("\n)");
}

QString SqlText::orderList(const QString& order, const QStringList& columns)
{
    static const QRegularExpression item(QStringLiteral("^\\s*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)"
                                                        "(?:\\s+(ASC|DESC))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList rebuilt;
    for (const QString& part : order.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = item.match(part);
        const auto known = std::find_if(columns.begin(), columns.end(), [&](const QString& name) {
            return match.hasMatch() && name.compare(match.captured(1), Qt::CaseInsensitive) == 0;
        });
        if (known == columns.end())
            throw AutomationError(QStringLiteral("拒绝执行: 排序只能使用结果中的字段, 不接受 %1").arg(part.trimmed()));
        rebuilt << *known + (match.captured(2).isEmpty() ? QString() : QLatin1Char(' ') + match.captured(2).toUpper());
    }
    return rebuilt.join(QLatin1Char(','));
}

QString SqlText::quote(const QString& value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace kv::server
