/*
 * Reads and writes per-data-set field layouts through IniFile. Save turns each field into a key
 * value with valueOf and rewrites that data set's whole section. Load picks the user file or the
 * common file and hands each section to loadSection. loadSection checks every key with
 * readFieldView, applies widths and formats, then sets positions in ascending order. Both paths
 * are built in Windows notation and converted to POSIX form, and errorString reflects only the
 * latest Save.
 */
#include "framework/rules/GridViewFile.h"

#include "environment/TKeelsonIniC.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/system/IniFile.h"
#include "platform/system/WindowsPath.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace kv {

namespace {

const QString ClientComponents = QStringLiteral("Client Components");
const QString GridViewDataPath = QStringLiteral("GridViewDataPath");

// One usable key of a view section.
struct FieldView {
    TField* field = nullptr;
    int index = 0;
    int width = 0;
    QString displayFormat;
};

// Parses "index;width[;format]". Parts from the third on are joined again with ';', so a format
// holding semicolons survives: "3;12;#,##0;-#,##0" gives index 3, width 12 and format
// "#,##0;-#,##0". Returns nothing when the field is absent, there are fewer than two parts, either
// number fails to parse, the width is negative or the index lies outside 0..FieldCount()-1.
std::optional<FieldView> readFieldView(TClientDataSet& dataSet, const QString& fieldName, const QString& value)
{
    TField* field = dataSet.FindField(fieldName);
    const QStringList parts = value.split(QLatin1Char(';'));
    if (!field || parts.size() < 2)
        return std::nullopt;
    bool indexIsNumber = false;
    bool widthIsNumber = false;
    FieldView view{field, parts.at(0).trimmed().toInt(&indexIsNumber), parts.at(1).trimmed().toInt(&widthIsNumber),
                   parts.mid(2).join(QLatin1Char(';'))};
    if (!indexIsNumber || !widthIsNumber || view.index < 0 || view.index >= dataSet.FieldCount() || view.width < 0)
        return std::nullopt;
    return view;
}

// The counterpart of readFieldView. A non-numeric field writes only "2;15". A numeric field always
// gets the third part, so an empty format is written as "4;10;", which loading treats as no
// format.
QString valueOf(const TField& field)
{
    QString value = QString::number(field.Index()) + QLatin1Char(';') + QString::number(field.DisplayWidth());
    if (isNumericType(field.DataType()))
        value += QLatin1Char(';') + field.DisplayFormat();
    return value;
}

// Collects every usable key before changing anything so that the positions can be sorted. Empty
// values are dropped before parsing.
void loadSection(const IniFile& file, const QString& section, TClientDataSet& dataSet)
{
    QList<FieldView> views;
    for (const QString& key : file.readSection(section)) {
        const QString value = file.readString(section, key);
        if (value.isEmpty())
            continue;
        if (auto view = readFieldView(dataSet, key, value))
            views.append(*view);
    }
    // Widths and formats do not depend on field order, so they are set before the reordering. A
    // blank format leaves the field's current one in place.
    for (const FieldView& view : std::as_const(views)) {
        view.field->SetDisplayWidth(view.width);
        if (isNumericType(view.field->DataType()) && !view.displayFormat.trimmed().isEmpty())
            view.field->SetDisplayFormat(view.displayFormat);
    }
    // Lowest position first, so each move leaves the ones placed before it alone.
    std::stable_sort(views.begin(), views.end(), [](const FieldView& a, const FieldView& b) { return a.index < b.index; });
    // stable_sort keeps file order among keys that name the same index, so these are moved in the
    // order they were read.
    for (const FieldView& view : std::as_const(views))
        view.field->SetIndex(view.index);
}

} // namespace

// The trailing separator lets the path getters append names directly. Every file is named after
// programId only, so all forms sharing a program id share one file.
GridViewFile::GridViewFile(const QString& folder, const QString& userId, const QString& programId)
    : folder_(WindowsPath::withTrailingSeparator(folder)), userId_(userId),
      fileName_(programId + QStringLiteral("C.ugs"))
{
}

// A missing ClientPath gives empty. A profile without an INI name, or an INI value that is blank
// after trimming, falls back to "c_Data\" under ClientPath.
QString GridViewFile::ProfileFolder()
{
    const TKeelsonIniC profile;
    if (profile.ClientPath.isEmpty())
        return {};
    const QString fallback = profile.ClientPath + QStringLiteral("c_Data\\");
    if (profile.IniFileName.isEmpty())
        return fallback;
    const IniFile file(profile.IniFileName);
    const QString folder = file.readString(ClientComponents, GridViewDataPath).trimmed();
    return folder.isEmpty() ? fallback : WindowsPath::withTrailingSeparator(folder);
}

// The "CDSBODY" match ignores case: ("cdsBody1", 2) gives "2_cdsBody1", while page -1 or a name
// without it gives the name unchanged.
QString GridViewFile::SectionOf(const QString& dataSetName, int page)
{
    if (page >= 0 && dataSetName.contains(QLatin1String("CDSBODY"), Qt::CaseInsensitive))
        return QString::number(page) + QLatin1Char('_') + dataSetName;
    return dataSetName;
}

// Folder, then a subfolder named by userId, then the file.
QString GridViewFile::UserFilePath() const
{
    return WindowsPath::toPosix(folder_ + userId_ + QLatin1Char('\\') + fileName_);
}

QString GridViewFile::CommonFilePath() const
{
    return WindowsPath::toPosix(folder_ + fileName_);
}

// Every pointer in dataSets is dereferenced. Erasing a section before rewriting it keeps keys of
// fields no longer in the data set from lingering. A failed save and a thrown exception both land
// in error_, and the result is true only when error_ stayed empty.
bool GridViewFile::Save(const QList<TClientDataSet*>& dataSets, int page)
{
    error_.clear();
    const QString path = UserFilePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error_ = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    try {
        IniFile file(path);
        for (TClientDataSet* dataSet : dataSets) {
            const QString section = SectionOf(dataSet->objectName(), page);
            file.eraseSection(section);
            for (const TField* field : dataSet->Fields())
                file.writeString(section, field->FieldName(), valueOf(*field));
        }
        if (!file.save())
            error_ = file.errorString();
    } catch (const std::exception& failure) {
        error_ = QString::fromUtf8(failure.what());
    }
    return error_.isEmpty();
}

// Only the user file's existence decides. A user file that lacks a data set's section does not
// fall back to the common file for that section, and that data set's layout stays unchanged.
void GridViewFile::Load(const QList<TClientDataSet*>& dataSets, int page) const
{
    const QString userPath = UserFilePath();
    try {
        const IniFile file(QFileInfo::exists(userPath) ? userPath : CommonFilePath());
        for (TClientDataSet* dataSet : dataSets)
            loadSection(file, SectionOf(dataSet->objectName(), page), *dataSet);
    } catch (const std::exception&) {
        // A damaged view file is a lost comfort, not a reason to keep the screen from opening.
    }
}

} // namespace kv
