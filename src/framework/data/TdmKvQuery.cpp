#include "framework/data/TdmKvQuery.h"

#include "environment/AlertLog.h"
#include "framework/data/ColumnSortCycle.h"
#include "framework/data/FetchedPacketServer.h"
#include "framework/data/TBrokers.h"
#include "framework/data/YearMonthMask.h"
#include "platform/automation/ClassFactory.h"
#include "platform/dataset/ControlsDisabledGuard.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <system_error>

using kv::Variant;

namespace {

const QString ResyncFailurePrefix = QStringLiteral("DoubleCD-1025:");

// Suspends the data-change notifications of a data source and the controls of
// its data set for the life of the guard.
class QuietDataSource {
public:
    explicit QuietDataSource(TDataSource& source) : source_(source), wasEnabled_(source.Enabled())
    {
        source_.SetEnabled(false);
        if (TClientDataSet* dataSet = source_.DataSet())
            dataSet->DisableControls();
    }
    ~QuietDataSource()
    {
        if (TClientDataSet* dataSet = source_.DataSet())
            dataSet->EnableControls();
        source_.SetEnabled(wasEnabled_);
    }
    QuietDataSource(const QuietDataSource&) = delete;
    QuietDataSource& operator=(const QuietDataSource&) = delete;

private:
    TDataSource& source_;
    bool wasEnabled_;
};

} // namespace

TdmKvQuery::TdmKvQuery(QObject* owner)
    : TdmSingle(owner), midas1_(new TSocketConnection(this)), cdsBody_(new TwwClientDataSet(this)),
      dsBody_(new TwwDataSource(this))
{
    midas1_->setObjectName(QStringLiteral("MIDAS1"));
    midas1_->SetServerName(QLatin1String(QueryServerProgId));
    cdsBody_->setObjectName(QStringLiteral("cdsBody"));
    cdsBody_->SetProviderName(QStringLiteral("pvdQuery"));
    cdsBody_->SetRemoteServer(midas1_);
    cdsBody_->SetFetchOnDemand(false);
    dsBody_->setObjectName(QStringLiteral("dsBody"));
    dsBody_->SetDataSet(cdsBody_);
    MIDAS()->AfterDisconnect = [this](TSocketConnection& connection) { MIDASAfterDisconnect(connection); };
}

TdmKvQuery::~TdmKvQuery()
{
    // The base module disconnects MIDAS after this level is gone.
    MIDAS()->AfterDisconnect = nullptr;
    try {
        cdsBody_->Close();
    } catch (const std::exception&) {
        // A server that is gone has no cursor left to drop.
    }
    if (midas1_->Connected())
        midas1_->Close();
}

// ---- connecting --------------------------------------------------------------------

bool TdmKvQuery::AfterConnect()
{
    const bool connected = TdmSingle::AfterConnect();
    if (connected)
        ConnectQueryServer();
    return connected;
}

void TdmKvQuery::AfterReconnect()
{
    TdmSingle::AfterReconnect();
    ConnectQueryServer();
}

bool TdmKvQuery::IsConnected() const
{
    return TdmSingle::IsConnected() && midas1_->Connected();
}

void TdmKvQuery::ConnectQueryServer()
{
    if (MIDAS()->Address() == QLatin1String(TSocketConnection::LocalAddress)) {
        // Made on the first query: a form opened only to look does not open its connection.
        const kv::DispatchPtr server = kv::CreateOleObjectOnFirstUse(QLatin1String(QueryServerProgId));
        midas1_->SetAppServer(server);
        QueryServer = Variant(server);
        return;
    }
    cdsBody_->SetRemoteServer(midas1_);
    midas1_->UseServerOf(*MIDAS());
    midas1_->SetObjectBroker(nullptr);
    midas1_->SetServerName(QLatin1String(QueryServerProgId));
    midas1_->Open();
    QueryServer = midas1_->AppServer();
}

void TdmKvQuery::OpenDataSets()
{
    for (TClientDataSet* dataSet : findChildren<TClientDataSet*>()) {
        if (dataSet != cdsBody_ && !dataSet->ProviderName().isEmpty() && dataSet->RemoteServer() && !dataSet->Active())
            dataSet->Open();
    }
}

void TdmKvQuery::OpenBody()
{
    cdsBody_->Close();
    cdsBody_->Open();
    ApplyCodePageConversion(*cdsBody_);
}

void TdmKvQuery::OpenBodyFrom(std::vector<Variant> packets, std::int64_t rows)
{
    const bool sorted = !cdsBody_->IndexFieldNames().isEmpty() || !cdsBody_->IndexName().isEmpty();
    std::vector<Variant> kept;
    {
        FetchedPacketServer fetched(std::move(packets), rows,
                                    sorted ? FetchedPacketServer::HandOut::Joined
                                           : FetchedPacketServer::HandOut::PacketByPacket);
        // The data set only reads the packets, so these shares keep their cells
        // alive when the data set lets go of its own; a result of a million rows
        // is then freed while the user's thread dresses and shows it.
        kept = fetched.packets();
        TCustomRemoteServer* own = cdsBody_->RemoteServer();
        const auto restore = qScopeGuard([this, own] { cdsBody_->SetRemoteServer(own); });
        cdsBody_->SetRemoteServer(&fetched);
        OpenBody();
        LoadRemainingPackets();
    }
    try {
        packetRelease_ = std::async(std::launch::async, [cells = std::move(kept)]() mutable { cells.clear(); });
    } catch (const std::system_error&) {
        // No thread to spare: the cells were freed here, with the task that held them.
    }
}

// The grid heard of the opening with the first packet; the rest of the rows
// reach it as one change. A load that fails leaves cdsBody closed, as a failed
// opening does.
void TdmKvQuery::LoadRemainingPackets()
{
    if (cdsBody_->AllRecordsFetched())
        return;
    auto closeOnFailure = qScopeGuard([this] { cdsBody_->Close(); });
    {
        const kv::ControlsDisabledGuard quiet(*cdsBody_);
        while (!cdsBody_->AllRecordsFetched())
            cdsBody_->GetNextPacket();
    }
    closeOnFailure.dismiss();
}

void TdmKvQuery::MIDASAfterDisconnect(TSocketConnection&)
{
    try {
        cdsBody_->Close();
    } catch (const std::exception&) {
        // The result goes whether or not its cursor could be dropped.
    }
    if (midas1_->Connected())
        midas1_->Close();
    QueryServer = Variant();
}

// ---- the result follows the head ---------------------------------------------------

void TdmKvQuery::cdsMainAfterScroll(TClientDataSet& dataSet)
{
    TdmSingle::cdsMainAfterScroll(dataSet);
    // The result belongs to the head record it was queried for.
    if (!resynchronizing_ && cdsBody_->Active())
        cdsBody_->EmptyDataSet();
}

// ---- masks -------------------------------------------------------------------------

QString TdmKvQuery::YearMonthEditMask() const
{
    return kv::yearMonthEditMask(DateFormatKind(), DateSeparator());
}

QString TdmKvQuery::YearFirstYearMonthEditMask() const
{
    return kv::yearFirstYearMonthEditMask(DateFormatKind(), DateSeparator());
}

// ---- sorting the result ------------------------------------------------------------

void TdmKvQuery::SortBody(const QString& fieldName)
{
    if (!QueryForm.sortEnabled || !QueryForm.sortEnabled() || !cdsBody_->Active())
        return;
    const int countBefore = cdsBody_->RecordCount();
    if (fieldName.isEmpty()) {
        if (!BodySortField.isEmpty()) {
            BodySortField.clear();
            cdsBody_->SetIndexFieldNames(BodyDefaultOrder);
        }
    } else if (TField* field = cdsBody_->FindField(fieldName); field && kv::isSortableField(*field)) {
        if (FormMode() == 0)
            sortBodyBy(*field);
    }
    if (cdsBody_->RecordCount() != countBefore)
        ResynchronizeHeadAndBody();
}

void TdmKvQuery::sortBodyBy(TField& field)
{
    const QString name = field.FieldName();
    if (BodySortField.compare(name, Qt::CaseInsensitive) != 0) {
        BodySortField = name;
        kv::sortAscending(*cdsBody_, name);
        return;
    }
    kv::toggleSortDirection(*cdsBody_, name);
}

void TdmKvQuery::ResynchronizeHeadAndBody()
{
    try {
        QuietDataSource quietHead(*dsMain());
        QuietDataSource quietBody(*dsBody_);
        // Stepping the head away and back re-links the result; the result itself
        // is what is being re-synchronised, so it must not be emptied meanwhile.
        const QScopedValueRollback keepResult(resynchronizing_, true);
        TClientDataSet& head = *cdsMain();
        const TBookmark position = head.GetBookmark();
        head.Next();
        head.Prior();
        // On the last record Next stays where it is and Prior leaves it: the
        // result belongs to the record the head was on, so the head goes back.
        if (head.BookmarkValid(position))
            head.GotoBookmark(position);
    } catch (const std::exception& error) {
        const QString program = Brokers() ? Brokers()->ProgramID : QString();
        WriteAlertLog(program, ResyncFailurePrefix + QString::fromUtf8(error.what()), QStringLiteral("D"));
    }
}
