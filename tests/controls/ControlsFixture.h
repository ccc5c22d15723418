// A local client data set "cdsMain" of three suppliers (with an amount each) behind the data source
// "dsMain", in a shown window that the controls under test live in, and a
// scripted dialog service that records the error boxes the controls show.
#pragma once

#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/BoxTexts.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace kv::test {

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataSet.setObjectName(QStringLiteral("cdsMain"));
        source.setObjectName(QStringLiteral("dsMain"));
        dataSet.FieldDefs().Add(QStringLiteral("MA001"), FieldType::String, 10);
        dataSet.FieldDefs().Add(QStringLiteral("MA002"), FieldType::String, 10);
        dataSet.FieldDefs().Add(QStringLiteral("MA031"), FieldType::String, 1);
        dataSet.FieldDefs().Add(QStringLiteral("MA045"), FieldType::String, 1);
        dataSet.FieldDefs().Add(QStringLiteral("MA022"), FieldType::String, 8);
        dataSet.FieldDefs().Add(QStringLiteral("NOTE"), FieldType::Memo);
        dataSet.FieldDefs().Add(QStringLiteral("AMOUNT"), FieldType::Float);
        dataSet.CreateDataSet();
        addRecord({"S01", "东方", "A", "Y", "20260105", "第一行\n第二行", "1234.5"});
        addRecord({"S02", "南山", "B", "N", "", "", "-12.5"});
        addRecord({"S03", "西湖", "Z", "?", "20261231", "", "12345678901"});
        dataSet.First();
        source.SetDataSet(&dataSet);
        window.resize(400, 300);
    }

    void addRecord(const std::vector<const char*>& values)
    {
        dataSet.Append();
        for (int column = 0; column < int(values.size()); ++column)
            dataSet.Fields()[column]->SetAsString(QString::fromUtf8(values[std::size_t(column)]));
        dataSet.Post();
    }

    TField* field(const char* name) { return dataSet.FieldByName(QString::fromLatin1(name)); }

    // The texts of the error boxes shown so far.
    QStringList errors() const { return kvtest::boxTexts(dialogs); }

    TClientDataSet dataSet;
    TDataSource source;
    QWidget window;
    ScriptedDialogService dialogs;
    ScopedDialogService scopedDialogs{dialogs};
};

} // namespace kv::test
