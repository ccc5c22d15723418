/*
 * Classifies a location text as PostgreSQL or a SQLite file, turns it into the settings libpq
 * reads, builds the "pg:" form from separate fields and masks passwords for display.
 */
#include "appserver/database/DatabaseLocation.h"

#include <QRegularExpression>
#include <QStringList>

namespace kv::server {
namespace {

const QString keywordPrefix = QStringLiteral("pg:");

QString quotedSetting(const QString& key, const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("%1='%2'").arg(key, escaped);
}

} // namespace

bool DatabaseLocation::isPostgreSql(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)
        || location.startsWith(keywordPrefix, Qt::CaseInsensitive);
}

// Only the "pg:" form loses its prefix; an address is handed to libpq whole.
QString DatabaseLocation::connectionInfo(const QString& location)
{
    if (location.startsWith(keywordPrefix, Qt::CaseInsensitive))
        return location.mid(keywordPrefix.size()).trimmed();
    return location.trimmed();
}

QString DatabaseLocation::forPostgreSql(const QString& server, const QString& database, const QString& user,
                                        const QString& password)
{
    QStringList settings;
    const QString host = server.trimmed();
    // Text containing '=' is taken as ready libpq settings and passed on unquoted; otherwise a
    // trailing ":digits" splits off the port, so "db.local:5433" gives host='db.local'
    // port='5433'.
    if (host.contains(QLatin1Char('='))) {
        settings << host;
    } else if (!host.isEmpty()) {
        static const QRegularExpression hostAndPort(QStringLiteral("^(.*):(\\d+)$"));
        const QRegularExpressionMatch match = hostAndPort.match(host);
        settings << quotedSetting(QStringLiteral("host"), match.hasMatch() ? match.captured(1) : host);
        if (match.hasMatch())
            settings << quotedSetting(QStringLiteral("port"), match.captured(2));
    }
    if (!database.trimmed().isEmpty())
        settings << quotedSetting(QStringLiteral("dbname"), database.trimmed());
    if (!user.trimmed().isEmpty())
        settings << quotedSetting(QStringLiteral("user"), user.trimmed());
    // Unlike the other values, the password is not trimmed, so its spaces reach libpq as given.
    if (!password.isEmpty())
        settings << quotedSetting(QStringLiteral("password"), password);
    return keywordPrefix + settings.join(QLatin1Char(' '));
}

QString DatabaseLocation::shown(const QString& location)
{
    if (!isPostgreSql(location))
        return location;
    static const QRegularExpression keywordPassword(QStringLiteral("password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|\\S+)"),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression addressPassword(QStringLiteral("^(postgres(?:ql)?://[^:@/]*):[^@/]*@"),
                                                    QRegularExpression::CaseInsensitiveOption);
    QString text = location;
    text.replace(keywordPassword, QStringLiteral("password=***"));
    text.replace(addressPassword, QStringLiteral("\\1:***@"));
    return text;
}

} // namespace kv::server
