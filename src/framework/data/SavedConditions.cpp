/*
 * Wraps the application server's saved-condition calls and the module's list data set. Load asks
 * the server to fill the provider with one user's records of one program, then reopens the data
 * set. Records and Find read that data set, so they reflect the last Load. Insert, Delete and
 * Rename go straight to the server through Call and return its answer text. They never refresh the
 * data set, so a caller who wants the changed list calls Load again.
 */
#include "framework/data/SavedConditions.h"

#include "framework/data/TdmRadical.h"
#include "platform/automation/AutomationError.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"
#include "platform/dataset/TSocketConnection.h"

namespace kv {

namespace {

const char* const DataSetName = "cdsSaveCondition";

QString textOf(const TClientDataSet& dataSet, const char* fieldName)
{
    // A missing column reads as empty text rather than failing, so a record still comes out, with
    // page 0 when ActivePage is absent.
    const TField* field = dataSet.FindField(QLatin1String(fieldName));
    return field ? field->AsString() : QString();
}

} // namespace

SavedConditions::SavedConditions(TdmRadical& module) : module_(module) {}

TClientDataSet& SavedConditions::DataSetOf(TdmRadical& module)
{
    // Only direct children with this name count, so the data set is created once per module and
    // every SavedConditions on that module finds the same one.
    if (auto* existing = module.findChild<TClientDataSet*>(QLatin1String(DataSetName), Qt::FindDirectChildrenOnly))
        return *existing;
    auto* dataSet = new TClientDataSet(&module);
    dataSet->setObjectName(QLatin1String(DataSetName));
    // The new data set is owned by the module as its QObject parent, and it fetches through the
    // module's server connection.
    dataSet->SetRemoteServer(module.MIDAS());
    dataSet->SetProviderName(QStringLiteral("pvdConSave"));
    return *dataSet;
}

QString SavedConditions::Call(const QString& method, const std::vector<Variant>& arguments)
{
    const Variant& server = module_.AppServer();
    // Checked before calling so that a missing server raises an AutomationError naming the method.
    if (!server.isDispatch())
        throw AutomationError(QStringLiteral("%1: not connected to the application server").arg(method));
    const Variant answer = server.call(method, arguments);
    // An empty or null answer means success and comes back as empty text; anything else is the
    // server's reason.
    return answer.isEmptyOrNull() ? QString() : answer.toString();
}

void SavedConditions::Load(const QString& user, const QString& program)
{
    Call(QStringLiteral("LoadTable"), {Variant::arrayOf({Variant(user), Variant(program)})});
    TClientDataSet& dataSet = DataSetOf(module_);
    // Closed and reopened so the data set fetches again after LoadTable changed what the provider
    // lists.
    dataSet.Close();
    dataSet.Open();
    dataSet.First();
}

QList<SavedCondition> SavedConditions::Records() const
{
    QList<SavedCondition> records;
    TClientDataSet& dataSet = DataSetOf(module_);
    // Before any Load the data set is closed and the list is empty.
    if (!dataSet.Active())
        return records;
    // Walking moves the shared cursor, so it is put back on the first record afterwards, where
    // Load leaves it.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        const QString page = textOf(dataSet, "ActivePage");
        records.append({textOf(dataSet, "NCONDITION"), textOf(dataSet, "CREATE_DATE"), textOf(dataSet, "VCONDITION"),
                        page.toInt()});
    }
    dataSet.First();
    return records;
}

std::optional<SavedCondition> SavedConditions::Find(const QString& name) const
{
    // Exact, case-sensitive match over a fresh copy of the records; when names repeat, the first
    // in data-set order wins.
    for (const SavedCondition& record : Records())
        if (record.name == name)
            return record;
    return std::nullopt;
}

QString SavedConditions::Insert(const QString& name, const QString& user, const QString& date, const QString& program,
                                const QString& body, int page, bool replace)
{
    return Call(QStringLiteral("InsertConTable"),
                {Variant::arrayOf({Variant(name), Variant(user), Variant(date), Variant(program), Variant(body),
                                   Variant(page), Variant(replace)})});
}

QString SavedConditions::Delete(const QString& name, const QString& user, const QString& program)
{
    return Call(QStringLiteral("DeleteConTable"),
                {Variant::arrayOf({Variant(name), Variant(user), Variant(program)})});
}

QString SavedConditions::Rename(const QString& oldName, const QString& newName, const QString& user,
                                const QString& program)
{
    // Two arrays go to the server, the old key and then the new one, each with the same user and
    // program.
    return Call(QStringLiteral("ChangeConName"),
                {Variant::arrayOf({Variant(oldName), Variant(user), Variant(program)}),
                 Variant::arrayOf({Variant(newName), Variant(user), Variant(program)})});
}

} // namespace kv
