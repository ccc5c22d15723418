// FilePropertiesDialog: the small dialog a module screen opens on Ctrl+Alt+V to
// tell the user which module library is running: its full path, its size, when
// it was last changed and the screen's version string.
//
// It only shows what it is given; the form gathers the values (of()) and shows
// the dialog through the dialog service, so tests and scripted sessions see it.
// Labels come in simplified script and pass through the caller's conversion for
// the screen. The value texts can be selected and copied; nothing is edited.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>

class FilePropertiesDialog : public QDialog {
    Q_OBJECT

public:
    struct Properties {
        QString path;
        qint64 size = -1;        // -1 when the file cannot be found
        QDateTime modified;      // invalid when the file cannot be found
        QString version;
    };
    using TextConversion = std::function<QString(const QString&)>;

    // The properties of the file at `path` as the file system reports them.
    static Properties of(const QString& path, const QString& version);

    FilePropertiesDialog(const Properties& properties, const TextConversion& toDisplay, QWidget* parent = nullptr);

    // The texts shown, as the user reads them.
    static QString sizeText(qint64 size);
    static QString timeText(const QDateTime& time);
};
