// What the search suites share: a grid over a small supplier data set, and a dialog
// service that plays the user inside the modal search form.
#pragma once

#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QDialog>
#include <QTableView>
#include <functional>

// Suppliers: CODE, NAME (the searched texts), SHORT (hidden). The names hold the
// edge cases: different case inside a word, trailing and leading blanks.
struct SupplierGrid {
    static constexpr const char* Names[] = {"XABCY", "ABC  ", "  abc", "Abc", "华东精密", "abc"};

    SupplierGrid()
    {
        dataSet.setObjectName(QStringLiteral("cdsMain"));
        dataSet.FieldDefs().Add(QStringLiteral("CODE"), kv::FieldType::String, 10);
        dataSet.FieldDefs().Add(QStringLiteral("NAME"), kv::FieldType::String, 20);
        dataSet.FieldDefs().Add(QStringLiteral("SHORT"), kv::FieldType::String, 10);
        dataSet.CreateDataSet();
        dataSet.FieldByName(QStringLiteral("CODE"))->SetDisplayLabel(QStringLiteral("编号"));
        dataSet.FieldByName(QStringLiteral("NAME"))->SetDisplayLabel(QStringLiteral("Name"));
        dataSet.FieldByName(QStringLiteral("SHORT"))->SetVisible(false);
        int number = 0;
        for (const char* name : Names) {
            dataSet.Append();
            dataSet.FieldByName(QStringLiteral("CODE"))->SetAsString(QStringLiteral("A%1").arg(++number, 2, 10, QLatin1Char('0')));
            dataSet.FieldByName(QStringLiteral("NAME"))->SetAsString(QString::fromUtf8(name));
            dataSet.Post();
        }
        dataSet.First();
        source.SetDataSet(&dataSet);
        grid.setObjectName(QStringLiteral("gdHead"));
        grid.setModel(&model);
    }

    TClientDataSet dataSet;
    TDataSource source;
    kv::DataSetTableModel model{&source};
    QTableView grid;
};

// Records messages like the scripted service and, for a modal form, runs `user`
// on it instead of showing it; the form's result is what the user left it with.
class PlayingDialogService : public kv::ScriptedDialogService {
public:
    std::function<void(QDialog&)> user;

    int execModal(QDialog& dialog) override
    {
        kv::ScriptedDialogService::execModal(dialog);
        dialog.setResult(QDialog::Rejected);
        if (user)
            user(dialog);
        return dialog.result();
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const kv::MessageRequest& request : messages())
            texts.append(kv::dialogTypeName(request.type) + QLatin1Char(' ') + request.caption + QLatin1String(" :: ") + request.text);
        return texts;
    }
};
