// A client data set "cdsMain" on provider "pvdMain" of an in-memory server
// holding the five suppliers of supplierTable().
#pragma once

#include "ProviderDouble.h"
#include "platform/dataset/TClientDataSet.h"

#include <gtest/gtest.h>

namespace kv::test {

class DataSetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        server->addProvider(QStringLiteral("pvdMain"), supplierTable());
        dataSet.setObjectName(QStringLiteral("cdsMain"));
        dataSet.SetRemoteServer(&link);
        dataSet.SetProviderName(QStringLiteral("pvdMain"));
    }

    // The CODE of every record in the data set's order, leaving the cursor at the end.
    QStringList codes()
    {
        QStringList result;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            result.append(dataSet.FieldByName(QStringLiteral("CODE"))->AsString());
        return result;
    }

    QString code() { return dataSet.FieldByName(QStringLiteral("CODE"))->AsString(); }

    // Runs `action` and returns the message of the exception it raised, or "".
    template <typename Action>
    static QString errorOf(Action action)
    {
        try {
            action();
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }

    std::shared_ptr<ProviderDouble> server = std::make_shared<ProviderDouble>();
    ServerLink link{server};
    TClientDataSet dataSet;
};

} // namespace kv::test
