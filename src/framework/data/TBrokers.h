// TBrokers: the per-form broker over the shell's work-centre manager object and
// the three services reached through it (validator, lookup window, counter). It
// keeps the session's identity, the program's information, the system parameters
// and the server settings, and shows every coded message of the module.
//
// Every wrapper of a remote call first checks that its service object is present
// (an automation object); when it is not, the wrapper returns its empty value
// (empty text, Empty, false, -1 for ExecWork) and shows nothing. Failures of the
// remote calls themselves propagate as exceptions, except where a wrapper says
// otherwise (the validator calls answer false, QueryMaxSeq "unKnow").
//
// What the broker needs of its form (caption, window handle, code pages,
// conversion, rights, the after-message hook) comes through kv::BrokersHost; the
// owner is used when it implements that interface. Message boxes go through
// kv::DialogService. The broker does not connect to the application server: the
// data module does that and fills ServerData.
#pragma once

#include "framework/data/BrokersHost.h"
#include "framework/data/LookUpRequest.h"
#include "framework/data/NameValueList.h"
#include "platform/automation/Variant.h"
#include "platform/ui/DialogService.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

class TBrokers : public QObject {
    Q_OBJECT

public:
    // ServiceMask bits: which services AttachServices fetches from the manager.
    static constexpr int ValidatorService = 2;
    static constexpr int LookUpWindowService = 4;
    static constexpr int CounterService = 8;

    // Reads one field of the current record as text (QueryMaxSeq's data set).
    using FieldTextReader = std::function<QString(const QString& fieldName)>;

    explicit TBrokers(QObject* owner = nullptr);
    ~TBrokers() override;

    // The form's side of the broker; the owner when it is one, else the defaults.
    kv::BrokersHost& Host() const;
    void SetHost(kv::BrokersHost* host) { host_ = host; }

    // Identity of the session (the form fills them before AttachServices).
    QString ProgramID;
    QString UserID;
    QString UserGroup;
    QString Company;
    QString DBName;
    // Program information (LoadProgramInfo).
    QString ProgramName;
    QString ReportText;
    bool ProgramFlagY = false;
    quint8 ProgramKind = 0;   // "W" 1, "E" 2, "Z" 3, else 0
    // Elements 2 to 6 of the program information; empty for any other element.
    QString ProgramAttribute(int element) const;

    kv::NameValueList SysInfo;
    kv::NameValueList ServerData;
    int ServiceMask = 15;   // bit 1 is carried but fetches nothing

    kv::Variant Manager;
    void SetManager(const kv::Variant& manager) { Manager = manager; }
    kv::Variant LookUpWindow;
    kv::Variant Validator;
    kv::Variant Counter;

    bool AttachServices();
    void LoadProgramInfo();
    bool LoadSysInfo();
    QString GetSysInfo(const QString& key) const;
    void SetSysInfo(const QString& key, const QString& value);

    QString GetMessageText(const QString& kind, const QString& code);
    // Shows message `code` of `kind` (see the kinds in TBrokers.cpp) with its
    // placeholders filled from `args`, and returns the button pressed. Raises
    // kv::SilentAbort when a "W" message is not answered OK and abortOnCancel is set.
    kv::DialogButton ShowMessageByCode(const QString& kind, const QString& code,
                                       kv::DialogButton defaultButton = kv::DialogButton::OK,
                                       bool abortOnCancel = false, const QVariantList& args = {});
    // The default button by its index in the list Yes, No, OK, Cancel, Abort, Retry,
    // Ignore, All, NoToAll, YesToAll, Help; None for any other index.
    static kv::DialogButton MessageButtonAt(int index);
    // The caption of a message box's button in the interface language (empty in
    // English: the button's own name); InstallButtonCaptions makes them every
    // box's default, also for boxes shown without a message code.
    QString ButtonCaption(kv::DialogButton button) const;
    void InstallButtonCaptions() const;

    kv::Variant CallCounter(const QString& name, const kv::Variant& params);
    bool CheckValue(const QString& table, const QString& key, kv::Variant& result, const kv::Variant& params);
    bool QueryData(const QString& table, const QString& key, kv::Variant& result, const kv::Variant& params);
    // `fieldList` names fields each ended by a comma ("MA001,MA002,"); text after
    // the last comma is ignored. seq becomes "unKnow" when no number is obtained.
    void QueryMaxSeq(const FieldTextReader& dataSet, const QString& name, kv::Variant& seq,
                     const kv::Variant& arg, const QString& fieldList);
    int ExecWork(const QString& workID, const kv::Variant& params, bool showError, kv::Variant& result,
                 const kv::Variant& options = {});
    kv::Variant LookUp(const kv::LookUpRequest& request);
    QString ShowInputDay(const kv::Variant& flag, const QString& text);
    QString GetPhrase(const QString& text);
    // Empty arguments fall back to UserID, Company and the form's window handle.
    kv::Variant ShowCharacters(const QString& user, const QString& company, const QString& window,
                               const kv::Variant& fourth, const kv::Variant& fifth);
    // The service may rewrite `expression`; the answer is the value it returns.
    QString GetCalcValue(QString& expression);
    QString GetProgramName(const QString& programID);
    int MaxRecord() const;

private:
    QString Text(const char* key) const;
    QString ToFormScript(const QString& text) const;
    kv::Variant ManagerProductID() const;
    void PrepareValidator();
    bool CallValidator(const QString& method, const QString& table, const QString& key, kv::Variant& result,
                       const kv::Variant& params);
    kv::Variant WindowHandle() const;

    kv::BrokersHost* host_ = nullptr;
    QString programAttributes_[5];
};
