// TfrmVenQ31: the subcontract-supplier inquiry screen "委外供应商信息查询".
// Its head page tbsHead1 shows the current supplier's master record (TdmVenQ31's
// cdsMain) in read-only data-aware edits and the check box "允许分批交货", each
// labelled with its field's label; the page tbsBrowse lists every supplier in the
// grid gdHead (where Ctrl+F searches); the hidden memo Me holds five texts the
// queries use as labels. The form creates its data module when it is created,
// and as a query screen it offers the Query command only (command mask 4).
//
// It stands on the single-head form for now; the condition pages and the result
// page of the inquiry come with the query form it will derive from.
#pragma once

#include "framework/forms/TfrmSingle.h"

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class TdmVenQ31;

class TfrmVenQ31 : public TfrmSingle {
    Q_OBJECT

public:
    static constexpr const char* Version = "880806.00.01";

    explicit TfrmVenQ31(QWidget* owner = nullptr);
    ~TfrmVenQ31() override;

    void FormCreate() override;
    void ReadClientProfile() override;

    TdmVenQ31* VenQ31Module() const { return module_; }

private:
    void BuildHeadPage();
    QWidget* CreateFieldEdit(QWidget* page, const QString& fieldName, const QString& hint = {});
    QLabel* CreateFieldLabel(QWidget* page, const QString& fieldName, QWidget* buddy);
    void AddLabelledField(QGridLayout* grid, int row, int column, const QString& fieldName, const QString& hint = {},
                          int span = 1);
    void BuildMemo();

    TdmVenQ31* module_ = nullptr;
    QPlainTextEdit* me_ = nullptr;
};
