// WorkbookCells: the written cells of an .xlsx file as a spreadsheet reader sees
// them (openpyxl, through dump_workbook.py): type ("n" number, "s" text, "d"
// date, "b" boolean), value, number format, font, bold, colour, whether the cell
// reads as a date. Tests compare these with what the user saw on the screen.
#pragma once

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvtest {

class WorkbookCells {
public:
    // Reads the file; error() tells why nothing was read.
    explicit WorkbookCells(const QString& path)
    {
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KV_DUMP_WORKBOOK), path});
        if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
            error_ = QString::fromUtf8(reader.readAllStandardError());
            if (error_.isEmpty())
                error_ = QStringLiteral("the reader did not finish");
            return;
        }
        for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            const QJsonObject cell = QJsonDocument::fromJson(line).object();
            cells_.insert(cell.value(QStringLiteral("cell")).toString(), cell);
            sheets_.append(cell.value(QStringLiteral("sheet")).toString());
        }
        sheets_.removeDuplicates();
    }

    QString error() const { return error_; }
    bool has(const QString& cell) const { return cells_.contains(cell); }
    QJsonObject at(const QString& cell) const { return cells_.value(cell); }
    QString type(const QString& cell) const { return at(cell).value(QStringLiteral("type")).toString(); }
    QString text(const QString& cell) const { return at(cell).value(QStringLiteral("value")).toVariant().toString(); }
    double number(const QString& cell) const { return at(cell).value(QStringLiteral("value")).toDouble(); }
    QString format(const QString& cell) const { return at(cell).value(QStringLiteral("format")).toString(); }
    QString font(const QString& cell) const { return at(cell).value(QStringLiteral("font")).toString(); }
    bool bold(const QString& cell) const { return at(cell).value(QStringLiteral("bold")).toBool(); }
    bool isDate(const QString& cell) const { return at(cell).value(QStringLiteral("date")).toBool(); }
    QString colour(const QString& cell) const { return at(cell).value(QStringLiteral("colour")).toString(); }
    int count() const { return int(cells_.size()); }
    QStringList sheets() const { return sheets_; }

private:
    QHash<QString, QJsonObject> cells_;
    QStringList sheets_;
    QString error_;
};

} // namespace kvtest
