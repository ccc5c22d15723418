/*
 * Writes one workbook into a reserved temporary file and, on save, moves that file onto its name.
 * workbook() is the gate every sheet passes: once workbook_ is null, after a save, a failed save
 * or a discard, every change throws. close() runs on each of these endings; it detaches the sheets
 * and drops the format cache, because both point into the freed workbook.
 */
#include "output/XlsxBook.h"

#include "platform/automation/AutomationError.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/SystemInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace kv {

namespace {

// A fresh name in the temporary folder that no one else will take.
QString reserveTemporaryFile()
{
    // Opening creates the file under a unique name; with autoRemove off, the file outlives this
    // object so libxlsxwriter can write to that name.
    QTemporaryFile file(SystemInfo::tempFolder() + QStringLiteral("/kvxlsx-XXXXXX.xlsx"));
    file.setAutoRemove(false);
    if (!file.open())
        throw AutomationError(QStringLiteral("Cannot create a temporary workbook: %1").arg(file.errorString()));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    return file.fileName();
}

} // namespace

XlsxBook::XlsxBook(int sheetCount)
    : temporaryFileName_(reserveTemporaryFile())
{
    // Zero-initialised, so every option not set here keeps libxlsxwriter's default.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(temporaryFileName_);
    workbook_ = workbook_new_opt(fileName.constData(), &options);
    if (!workbook_) {
        // No destructor runs when a constructor throws, so the reserved file must be removed here.
        removeTemporaryFile();
        throw AutomationError(QStringLiteral("Cannot create a workbook"));
    }
    formats_ = std::make_unique<XlsxFormatCache>(workbook_);
    // There is always at least one sheet, so activeSheet() has one to return: a count of 0 or less
    // gives only "Sheet1".
    for (int index = 1; index <= qMax(1, sheetCount); ++index)
        sheets_.push_back(std::make_unique<XlsxSheet>(*this, QStringLiteral("Sheet%1").arg(index)));
}

XlsxBook::~XlsxBook()
{
    discard();
}

lxw_workbook* XlsxBook::workbook() const
{
    if (!workbook_)
        throw AutomationError(savedFileName_.isEmpty()
                                  ? QStringLiteral("The workbook is closed")
                                  : QStringLiteral("The workbook is saved as %1 and can no longer change")
                                        .arg(savedFileName_));
    return workbook_;
}

void XlsxBook::saveAs(const QString& fileName)
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    // The book is already saved: a later save copies the saved file instead, and QFile::copy
    // refuses an existing target.
    if (!workbook_ && !savedFileName_.isEmpty()) {
        if (!QFile::copy(savedFileName_, target))
            throw AutomationError(QStringLiteral("Cannot save %1").arg(target));
        return;
    }
    workbook();
    // Writes each buffered row and adds any sheet that has no rows yet, so every sheet ends up in
    // the file.
    for (const auto& sheet : sheets_)
        sheet->flush();
    const lxw_error result = workbook_close(workbook_);
    // workbook_close frees the workbook whatever its result, so the pointer is dropped before the
    // result is checked.
    workbook_ = nullptr;
    close();
    QString reason;
    if (result != LXW_NO_ERROR)
        reason = QString::fromUtf8(lxw_strerror(result));
    else if (!FileReplacement::moveInto(temporaryFileName_, target, &reason))
        reason = reason.isEmpty() ? QStringLiteral("cannot move the file into place") : reason;
    if (!reason.isEmpty()) {
        removeTemporaryFile();
        throw AutomationError(QStringLiteral("Cannot save %1: %2").arg(target, reason));
    }
    savedFileName_ = target;
    // Cleared so that the destructor's discard does not delete the file, which now lives under the
    // target name.
    temporaryFileName_.clear();
}

void XlsxBook::discard()
{
    if (workbook_) {
        lxw_workbook_free(workbook_);
        workbook_ = nullptr;
    }
    close();
    removeTemporaryFile();
}

void XlsxBook::close()
{
    formats_.reset();
    for (const auto& sheet : sheets_)
        sheet->detach();
}

void XlsxBook::removeTemporaryFile()
{
    if (!temporaryFileName_.isEmpty() && QFile::exists(temporaryFileName_))
        QFile::remove(temporaryFileName_);
}

} // namespace kv
