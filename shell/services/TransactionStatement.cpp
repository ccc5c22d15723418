/*
 * Recognises the one attachment-delete shape a client may send and rebuilds it as a fixed
 * statement with bound parameters, turning doubled quotes in each captured value back into single
 * quotes.
 */
#include "TransactionStatement.h"

#include <QRegularExpression>

namespace kvshell {
namespace {

// A quoted SQL text: anything but a quote, or a doubled quote.
const char* quotedValue = "'((?:[^']|'')*)'";

QString unquote(const QString& captured)
{
    return QString(captured).replace(QStringLiteral("''"), QStringLiteral("'"));
}

} // namespace

std::optional<BoundWrite> TransactionStatement::recognise(const QString& clientText)
{
    // The same quoted-value pattern fills all three %1 slots, capturing program, company and key
    // text as groups 1 to 3; the whole text must match, apart from an optional trailing semicolon.
    static const QRegularExpression attachmentDelete(
        QStringLiteral("^\\s*DELETE\\s+FROM\\s+ATTACH\\s+WHERE\\s+Parent\\s*=\\s*%1\\s+AND\\s+CompanyID\\s*=\\s*%1"
                       "\\s+AND\\s+KeyValues\\s*=\\s*%1\\s*;?\\s*$")
            .arg(QLatin1String(quotedValue)),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = attachmentDelete.match(clientText);
    if (!match.hasMatch())
        return std::nullopt;
    // The company is handed back separately rather than bound, because the fixed statement filters
    // only on program and key text.
    return BoundWrite{"DELETE FROM ATTACH WHERE AT001=? AND AT002=?",
                      {unquote(match.captured(1)), unquote(match.captured(3))},
                      unquote(match.captured(2))};
}

} // namespace kvshell
