#include "framework/data/TdmRadical.h"

#include <QDate>

TdmRadical::TdmRadical(QObject* owner)
    : QObject(owner)
{
}

TdmRadical::~TdmRadical() = default;

bool TdmRadical::ConnectServer()
{
    return false;
}

bool TdmRadical::IsConnected() const
{
    return appServer_.isDispatch();
}

void TdmRadical::CloseConnections()
{
    appServer_ = kv::Variant();
}

QString TdmRadical::WhatIs(const QString& name) const
{
    if (!appServer_.isDispatch())
        return {};
    return appServer_.call(QStringLiteral("Whatis"), {name}).toString();
}

void TdmRadical::LoadServerToday()
{
    if (!appServer_.isDispatch())
        return;
    try {
        serverToday_ = WhatIs(QStringLiteral("TODAY"));
    } catch (const std::exception&) {
        // The server may be older than the call; the local date is close enough.
        serverToday_ = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    }
}
