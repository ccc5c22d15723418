// TdmKvQuery: the data module of the multi-page query screens. On top of
// TdmSingle (whose cdsMain holds the head records) it keeps the query
// application server "KvQueryS.Class1" as QueryServer, reached over its own
// connection MIDAS1, and the result data set cdsBody (provider "pvdQuery") the
// form fills after each query and shows through dsBody.
//
// On the loop-back address "127.0.0.1" the query server is created in this
// process and no socket is opened; any other address reaches it through the
// network daemon on the address and port of MIDAS. When MIDAS drops, the result
// is closed and MIDAS1 disconnected; when MIDAS goes on with another server,
// MIDAS1 and QueryServer follow it. Moving to another head record empties the
// result. SortBody sorts the result by a clicked title: ascending, descending,
// ascending again.
//
// It does not run queries: the form sends the request through QueryServer and
// then opens cdsBody (OpenBody). What it needs of the form comes through
// QueryFormHooks; a missing hook means sorting is off.
#pragma once

#include "framework/data/TdmSingle.h"
#include "platform/dataset/TSocketConnection.h"

#include <cstdint>
#include <future>
#include <vector>

class TdmKvQuery : public TdmSingle {
    Q_OBJECT

public:
    static constexpr const char* QueryServerProgId = "KvQueryS.Class1";

    struct QueryFormHooks {
        std::function<bool()> sortEnabled;   // the form allows sorting the result
    };

    explicit TdmKvQuery(QObject* owner = nullptr);
    ~TdmKvQuery() override;

    TSocketConnection* MIDAS1() const { return midas1_; }
    TwwClientDataSet* cdsBody() const { return cdsBody_; }
    TwwDataSource* dsBody() const { return dsBody_; }

    QueryFormHooks QueryForm;

    // The query server object; Empty until connected and after MIDAS drops.
    kv::Variant QueryServer;
    QString BodySortField;
    QString BodyDefaultOrder;

    bool AfterConnect() override;
    void AfterReconnect() override;
    // Both connections count: a query that met a lost daemon leaves the session
    // to be logged in again as a lost MIDAS does.
    bool IsConnected() const override;
    // The result opens after a query, never with the other data sets.
    void OpenDataSets() override;
    // Reads the rows of the last query into cdsBody (closed first).
    void OpenBody();
    // Opens cdsBody (closed first) from the packets of the last query, fetched
    // already (QueryFetch), holding `rows` rows; cdsBody keeps its own
    // connection. It loads them packet by packet, or joined when it is sorted
    // (a sorted data set orders itself again after every packet). The packets'
    // cells are freed on a thread of their own once cdsBody holds the rows (the
    // module waits for that thread before it goes).
    void OpenBodyFrom(std::vector<kv::Variant> packets, std::int64_t rows);

    void MIDASAfterDisconnect(TSocketConnection& connection);
    void cdsMainAfterScroll(TClientDataSet& dataSet) override;

    // Year-month masks in the module's date style and separator.
    QString YearMonthEditMask() const;
    QString YearFirstYearMonthEditMask() const;

    void SortBody(const QString& fieldName);

protected:
    // After a sort changed the number of result records: steps the head away and
    // back with notifications and controls suspended, leaving the head on the
    // record it was on and the result as it is. Failures are logged.
    void ResynchronizeHeadAndBody();

private:
    void LoadRemainingPackets();
    void sortBodyBy(TField& field);
    void ConnectQueryServer();

    TSocketConnection* midas1_;
    TwwClientDataSet* cdsBody_;
    TwwDataSource* dsBody_;
    bool resynchronizing_ = false;
    std::future<void> packetRelease_;   // the last opened packet being freed
};
