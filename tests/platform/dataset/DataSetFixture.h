// A client data set "cdsMain" on provider "pvdMain" of an in-memory server
// holding the five suppliers of supplierTable().
#pragma once

#include "ProviderDouble.h"
#include "platform/dataset/TClientDataSet.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

namespace kv::test {

using kvtest::errorOf;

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

    std::shared_ptr<ProviderDouble> server = std::make_shared<ProviderDouble>();
    ServerLink link{server};
    TClientDataSet dataSet;
};

} // namespace kv::test
