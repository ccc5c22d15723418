// ProfilePassword: the encoded form in which the server profile stores database
// passwords ("XXXXXX", "TempPassword", "EctPassword" of "DBE Setting").
//
// The form keeps a password from being read at a glance in the file, nothing
// more: the UTF-8 bytes are mixed with a fixed key and written in base64. Anyone
// with the file can decode it, so the file's own rights protect the secret.
// `decode` raises AutomationError for a text that is not in this form, so a
// password typed in plain text is reported instead of silently failing to log in.
#pragma once

#include <QString>

namespace kv::server {

class ProfilePassword {
public:
    static QString encode(const QString& password);
    static QString decode(const QString& stored);
};

} // namespace kv::server
