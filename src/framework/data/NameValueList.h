// NameValueList: an ordered list of "name=value" lines, as the server settings and
// the system parameters arrive (the server's "SvrData" text, one setting a line).
//
// Names compare without regard to case; the first line of a name wins. Setting a
// name to an empty value removes its line, so an absent name and an empty value
// read the same. A line without "=" is kept as a name with an empty value.
#pragma once

#include <QString>
#include <QStringList>

namespace kv {

class NameValueList {
public:
    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);
    bool contains(const QString& name) const;

    // Replaces the list with the lines of `text` (line breaks \n or \r\n).
    void setText(const QString& text);
    QString text() const;
    const QStringList& lines() const { return lines_; }
    int count() const { return int(lines_.size()); }
    void clear() { lines_.clear(); }

private:
    qsizetype indexOfName(const QString& name) const;

    QStringList lines_;
};

} // namespace kv
