// TdmRadical: the root data module. It owns the module's connections to the
// application server and keeps the server's answers the forms need: the server
// object, its date, and the date settings the form copies in.
//
// This level knows only what the form root relies on: whether the module is
// connected, the server object to ask, and closing the connections. Connecting
// (the socket connections, the login, opening the data sets) is added by the data
// layer over this interface.
#pragma once

#include "platform/automation/Variant.h"

#include <QObject>
#include <QString>

class TBrokers;

class TdmRadical : public QObject {
    Q_OBJECT

public:
    explicit TdmRadical(QObject* owner = nullptr);
    ~TdmRadical() override;

    TBrokers* Brokers() const { return brokers_; }
    void SetBrokers(TBrokers* brokers) { brokers_ = brokers; }

    // The application-server object after connecting; Empty before.
    const kv::Variant& AppServer() const { return appServer_; }
    QString ServerToday() const { return serverToday_; }
    int DateFormatKind() const { return dateFormatKind_; }
    void SetDateFormatKind(int kind) { dateFormatKind_ = kind; }
    QString DateSeparator() const { return dateSeparator_; }
    void SetDateSeparator(const QString& separator) { dateSeparator_ = separator; }
    bool ConnectFlag() const { return connectFlag_; }

    virtual bool ConnectServer();
    virtual void AfterConnect() {}
    virtual void OpenDataSets() {}
    // True while the main connection to the application server is open.
    virtual bool IsConnected() const;
    // Closes the main connection, then the lookup connection.
    virtual void CloseConnections();
    // The server object's answer to Whatis(name), as text.
    QString WhatIs(const QString& name) const;
    void LoadServerToday();

protected:
    void SetAppServer(const kv::Variant& server) { appServer_ = server; }

private:
    TBrokers* brokers_ = nullptr;
    kv::Variant appServer_;
    QString serverToday_;
    int dateFormatKind_ = 1;
    QString dateSeparator_;
    bool connectFlag_ = true;
};
