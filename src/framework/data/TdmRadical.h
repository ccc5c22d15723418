// TdmRadical: the root data module. It owns the module's connections to the
// application server: MIDAS (the module's own server object), scLookUpData (the
// lookup-window server) and the object broker SOB. ConnectServer opens MIDAS with
// the first server of the client profile, logs the session in, loads the server
// settings into the broker, opens the lookup connection and the data sets. The
// module keeps the server object, the server's date and the date settings the
// form copies in, and it owns the field text handlers every data module binds.
//
// It also applies a data set's changes (ApplyDataSet: the change counters made
// positive, then one apply that allows no error) and stamps the audit columns of
// a record (StampAuditFields).
//
// The address "127.0.0.1" creates the server objects in this process; any other
// address goes through the network daemon, with the client token and TLS of the
// profile's section [Daemon]. Further servers of the profile stand in for the
// first: a call that finds its daemon gone raises, and the next call goes to the
// next server, where the module logs the session in again (written to the alert
// log) before the call goes through. Connection failures raise from
// ConnectServer unchanged: the form reports them. A refused login is no error:
// ConnectServer answers false and LoginRefusal holds the reason. The form
// assigns the broker before connecting; connecting without one raises.
#pragma once

#include "framework/data/FieldTextFormats.h"
#include "platform/automation/RemoteDispatch.h"
#include "platform/automation/Variant.h"

#include <QObject>
#include <QString>

class TBrokers;
class TClientDataSet;
class TSimpleObjectBroker;
class TSocketConnection;

class TdmRadical : public QObject {
    Q_OBJECT

public:
    static constexpr const char* MainServerProgId = "VOVEZ01O.Class1";
    static constexpr const char* LookUpServerProgId = "F2WindowS.Class1";
    static constexpr int DefaultServerPort = 211;

    explicit TdmRadical(QObject* owner = nullptr);
    ~TdmRadical() override;

    TBrokers* Brokers() const { return brokers_; }
    void SetBrokers(TBrokers* brokers);

    // The application-server object after connecting; Empty before.
    const kv::Variant& AppServer() const { return appServer_; }
    QString ServerToday() const { return serverToday_; }
    void SetServerToday(const QString& today) { serverToday_ = today; }
    int DateFormatKind() const { return dateFormatKind_; }
    void SetDateFormatKind(int kind);
    QString DateSeparator() const { return dateSeparator_; }
    void SetDateSeparator(const QString& separator);
    bool ConnectFlag() const { return connectFlag_; }

    TSimpleObjectBroker* SOB() const { return sob_; }
    TSocketConnection* MIDAS() const { return midas_; }
    TSocketConnection* scLookUpData() const { return lookUpData_; }
    // The field handlers of dates, times, percents and codes, with this module's date settings.
    kv::FieldTextFormats& TextFormats() { return textFormats_; }

    // Opens MIDAS and logs in; true when the server accepted the login. A login
    // the server refuses (or answers with nothing) closes the connections again,
    // loads no server settings and opens no data set; LoginRefusal says why.
    virtual bool ConnectServer();
    // Why the last ConnectServer answered false, for the user; empty otherwise.
    QString LoginRefusal() const { return loginRefusal_; }
    // Opens scLookUpData on the address and port of MIDAS.
    virtual void ConnectLookUp();
    // Runs after the login, before OpenDataSets; true when the module is ready.
    virtual bool AfterConnect() { return true; }
    // Runs after MIDAS went on with another server and the session was logged in there.
    virtual void AfterReconnect() {}
    // Opens every client data set of the module bound to a provider and not yet open.
    virtual void OpenDataSets();
    // True while the main connection to the application server is open.
    virtual bool IsConnected() const;
    // Closes the main connection, then the lookup connection.
    virtual void CloseConnections();
    // The server object's answer to Whatis(name), as text.
    QString WhatIs(const QString& name) const;
    void LoadServerToday();

    // When the form converts between the database's and the UI's script: every
    // client data set of the module shows its text fields and labels in the UI's
    // script and stores typed text in the database's (DOGetText, DOSetText). The
    // form calls it once at its start; data sets opened later call
    // ApplyCodePageConversion after each opening.
    void ConvertCodePage();
    // The conversion of ConvertCodePage for one data set, when it is on.
    void ApplyCodePageConversion(TClientDataSet& dataSet);

    // Makes the data set's negative change counters positive, posts a pending
    // edit and applies every change allowing no error; true when none failed.
    // An exception is logged and raised again.
    virtual bool ApplyDataSet(TClientDataSet& dataSet);
    // Stamps the audit columns of the current record (see AuditFields.h):
    // creation columns while inserting, change columns while editing.
    void StampAuditFields(TClientDataSet& dataSet);

protected:
    void SetAppServer(const kv::Variant& server) { appServer_ = server; }
    // The text of `key` in the language files of this module's classes, or the default.
    QString LangText(const QString& section, const QString& key, const QString& defaultText) const;

private:
    struct ServerAddress {
        QString address;
        QStringList fallbacks;
        int port = DefaultServerPort;
        kv::RemoteOptions options;
    };
    static ServerAddress ReadServerAddress();
    void LogInAgain(TSocketConnection& connection);
    // In process the object is made now, or when first used (a server object the
    // form may never call does not open its database connection at the start).
    enum class Creation { Now, OnFirstUse };
    static void OpenConnection(TSocketConnection& connection, const QString& localProgId,
                               Creation creation = Creation::Now);
    static void MakeChangeCountersPositive(TClientDataSet& dataSet);
    bool RefuseLogin(const QString& reason);
    void updateDateSettings();

    TBrokers* brokers_ = nullptr;
    TSimpleObjectBroker* sob_;
    TSocketConnection* midas_;
    TSocketConnection* lookUpData_;
    kv::FieldTextFormats textFormats_;
    kv::Variant appServer_;
    kv::Variant login_;
    QString loginRefusal_;
    QString serverToday_;
    int dateFormatKind_ = 1;
    QString dateSeparator_;
    bool connectFlag_ = true;
    bool codePageConversion_ = false;
};
