// TdmBase: the data module of every browse-and-maintain screen. It owns the
// screen's main data set cdsMain (provider "pvdMain") and the colour data set
// cdsMainColor ("pvdColor"), opens both after the login, stamps the audit
// columns of every record the user creates or changes, and shows and accepts
// numbers by the company's decimals: fixed decimals, the rate decimals of
// "sys068", and the decimals of the currency a record names, asked once per
// currency through the counter service ("SimpleSql"). It keeps the program's
// table, key and select lists from the server settings and checks base-data
// rights.
//
// What it needs of its form (the form's mode, the record check before posting,
// the search dialog's and the form's scroll hooks) comes through FormHooks, set
// by the form; without them the module behaves as a form in browse mode that
// accepts every record. Lists of fields are texts as the descendants write them:
//   FixedDecimalFields  "2=cdsMain:MA010,MA011;cdsBody:TD008"
//   CurrencyFields      "MA021||cdtMoney=cdsMain:MA010" (or "SYS003||...")
//   RateFields          one field name a line
#pragma once

#include "framework/data/CurrencySetting.h"
#include "framework/data/NameValueList.h"
#include "framework/data/NumberDisplaySettings.h"
#include "framework/data/TdmRadical.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

class TdmBase : public TdmRadical {
    Q_OBJECT

public:
    struct FormHooks {
        std::function<int()> mode;                                  // 0 browse, 1 editing, 2 adding
        std::function<bool(TClientDataSet&)> validateRecord;        // false refuses the post silently
        std::function<void(TClientDataSet&, TDataSource&)> searchScroll;
        std::function<void(TClientDataSet&)> afterScroll;
    };

    explicit TdmBase(QObject* owner = nullptr);
    ~TdmBase() override;

    TwwClientDataSet* cdsMain() const { return cdsMain_; }
    TwwDataSource* dsMain() const { return dsMain_; }
    TwwClientDataSet* cdsMainColor() const { return cdsMainColor_; }
    TwwDataSource* dsMainColor() const { return dsMainColor_; }

    FormHooks Form;

    // Server settings of the program.
    QString MainTable;
    QString KeyFields() const { return keyFields_; }
    // Kept only when it differs from the current value, case ignored.
    virtual void SetKeyFields(const QString& keyFields);
    QString MainSelectList;
    QString DetailSelectList;
    QString DetailJoins;
    // All records of cdsMain's result as the server counts them.
    qint64 RecordCount = 0;

    // "FIELD=digits.decimals" of the numeric columns (LoadNumberPrecision).
    kv::NameValueList NumberPrecision;
    QStringList FixedDecimalFields;
    QStringList CurrencyFields;
    QStringList RateFields;
    bool MoneyFieldAutoZero = true;
    bool MoneyFieldThousand = true;
    bool QuantityFieldAutoZero = true;
    bool QuantityFieldThousand = true;
    bool ScrollHookEnabled = true;
    // The four switches above as one value.
    kv::NumberDisplaySettings NumberSettings() const;
    void SetNumberSettings(const kv::NumberDisplaySettings& settings);

    bool AfterConnect() override;

    // What the browse form asks of its data module around a change of cdsMain.
    // Nothing to prepare at this level.
    virtual void PrepareForChange() {}
    // True when cdsMain is open and may be changed.
    virtual bool AllowsChanges() const;
    // Field management: the audit columns of cdsMain shown and read-only (on) or hidden.
    bool FieldManagement() const { return fieldManagement_; }
    void SetFieldManagement(bool on);
    // The start step once the form has read the user's rights; nothing at this level.
    virtual void StartUp() {}
    // The last step of the form's control set-up; nothing at this level.
    virtual void FinishSetup() {}

    // Null fields get "" (strings) or "0" (small integer, integer, float);
    // validation handlers stay detached during the fill.
    void FillNullFields(TClientDataSet& dataSet);
    // Visible and read-only together, for every audit column of the data set.
    void ShowAuditFields(TClientDataSet& dataSet, bool on);
    // Labels and the date-time display of the audit columns.
    void InstallAuditFields(TClientDataSet& dataSet);

    // Decimals of entry `n` of FixedDecimalFields become `decimals` (the entry is
    // added when missing); its fields get their formats again.
    void SetFixedDecimals(int n, int decimals);
    // Display and entry handlers and the edit format for the numeric fields the
    // entry names ("cdsMain:A,B;cdsBody:C").
    void InstallNumberFormats(const QString& entry, int decimals, bool money);
    // Decimals of a field by the lists above; -1 when unknown. The currency of a
    // currency field is read from `dataSet`, else from the data set the entry names.
    int DecimalsOf(const QString& fieldName, TClientDataSet* dataSet = nullptr);
    int CurrencyDecimals(const QString& currencyCode, TCurrencyDigitType kind);

    void LoadNumberPrecision(const QString& table);
    // The user's number switches from the server (run after the login); a
    // failure keeps the switches as they are.
    void LoadUserNumberSettings();
    // False when the server limits the user to fewer records of the data set than
    // it holds; `denied` is then "ALL" or up to four keys joined by ";" (";..." after).
    // Also false, with `denied` empty, when the server cannot be asked or its
    // answer cannot be read; that failure is logged under the program id.
    bool CheckBaseDataRights(TClientDataSet& dataSet, const QString& prefix, QString& denied);

    // Event handlers of cdsMain.
    virtual void cdsMainBeforeOpen(TClientDataSet& dataSet);
    virtual void cdsMainAfterOpen(TClientDataSet& dataSet);
    virtual void cdsMainNewRecord(TClientDataSet& dataSet);
    virtual void cdsMainAfterEdit(TClientDataSet& dataSet);
    virtual void cdsMainBeforePost(TClientDataSet& dataSet);
    virtual void cdsMainBeforeScroll(TClientDataSet& dataSet);
    virtual void cdsMainAfterScroll(TClientDataSet& dataSet);

    // Number handlers the formats bind.
    void NumberFieldSetText(TField& sender, const QString& text);
    void MoneyFieldGetText(TField& sender, QString& text, bool displayText);
    void QuantityFieldGetText(TField& sender, QString& text, bool displayText);

protected:
    // Default values of a new record; nothing at this level.
    virtual void SetDefaultValues(TClientDataSet& dataSet);

private:
    struct FieldGroup {
        QString dataSetName;
        QString fields;
    };
    static QList<FieldGroup> groupsOf(const QString& entry);
    TClientDataSet* dataSetNamed(const QString& name) const;
    int RateDecimals();
    std::optional<int> FixedDecimalsOf(const QString& fieldName) const;
    std::optional<int> CurrencyFieldDecimals(const QString& fieldName, TClientDataSet* dataSet);
    void NumberFieldGetText(TField& sender, QString& text, bool displayText, bool money);
    QString keyTextOf(TClientDataSet& dataSet, const QString& keyColumns, const QString& table) const;
    bool walkDeniedKeys(TClientDataSet& dataSet, const QString& keyColumns, const kv::Variant& allowed,
                        QString& denied);

    TwwClientDataSet* cdsMain_;
    TwwDataSource* dsMain_;
    TwwClientDataSet* cdsMainColor_;
    TwwDataSource* dsMainColor_;
    QString keyFields_;
    bool fieldManagement_ = false;
    QHash<int, int> fixedOverrides_;
    QHash<QString, TCurrencySetting> currencies_;
    std::optional<int> rateDecimals_;
};
