/*
 * Gathers a library file's path, size, modification time and version into Properties, and builds a
 * read-only dialog that lists them under labels passed through the caller's text conversion. of()
 * reads the file system once. sizeText and timeText turn the values into the texts shown, with "-"
 * for values that could not be read. The constructor lays the four rows out above a single OK
 * button that accepts the dialog.
 */
#include "framework/forms/FilePropertiesDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* valueLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}

} // namespace

FilePropertiesDialog::Properties FilePropertiesDialog::of(const QString& path, const QString& version)
{
    const QFileInfo file(path);
    Properties properties;
    properties.path = file.absoluteFilePath();
    properties.version = version;
    // A missing file keeps size -1 and an invalid time, which sizeText and timeText show as "-";
    // the path is still made absolute.
    if (file.exists()) {
        properties.size = file.size();
        properties.modified = file.lastModified();
    }
    return properties;
}

QString FilePropertiesDialog::sizeText(qint64 size)
{
    if (size < 0)
        return QStringLiteral("-");
    QLocale grouped = QLocale::c();
    // Clearing the options brings the separator back, so 12345 becomes "12,345" whatever the
    // user's locale is.
    grouped.setNumberOptions({});   // the C locale leaves out the group separator by default
    return grouped.toString(size) + QStringLiteral(" 字节");
}

QString FilePropertiesDialog::timeText(const QDateTime& time)
{
    // Hours run 00 to 23, since the format has no AM/PM part.
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) : QStringLiteral("-");
}

FilePropertiesDialog::FilePropertiesDialog(const Properties& properties, const TextConversion& toDisplay,
                                           QWidget* parent)
    : QDialog(parent)
{
    // With an empty conversion the texts stay as written; the path, the time and the version are
    // never converted, and the size is converted only for its unit word.
    const auto shown = [&toDisplay](const QString& text) { return toDisplay ? toDisplay(text) : text; };
    setObjectName(QStringLiteral("FilePropertiesDialog"));
    setWindowTitle(QFileInfo(properties.path).fileName() + shown(QStringLiteral(" 属性")));

    auto* rows = new QFormLayout;
    rows->addRow(shown(QStringLiteral("文件:")), valueLabel("lblPath", properties.path, this));
    rows->addRow(shown(QStringLiteral("大小:")), valueLabel("lblSize", shown(sizeText(properties.size)), this));
    rows->addRow(shown(QStringLiteral("修改时间:")), valueLabel("lblModified", timeText(properties.modified), this));
    rows->addRow(shown(QStringLiteral("版本:")), valueLabel("lblVersion", properties.version, this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(shown(QStringLiteral("确定")));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(buttons);
    // About sixty average characters wide, so a long path wraps rather than making the dialog
    // narrow.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}
