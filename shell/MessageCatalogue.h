// MessageCatalogue: the texts of the coded messages the work centre hands out.
//
// The catalogue is a data file compiled into the shell (MessageCatalogue.txt):
// lines "CODE=text" and "KINDCODE=text"; a kind-specific line wins over the plain
// code. An unknown code gives a text that names it, so a missing entry shows up in
// a session instead of an empty box.
#pragma once

#include <QHash>
#include <QString>

namespace kvshell {

class MessageCatalogue {
public:
    // Reads the catalogue compiled into the shell.
    static MessageCatalogue builtIn();
    static MessageCatalogue fromText(const QString& text);

    QString text(const QString& kind, const QString& code) const;

private:
    QHash<QString, QString> texts_;
};

} // namespace kvshell
