/*
 * Converts database passwords between plain text and the profile's stored form: `encode` mixes the
 * UTF-8 bytes with a fixed repeating key and writes base64, and `decode` undoes both steps.
 * `decode` raises for any text that is not in this form.
 */
#include "appserver/objects/ProfilePassword.h"

#include "platform/automation/AutomationError.h"

#include <QByteArray>

namespace kv::server {
namespace {

const QByteArray key = QByteArrayLiteral("KvT31#Keelson");

// Each byte is XORed with the key byte at the same position modulo the key length, so applying it
// twice returns the input.
QByteArray mixed(QByteArray bytes)
{
    for (qsizetype index = 0; index < bytes.size(); ++index)
        bytes[index] = char(bytes[index] ^ key[index % key.size()]);
    return bytes;
}

} // namespace

QString ProfilePassword::encode(const QString& password)
{
    return QString::fromLatin1(mixed(password.toUtf8()).toBase64());
}

QString ProfilePassword::decode(const QString& stored)
{
    const QString trimmed = stored.trimmed();
    const QByteArray text = trimmed.toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray plain = decoded ? mixed(*decoded) : QByteArray();
    // Refused when the base64 is invalid, when characters outside Latin-1 were lost by `toLatin1`,
    // or when the bytes fail a UTF-8 round trip.
    if (!decoded || QString::fromLatin1(text) != trimmed || QString::fromUtf8(plain).toUtf8() != plain)
        throw AutomationError(QStringLiteral("KeelsonS.ini 的数据库密码不是编码后的形式, 请用 kvappserver --encode-password 编码"));
    return QString::fromUtf8(plain);
}

} // namespace kv::server
