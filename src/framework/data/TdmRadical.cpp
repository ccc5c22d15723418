/*
 * Connects a screen's data module to its application server and writes its changes back.
 * ReadServerAddress takes the address, fallbacks, port and options from the profile. ConnectServer
 * opens MIDAS, logs in with the login_ array, reads the server data, then sets up the look-up
 * connection, runs AfterConnect and opens the data sets. When MIDAS moves to another server,
 * LogInAgain sends the same login_ again. ApplyDataSet turns negative FLAG counters positive
 * before ApplyUpdates. StampAuditFields fills the audit columns from brokers_ and the server's
 * date, which it asks for once and keeps in serverToday_.
 */
#include "framework/data/TdmRadical.h"

#include "environment/AlertLog.h"
#include "environment/TKeelsonIniC.h"
#include "framework/data/AuditFields.h"
#include "platform/dataset/SilentAbort.h"
#include "framework/data/TBrokers.h"
#include "platform/automation/ClassFactory.h"
#include "platform/dataset/ControlsDisabledGuard.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TSimpleObjectBroker.h"
#include "platform/dataset/TSocketConnection.h"

#include <QDate>
#include <QScopeGuard>

using kv::Variant;

namespace {

const QString ApplyLogSource = QStringLiteral("Class knlRadical-311");
const QString ConnectionLogSource = QStringLiteral("Class knlRadical-Connection");

// The login array carries its two flags as the texts "True" and "False", not as boolean values.
QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Restores the cursor and the controls of a data set that a walk moved; a record
// the walk could not post (refused by the form) is left as it was.
class WalkGuard {
public:
    // The controls guard notes the cursor position, so it can put the cursor back, and turns the
    // controls off until the guard goes.
    explicit WalkGuard(TClientDataSet& dataSet)
        : dataSet_(dataSet), controls_(dataSet, kv::ControlsDisabledGuard::Position::Restore)
    {
    }
    ~WalkGuard()
    {
        try {
            // A walk that stopped between Edit and Post leaves the record in edit. Cancelling it
            // brings back the record's old values before the controls guard moves the cursor back.
            if (dataSet_.State() == dsEdit)
                dataSet_.Cancel();
        } catch (const std::exception&) {
            // The failure that ended the walk is what counts.
        }
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    TClientDataSet& dataSet_;
    kv::ControlsDisabledGuard controls_;  // destroyed after the cancel: cursor back, controls on
};

} // namespace

// The look-up connection starts on the loop-back address; ConnectLookUp points it at MIDAS's
// server later. updateDateSettings runs here so textFormats_ has the starting date kind and
// separator before any setter is called.
TdmRadical::TdmRadical(QObject* owner)
    : QObject(owner), sob_(new TSimpleObjectBroker(this)), midas_(new TSocketConnection(this)),
      lookUpData_(new TSocketConnection(this))
{
    sob_->setObjectName(QStringLiteral("SOB"));
    midas_->setObjectName(QStringLiteral("MIDAS"));
    lookUpData_->setObjectName(QStringLiteral("scLookUpData"));
    lookUpData_->SetServerName(QLatin1String(LookUpServerProgId));
    lookUpData_->SetServerGUID(QStringLiteral("{BB19C8CE-93C6-11D2-B924-0080C8938389}"));
    lookUpData_->SetAddress(QLatin1String(TSocketConnection::LocalAddress));
    midas_->AfterReconnect = [this](TSocketConnection& connection) { LogInAgain(connection); };
    updateDateSettings();
}

TdmRadical::~TdmRadical() = default;

void TdmRadical::SetBrokers(TBrokers* brokers)
{
    // A null broker is stored, but the text services set up from an earlier broker stay in place.
    brokers_ = brokers;
    if (brokers_)
        textFormats_.services() = kv::FieldTextFormats::brokerServices(*brokers_);
}

void TdmRadical::SetDateFormatKind(int kind)
{
    // Each date setter passes both values to textFormats_ together, so a single change replaces
    // the whole pair.
    dateFormatKind_ = kind;
    updateDateSettings();
}

void TdmRadical::SetDateSeparator(const QString& separator)
{
    dateSeparator_ = separator;
    updateDateSettings();
}

void TdmRadical::updateDateSettings()
{
    textFormats_.setDateSettings(kv::DateTextSettings{dateFormatKind_, dateSeparator_});
}

TdmRadical::ServerAddress TdmRadical::ReadServerAddress()
{
    ServerAddress server;
    const TKeelsonIniC profile;
    // A profile with an error, or with no array of exactly two dimensions, gives the default
    // ServerAddress.
    if (!profile.ErrorCode.isEmpty() || !profile.Servers.isArray() || profile.Servers.dimensionCount() != 2)
        return server;
    // The first server is the one to use; the others stand in when it is lost.
    const Variant& servers = profile.Servers;
    // With bounds [0..1][0..2]: the address is (0,0), the fallbacks are (0,1) and (0,2), and the
    // port comes from (1,0).
    server.address = servers.at(servers.lowBound(1), servers.lowBound(2)).toString();
    for (int column = servers.lowBound(2) + 1; column <= servers.highBound(2); ++column)
        server.fallbacks << servers.at(servers.lowBound(1), column).toString();
    const Variant& port = servers.at(servers.lowBound(1) + 1, servers.lowBound(2));
    // An empty or null port cell keeps the default port of ServerAddress.
    if (!port.isEmptyOrNull())
        server.port = port.toInt();
    server.options.token = profile.ClientToken;
    server.options.tls = profile.UseTLS;
    server.options.caFile = profile.CAFile;
    return server;
}

void TdmRadical::OpenConnection(TSocketConnection& connection, const QString& localProgId, Creation creation)
{
    // A connection that is already open is left alone, whatever its address.
    if (connection.Connected())
        return;
    // On the loop-back address the server object lives in this process: no socket.
    if (connection.Address() == QLatin1String(TSocketConnection::LocalAddress))
        connection.SetAppServer(creation == Creation::Now ? kv::CreateOleObject(localProgId)
                                                          : kv::CreateOleObjectOnFirstUse(localProgId));
    else
        connection.SetConnected(true);
}

bool TdmRadical::ConnectServer()
{
    if (!brokers_)
        throw kv::AutomationError(QStringLiteral("%1: the broker must be assigned before connecting").arg(objectName()));
    // Cleared so that the reason from an earlier refused attempt does not outlive a later login.
    loginRefusal_.clear();
    const ServerAddress server = ReadServerAddress();
    midas_->Close();
    midas_->SetAddress(server.address);
    midas_->SetObjectBroker(nullptr);
    midas_->SetPort(server.port);
    midas_->SetFallbackAddresses(server.fallbacks);
    midas_->RemoteOptions() = server.options;
    // A login that raises half-way (a server answering garbage) leaves no session open.
    auto closeUnlessLoggedIn = qScopeGuard([this] { CloseConnections(); });
    OpenConnection(*midas_, QLatin1String(MainServerProgId));

    // If the socket did not connect, appServer_ is empty and the login is refused, not attempted.
    appServer_ = midas_->Connected() ? midas_->AppServer() : Variant();
    if (!appServer_.isDispatch())
        return RefuseLogin(QStringLiteral("the application server at %1 answered with no server object").arg(server.address));
    // Kept in login_ because LogInAgain sends this same array to a new server object after a
    // reconnect.
    login_ = Variant::arrayOf({brokers_->ProgramID, brokers_->UserID, brokers_->Company, brokers_->DBName,
                               booleanText(connectFlag_), booleanText(brokers_->ProgramFlagY)});
    const Variant loginResult = appServer_.call(QStringLiteral("Connect"), {login_});
    // A server that answers nothing has accepted nothing.
    if (loginResult.isEmptyOrNull())
        return RefuseLogin(QStringLiteral("the application server gave no answer to the login of user %1 in company %2")
                               .arg(brokers_->UserID, brokers_->Company));
    // Only 0 means accepted; an answer of 3 gives a refusal reason ending "(answer 3)".
    if (const int result = loginResult.toInt(); result != 0)
        return RefuseLogin(QStringLiteral("the application server refused the login of user %1 in company %2 (answer %3)")
                               .arg(brokers_->UserID, brokers_->Company)
                               .arg(result));
    brokers_->ServerData.setText(appServer_.call(QStringLiteral("SvrData")).toString());
    // SvrData is read before the guard is dismissed, so a failing read also closes both
    // connections.
    closeUnlessLoggedIn.dismiss();

    // The look-up connection, AfterConnect and the data sets come only after an accepted login,
    // and in this order.
    ConnectLookUp();
    AfterConnect();
    OpenDataSets();
    return true;
}

// Nothing of a refused session stays open: no connection, no server object.
bool TdmRadical::RefuseLogin(const QString& reason)
{
    CloseConnections();
    loginRefusal_ = reason;
    return false;
}

// The new server object knows nothing of the session: the login goes first.
void TdmRadical::LogInAgain(TSocketConnection& connection)
{
    const kv::DispatchPtr server = connection.appServer();
    std::vector<Variant> arguments{login_};
    const Variant answer = server->invoke(QStringLiteral("Connect"), arguments);
    const QString where = QStringLiteral("%1:%2").arg(connection.Address()).arg(connection.Port());
    // A refusal throws before appServer_ is replaced, so AfterReconnect and the log note run only
    // for an accepted login.
    if (answer.isEmptyOrNull() || answer.toInt() != 0)
        throw kv::AutomationError(
            QStringLiteral("The application server at %1 refused the login of user %2 in company %3 after the "
                           "connection was lost")
                .arg(where, brokers_ ? brokers_->UserID : QString(), brokers_ ? brokers_->Company : QString()));
    appServer_ = Variant(server);
    AfterReconnect();
    WriteAlertLog(ConnectionLogSource,
                  QStringLiteral("The connection to the application server was lost; continuing with %1").arg(where));
}

void TdmRadical::ConnectLookUp()
{
    // The look-up connection follows MIDAS's address and port. Its server object is created only
    // when first used, so merely connecting creates nothing.
    lookUpData_->UseServerOf(*midas_);
    lookUpData_->SetObjectBroker(nullptr);
    OpenConnection(*lookUpData_, QLatin1String(LookUpServerProgId), Creation::OnFirstUse);
}

void TdmRadical::OpenDataSets()
{
    // findChildren searches all descendants. Only data sets with a provider and a remote server
    // that are still closed are opened.
    for (TClientDataSet* dataSet : findChildren<TClientDataSet*>()) {
        if (!dataSet->ProviderName().isEmpty() && dataSet->RemoteServer() && !dataSet->Active())
            dataSet->Open();
    }
}

void TdmRadical::ConvertCodePage()
{
    // The flag is worked out again from the host on every call. ApplyCodePageConversion installs
    // handlers only while the flag is set.
    codePageConversion_ = brokers_ && brokers_->Host().conversionMode() != 0;
    for (TClientDataSet* dataSet : findChildren<TClientDataSet*>())
        ApplyCodePageConversion(*dataSet);
}

void TdmRadical::ApplyCodePageConversion(TClientDataSet& dataSet)
{
    if (codePageConversion_)
        textFormats_.InstallCodePageHandlers(dataSet);
}

bool TdmRadical::IsConnected() const
{
    return midas_->Connected();
}

void TdmRadical::CloseConnections()
{
    if (midas_->Connected())
        midas_->Close();
    if (lookUpData_->Connected())
        lookUpData_->Close();
    // Clearing appServer_ makes WhatIs return empty text and makes LoadServerToday do nothing
    // until the next login.
    appServer_ = Variant();
}

QString TdmRadical::WhatIs(const QString& name) const
{
    if (!appServer_.isDispatch())
        return {};
    return appServer_.call(QStringLiteral("Whatis"), {name}).toString();
}

void TdmRadical::LoadServerToday()
{
    // Without a server object serverToday_ keeps its value, which may be empty.
    if (!appServer_.isDispatch())
        return;
    try {
        serverToday_ = WhatIs(QStringLiteral("TODAY"));
    } catch (const std::exception&) {
        // The server may be older than the call; the local date is close enough.
        serverToday_ = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    }
}

QString TdmRadical::LangText(const QString& section, const QString& key, const QString& defaultText) const
{
    return brokers_ ? brokers_->Host().langText(section, key, defaultText) : defaultText;
}

void TdmRadical::MakeChangeCountersPositive(TClientDataSet& dataSet)
{
    // A data set with no FLAG field, or one that is closed or empty, is not touched.
    TField* flag = dataSet.FindField(QStringLiteral("FLAG"));
    if (!flag || !dataSet.Active() || dataSet.IsEmpty())
        return;
    WalkGuard guard(dataSet);
    // The walk goes from the last record back to the first and rewrites only negative counters,
    // with their absolute value: -3 becomes 3.
    for (dataSet.Last(); !dataSet.Bof(); dataSet.Prior()) {
        const int counter = kv::flagValue(flag->AsString());
        if (counter >= 0)
            continue;
        dataSet.Edit();
        kv::forceSetFieldText(*flag, QString::number(-counter));
        dataSet.Post();
    }
}

bool TdmRadical::ApplyDataSet(TClientDataSet& dataSet)
{
    try {
        // A pending insert or edit is posted before the walk, so that its own
        // counter is made positive too and never reaches the server negative.
        dataSet.CheckBrowseMode();
        MakeChangeCountersPositive(dataSet);
        // Nested data sets are posted and corrected one level deep, as NestedDataSets returns
        // them. The updates are applied only through the outer data set.
        for (TClientDataSet* nested : dataSet.NestedDataSets()) {
            nested->CheckBrowseMode();
            MakeChangeCountersPositive(*nested);
        }
        // Returns true only when ApplyUpdates reports zero errors; any error count above zero
        // gives false.
        return dataSet.ApplyUpdates(0) == 0;
    } catch (const kv::SilentAbort&) {
        // A SilentAbort passes on without being logged; any other exception is logged under
        // ApplyLogSource and then rethrown.
        throw;
    } catch (const std::exception& error) {
        WriteAlertLog(ApplyLogSource, QString::fromUtf8(error.what()), QStringLiteral("D"));
        throw;
    }
}

void TdmRadical::StampAuditFields(TClientDataSet& dataSet)
{
    const TDataSetState state = dataSet.State();
    // Records in any other state are not stamped. A record counts as new only in insert state.
    if (state != dsInsert && state != dsEdit)
        return;
    TField* flagField = dataSet.FindField(QStringLiteral("FLAG"));
    // With no FLAG column the counter is taken as 0. stampedFlag then decides from that value
    // whether anything is stamped.
    const int flag = flagField ? kv::flagValue(flagField->AsString()) : 0;
    const bool inserting = state == dsInsert;
    const std::optional<int> stamped = kv::stampedFlag(flag, inserting);
    if (!stamped)
        return;
    // The server's date is asked for once, on the first stamp, and reused by all later records.
    if (serverToday_.isEmpty())
        LoadServerToday();
    // Columns the data set lacks are skipped, so a table with only some of the audit columns is
    // stamped where it can be.
    auto write = [&dataSet](const char* column, const QString& text) {
        if (TField* field = dataSet.FindField(QLatin1String(column)))
            kv::forceSetFieldText(*field, text);
    };
    const QString userId = brokers_ ? brokers_->UserID : QString();
    if (inserting) {
        write("COMPANY", brokers_ ? brokers_->Company : QString());
        write("CREATOR", userId);
        write("CREATE_DATE", serverToday_);
        write("USR_GROUP", brokers_ ? brokers_->UserGroup : QString());
    } else {
        write("MODIFIER", userId);
        write("MODI_DATE", serverToday_);
    }
    // The FLAG field is written last, with the value stampedFlag returned.
    if (flagField)
        kv::forceSetFieldText(*flagField, QString::number(*stamped));
}
