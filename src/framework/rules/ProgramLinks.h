// ProgramLinks: the link rows ("ADMMR") that join a field of this program's head
// to a key of another program, and the condition a link opens the other program
// with, built from the current record's values.
//
// A row names the target program (MR002), the source field (MR004, or MR005 for
// a second field naming the same link), the target key field (MR006), an
// optional part of the value (from MR007, MR008 characters) and a field joined
// after it (MR010). Values are quoted with doubled single quotes. Pure text work:
// the caller reads the rows and runs the program.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace kv {

struct ProgramLinkRow {
    QString program;      // MR002
    QString field;        // MR004
    QString secondField;  // MR005
    QString targetField;  // MR006
    int start = 0;        // MR007, 1-based; 0 for the whole value
    int length = 0;       // MR008
    QString joinedField;  // MR010
};

// The program the first row links to, and the condition over every row that
// links to that program: "F='v' and G='w'". Empty rows give an empty program.
struct ProgramLink {
    QString program;
    QString condition;
};

ProgramLink BuildProgramLink(const QList<ProgramLinkRow>& rows,
                             const std::function<QString(const QString& fieldName)>& valueOf);

// Every distinct non-empty link field of the rows (MR004 and MR005 columns).
QStringList LinkFieldNames(const QList<QStringList>& fieldPairs);

} // namespace kv
