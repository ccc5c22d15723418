/*
 * Starts a program window and backs it with the host's services. FormCreate sets default rights
 * and masks and, outside a shell, plays its own host. InitializeForm then reads the client profile
 * and fills the broker from the start parameters (user, company, database, host window). It loads
 * rights and system info, translates the form and sets the caption. A failed start closes the form
 * once it is painted. Function keys and lookup request events reach OnF2Key to OnF11Key, and
 * lookupCallMode_ tells them whether a key (0), a parameter request (1) or a returned value (2) is
 * behind the call.
 */
#include "framework/forms/TfrmRadical.h"

#include "framework/data/TBrokers.h"
#include "framework/data/TdmRadical.h"
#include "framework/forms/FilePropertiesDialog.h"
#include "framework/forms/FocusRules.h"
#include "framework/forms/TInteraParam.h"
#include "environment/TCodeConverter.h"
#include "environment/TKeelsonIniC.h"
#include "environment/UiLocale.h"
#include "platform/automation/ClassFactory.h"
#include "platform/dataset/SilentAbort.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/LookupRequestEvent.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

// Rights every form starts with: pages 0 to 14 and the command elements 22 to 59.
TfrmRadical::RightsSet initialRights()
{
    TfrmRadical::RightsSet rights;
    // Bits 15 to 21 stay clear here; ParseRights later replaces the whole set once the server's
    // rights are known.
    for (int element = 0; element <= 14; ++element)
        rights.set(std::size_t(element));
    for (int element = 22; element <= 59; ++element)
        rights.set(std::size_t(element));
    return rights;
}

// Character `position` (counting from 1) of `token` is `flag`.
bool flagAt(const QString& token, int position, QChar flag)
{
    // The size check guards at(): a token shorter than the position gives false, so a short token
    // grants nothing past its end. For example, "NY" at position 2 with 'Y' is true, and at
    // position 9 it is false.
    return token.size() >= position && token.at(position - 1) == flag;
}

} // namespace

TfrmRadical::TfrmRadical(QWidget* owner)
    : TKVForm(owner)
{
}

TfrmRadical::~TfrmRadical() = default;

void TfrmRadical::FormCreate()
{
    TKVForm::FormCreate();
    // The broker must exist before StartStandAlone below, which stores the manager in it.
    brokers_ = new TBrokers(this);
    autoTranslate_ = false;
    rightsSet_ = initialRights();
    // 511 sets the nine low bits of the command mask.
    commandMask_ = 511;
    startWhere_.clear();
    openMode_ = 0;
    // IsHosted also records the running program as the module file when no shell is found, so
    // later calls answer from that name.
    if (!IsHosted())
        StartStandAlone();
    lookupCallMode_ = 0;
}

// A development start outside the shell: the form plays its own host.
void TfrmRadical::StartStandAlone()
{
    // Any std::exception thrown during the stand-alone start is shown in an error dialog. Like a
    // failed InitializeForm, it sets startFailed_, and paintEvent then closes the form.
    try {
        kv::Variant manager(kv::CreateOleObject(QStringLiteral("TesselWorkCenter.Manager")));
        brokers_->Manager = manager;
        manager.call(QStringLiteral("Connect"));
        // InitializeForm reads elements 0 to 2 as user, company and database and element 3 as the
        // host window. Outside a shell it ignores element 4 and uses an empty array instead.
        const kv::Variant parameters =
            kv::Variant::arrayOf({"KV", "CVHtux54", "CVHtux54", 0, kv::Variant::createArray(0, -1)});
        startFailed_ = !InitializeForm(parameters);
    } catch (const kv::SilentAbort&) {
        // The user has been told why the start stops.
        startFailed_ = true;
    } catch (const std::exception& error) {
        kv::MessageRequest request;
        request.type = kv::DialogType::Error;
        request.caption = QStringLiteral("Error!!");
        request.text = QString::fromUtf8(error.what());
        kv::DialogService::current().showMessage(request);
        startFailed_ = true;
    }
}

bool TfrmRadical::IsHosted()
{
    // A known module name decides: any extension other than "exe" (in any case) counts as hosted.
    // For example, "x.dll" is hosted and "x.EXE" is not.
    if (!moduleFileName_.isEmpty())
        return QFileInfo(moduleFileName_).suffix().compare(QLatin1String("Exe"), Qt::CaseInsensitive) != 0;
    const QString program = QCoreApplication::applicationFilePath();
    // An executable whose file name contains "TESSEL" in any case is taken for the shell itself.
    if (QFileInfo(program).fileName().toUpper().contains(QLatin1String("TESSEL")))
        return true;
    moduleFileName_ = program;
    return false;
}

QString TfrmRadical::GetProgramId() const
{
    const QString fileName = QFileInfo(moduleFileName_).fileName();
    // The id ends at the first dot, with trailing non-digits removed. For example, "acpq01a.dll"
    // gives "acpq01a", then "acpq01", then "ACPQ01". A name without digits gives an empty id.
    const int dot = fileName.indexOf(QLatin1Char('.'));
    int end = dot < 0 ? int(fileName.size()) : dot;
    while (end > 0 && !fileName.at(end - 1).isDigit())
        --end;
    return fileName.left(end).toUpper();
}

bool TfrmRadical::InitializeForm(const kv::Variant& parameters)
{
    hide();
    connectFailed_ = false;
    if (IsHosted()) {
        // highBound() > 3 means element 4 exists. Without it the shell's message is shown and a
        // queued close ends the form after this call, while initialization still runs to its end.
        if (parameters.isArray() && parameters.highBound() > 3) {
            callerParameterBlock_ = parameters[4];
        } else {
            brokers_->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000038"));
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        }
    } else {
        callerParameterBlock_ = kv::Variant::createArray(0, -1);
    }
    // Resetting clears a failure from an earlier start, so only this read decides.
    profileFailure_.reset();
    ReadClientProfile();
    if (ReportProfileFailure())
        return false;

    // Missing indices give an empty variant, so a short or non-array parameter leaves the broker's
    // fields empty.
    auto element = [&](int index) {
        return parameters.isArray() && index <= parameters.highBound() ? parameters[index] : kv::Variant();
    };
    brokers_->UserID = element(0).toString();
    brokers_->Company = element(1).toString();
    brokers_->DBName = element(2).toString();
    brokers_->ProgramID = GetProgramId().toUpper();
    brokers_->AttachServices();
    // System info must be loaded before LoadUserRights, which reads SYS001 and SYS002 from it.
    brokers_->LoadSysInfo();

    LoadUserRights();
    ApplyTranslation();
    brokers_->InstallButtonCaptions();
    setWindowTitle(brokers_->ProgramName + QLatin1Char('[') + brokers_->GetSysInfo(QStringLiteral("KVT002"))
                   + QLatin1Char(']'));
    // The form's texts were converted once above; only the new caption is left.
    KvConverter()->ConvertFormCaption(this, KvConverter()->LanguageType());
    SetupControls();

    // An empty or null element 3 gives 0 for the host window.
    hostWindow_ = qintptr(element(3).isEmptyOrNull() ? 0 : element(3).toInt64());
    if (!brokers_->ReportText.trimmed().isEmpty())
        reportSetting_ = brokers_->ReportText.trimmed();
    profileStrings_[0] = element(2).toString();
    // Only a failed server connection makes this false; a profile failure has already returned
    // false above.
    return !connectFailed_;
}

void TfrmRadical::ApplyTranslation()
{
    // Children without a locale of their own (calendars, the work centre's date
    // window over this form) speak the interface language too.
    setLocale(kv::uiLocale(KvConverter()->UICodePage()));
    ConvertFormOnce();
    TranslateObject(this);
    // Without a data module only the form's own objects are translated.
    if (!dataModule_)
        return;
    dataModule_->ConvertCodePage();
    TranslateDataModule(dataModule_);
}

QString TfrmRadical::uiCodePage() const { return KvConverter()->UICodePage(); }

QString TfrmRadical::otherCodePage() const { return KvConverter()->DBCodePage(); }

QString TfrmRadical::systemCodePage() const { return KvConverter()->SystemCodePage(); }

int TfrmRadical::conversionMode() const { return KvConverter()->ConversionMode(); }

QString TfrmRadical::convertText(int kind, const QString& text) const { return KvConverter()->ConvertText(kind, text); }

QString TfrmRadical::fromDatabaseScript(const QString& text) const
{
    try {
        // Any std::exception from the conversion falls back to the unconverted text.
        return KvConverter()->FromDatabase(kv::Variant(text)).toString();
    } catch (const std::exception&) {
        return text;   // shown as stored rather than not at all
    }
}

QString TfrmRadical::toDatabaseScript(const QString& text) const
{
    return KvConverter()->ToDatabase(kv::Variant(text)).toString();
}

void TfrmRadical::focusFieldControl(const QString& dataSetName, const QString& fieldName)
{
    // The first control whose DataField matches fieldName in any case and whose DataSetName is
    // empty or equal to dataSetName, and that can take the focus, gets it. Without such a control
    // nothing happens.
    for (QWidget* control : findChildren<QWidget*>()) {
        const QString boundSet = control->property("DataSetName").toString();
        if (control->property("DataField").toString().compare(fieldName, Qt::CaseInsensitive) == 0
            && (boundSet.isEmpty() || boundSet == dataSetName) && FocusIfPossible(control))
            return;
    }
}

QString TfrmRadical::langText(const QString& section, const QString& key, const QString& defaultText) const
{
    return GetLangText(section, key, defaultText, false);
}

void TfrmRadical::ReadClientProfile()
{
    // Only an EncodingError is kept, for ReportProfileFailure; other exceptions leave this method.
    try {
        const TKeelsonIniC profile;
        profileStrings_ = {profile.IniFileName, profile.ClientPath, profile.ProfilePath};
    } catch (const kv::EncodingError& error) {
        profileFailure_ = error;
    }
}

// A client profile that cannot be read stops the start: which server, code pages
// and folders the user meant is unknown, and guessing could reach the wrong server.
bool TfrmRadical::ReportProfileFailure()
{
    if (!profileFailure_)
        return false;
    kv::MessageRequest request;
    request.type = kv::DialogType::Error;
    request.caption = QStringLiteral("Error!!");
    request.text = QStringLiteral("The client profile %1 cannot be read: line %2 is not valid text.\n%3\n"
                                  "The program does not start; correct that line or save the file as UTF-8.")
                       .arg(profileFailure_->filePath())
                       .arg(profileFailure_->line())
                       .arg(profileFailure_->message());
    kv::DialogService::current().showMessage(request);
    // The close is queued, so the caller can return false first and the form closes from the event
    // loop.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return true;
}

QString TfrmRadical::formCaption() const { return windowTitle(); }

qint64 TfrmRadical::formWindowHandle() const { return qint64(winId()); }

int TfrmRadical::commandMask() const { return commandMask_; }

void TfrmRadical::afterMessage() { AfterMessage(); }

void TfrmRadical::LoadUserRights()
{
    bool isNumber = false;
    // A SYS001 that is not a whole number counts as 1; it also becomes the data module's date
    // format kind below.
    sys001_ = brokers_->GetSysInfo(QStringLiteral("SYS001")).trimmed().toInt(&isNumber);
    if (!isNumber)
        sys001_ = 1;
    sys002_ = brokers_->GetSysInfo(QStringLiteral("SYS002"));
    // Without a data module the rights stay as FormCreate set them and no connection is tried.
    if (!dataModule_)
        return;
    dataModule_->SetBrokers(brokers_);
    if (!ConnectDataModule()) {
        // A session the server did not accept grants no command, as an empty
        // "POWER_DATA" does.
        rightsSet_ = ParseRights(QString());
        return;
    }
    brokers_->UserGroup = brokers_->ServerData.value(QStringLiteral("USER_GROUP"));
    extraRights_ = brokers_->ServerData.value(QStringLiteral("EX_POWER"));
    groupList_ = brokers_->ServerData.value(QStringLiteral("GROUP_LIST"));
    bool parsed = false;
    rightsSet_ = ParseRights(brokers_->ServerData.value(QStringLiteral("POWER_DATA")), &parsed);
    // parsed is false only for an empty POWER_DATA. The user then sees message 000004, and the
    // rights are bits 15 to 29.
    if (!parsed)
        brokers_->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000004"));
    dataModule_->SetDateFormatKind(sys001_);
    dataModule_->SetDateSeparator(sys002_);
    sqlType_ = dataModule_->WhatIs(QStringLiteral("SQLTYPE")).toInt();
}

// Connects the data module; a failure or a refused login is reported to the user
// here, and the start reports failure to the shell instead of raising it again.
bool TfrmRadical::ConnectDataModule()
{
    QString failure;
    try {
        if (dataModule_->ConnectServer())
            return true;
        const QString reason = dataModule_->LoginRefusal();
        failure = QStringLiteral("The login was refused: %1.")
                      .arg(reason.isEmpty() ? QStringLiteral("the application server did not accept it") : reason);
    } catch (const kv::SilentAbort&) {
        // The user has been told why the connection stops.
        connectFailed_ = true;
        // A SilentAbort has told the user already, so no second dialog is shown.
        return false;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    kv::MessageRequest request;
    request.type = kv::DialogType::Error;
    request.caption = windowTitle();
    request.text = failure;
    kv::DialogService::current().showMessage(request);
    connectFailed_ = true;
    return false;
}

TfrmRadical::RightsSet TfrmRadical::ParseRights(const QString& powerData, bool* ok)
{
    RightsSet rights;
    // An empty string leaves only bits 15 to 29 set; ok reports false for it.
    for (int element = 15; element <= 29; ++element)
        rights.set(std::size_t(element));
    if (ok)
        *ok = !powerData.isEmpty();
    if (powerData.isEmpty())
        return rights;

    const QStringList tokens = powerData.split(QLatin1Char(','));
    auto token = [&](int index) { return index < tokens.size() ? tokens.at(index) : QString(); };
    // A non-empty string starts over: bits 0 to 14 are set, and 15 to 29 stay clear. Bits 30 and
    // up follow the comma-separated tokens; token 0 is not read.
    rights.reset();
    for (int element = 0; element <= 14; ++element)
        rights.set(std::size_t(element));
    const QString own = token(3);
    const QString group = token(4);
    const QString others = token(5);
    auto isYes = [](const QString& text) { return text == QLatin1String("Y") || text == QLatin1String("y"); };
    rights.set(30, isYes(token(1)));
    rights.set(31, isYes(token(2)));
    // Bit 37 is set for every non-empty rights string, whatever its tokens say.
    rights.set(37);
    // Positions 2 to 6 of the own token map to bits 38 to 42. For example, own "XYNYYR" sets 38,
    // 40, 41 and 42, and leaves 39 clear.
    for (int position = 2; position <= 6; ++position)
        rights.set(std::size_t(36 + position), flagAt(own, position, QLatin1Char('Y')));
    // Position 7 of the own token is one of three states: 'Y' sets bit 32, 'R' sets bit 34, and
    // anything else sets neither. Position 8 does the same for bits 33 and 35.
    rights.set(32, flagAt(own, 7, QLatin1Char('Y')));
    rights.set(34, flagAt(own, 7, QLatin1Char('R')));
    rights.set(33, flagAt(own, 8, QLatin1Char('Y')));
    rights.set(35, flagAt(own, 8, QLatin1Char('R')));
    rights.set(36, flagAt(own, 9, QLatin1Char('Y')));
    // Positions 10 to 12 map to bits 43 to 45.
    for (int position = 10; position <= 12; ++position)
        rights.set(std::size_t(33 + position), flagAt(own, position, QLatin1Char('Y')));
    // Positions 1 to 7 of the group token give bits 46 to 52; those of the others token give bits
    // 53 to 59.
    for (int position = 1; position <= 7; ++position) {
        rights.set(std::size_t(45 + position), flagAt(group, position, QLatin1Char('Y')));
        rights.set(std::size_t(52 + position), flagAt(others, position, QLatin1Char('Y')));
    }
    return rights;
}

kv::Variant TfrmRadical::RunProgram(const QString& programId, const kv::Variant& parameter)
{
    kv::Variant result;
    // The broker's answer is returned as it is; the local result variable is only passed through.
    return brokers_->ExecWork(programId, parameter, true, result,
                              kv::Variant::arrayOf({0, 0, kv::Variant()}));
}

QString TfrmRadical::GetProgramName(const QString& programId)
{
    return brokers_->GetProgramName(programId);
}

bool TfrmRadical::FocusIfPossible(QWidget* control)
{
    return kv::focusIfPossible(control);
}

void TfrmRadical::OnF2Key(int key, QWidget* control)
{
    Q_UNUSED(key);
    FocusIfPossible(control);
}

void TfrmRadical::OnF3Key(int key, QWidget* control)
{
    Q_UNUSED(key);
    FocusIfPossible(control);
}

void TfrmRadical::OnF4Key(int key, QWidget* control)
{
    Q_UNUSED(key);
    FocusIfPossible(control);
}

void TfrmRadical::OnF11Key(int key, QWidget* control)
{
    Q_UNUSED(key);
    FocusIfPossible(control);
}

void TfrmRadical::GetBaseClassParam(QObject* sender, TInteraParam* param)
{
    // Mode 1 with a cleared open parameter tells OnF2Key this is a parameter request. Whatever
    // lookupOpenParam_ holds afterwards is handed to param.
    lookupCallMode_ = 1;
    lookupOpenParam_ = kv::Variant();
    OnF2Key(Qt::Key_F2, qobject_cast<QWidget*>(sender));
    if (param) {
        param->SetFF2OpenParam(lookupOpenParam_);
        param->Sys001 = sys001_;
        param->Sys002 = sys002_;
        // Prices are visible with position 7 of the own rights at 'Y' or 'R' (bits 32 or 34);
        // amounts follow position 8 (bits 33 or 35).
        param->PriceVisible = rightsSet_.test(32) || rightsSet_.test(34);
        param->AmountVisible = rightsSet_.test(33) || rightsSet_.test(35);
        param->FastInput = fastInput_;
        param->ToDatabase = [this](const kv::Variant& value) { return KvConverter()->ToDatabase(value); };
        param->FromDatabase = [this](const kv::Variant& value) { return KvConverter()->FromDatabase(value); };
        param->FormCaption = windowTitle();
        param->CodePage = KvConverter()->CodePage();
    }
    // The mode goes back to 0, so a later plain F2 is not taken for a parameter request.
    lookupCallMode_ = 0;
}

void TfrmRadical::SetReturn(QObject* sender, const kv::Variant& returned)
{
    // Mode 2 tells OnF2Key to take lookupReturnValue_ as the value returned by the lookup.
    lookupCallMode_ = 2;
    lookupReturnValue_ = returned;
    OnF2Key(Qt::Key_F2, qobject_cast<QWidget*>(sender));
    lookupCallMode_ = 0;
}

QString TfrmRadical::GetHelpKey(const QString& base) const
{
    const QString fallback = base + QStringLiteral("0000");
    QWidget* control = QApplication::focusWidget();
    // Outside the active form, or without a focused control inside it, the key is base + "0000".
    if (!isActiveWindow() || !control || !isAncestorOf(control))
        return fallback;
    if (!control->whatsThis().isEmpty())
        return control->whatsThis();
    // Characters 3 to 5 of the field name form the suffix. For example, "TA003" gives "003", so a
    // grid yields base + "2003".
    auto fieldSuffix = [](const QString& fieldName) { return fieldName.mid(2, 3); };
    for (QWidget* widget = control; widget && widget != this; widget = widget->parentWidget()) {
        // The nearest item-view ancestor wins and uses its selected field, even when that field is
        // empty.
        if (auto* grid = qobject_cast<QAbstractItemView*>(widget)) {
            const QString field = grid->property("SelectedFieldName").toString();
            return base + QLatin1Char('2') + fieldSuffix(field);
        }
    }
    const QString dataSet = control->property("DataSetName").toString();
    const QString field = control->property("DataField").toString();
    if (dataSet == QLatin1String("cdsMain") && !field.isEmpty())
        return base + QLatin1Char('1') + fieldSuffix(field);
    return fallback;
}

void TfrmRadical::ShowHelp()
{
    const QString programId = GetProgramId();
    // The fourth character of the id picks the help kind, so shorter ids and other kinds show no
    // help.
    if (programId.size() < 4)
        return;
    const QChar kind = programId.at(3);
    QString kindDigit;
    if (kind == QLatin1Char('I') || kind == QLatin1Char('Q'))
        kindDigit = QStringLiteral("1");
    else if (kind == QLatin1Char('A'))
        kindDigit = QStringLiteral("6");
    else if (kind == QLatin1Char('M'))
        kindDigit = QStringLiteral("8");
    else
        return;
    // For example, "ACPI05" gives "1" + "1" + "05" = "1105", "ACPQ05" gives "1405" and "ACPA05"
    // gives "6405".
    const QString base = kindDigit + (kind == QLatin1Char('I') ? QStringLiteral("1") : QStringLiteral("4"))
        + programId.right(2);
    const kv::Variant manager = brokers_->Manager;
    // Without a dispatch manager (no host or stand-alone manager object) F1 does nothing.
    if (!manager.isDispatch())
        return;
    manager.call(QStringLiteral("CallHelp"), {kv::Variant::arrayOf({programId.left(3), GetHelpKey(base)})});
}

void TfrmRadical::ShowModuleProperties()
{
    FilePropertiesDialog dialog(FilePropertiesDialog::of(moduleFileName_, versionString_),
                                [this](const QString& text) { return KvConverter()->ToDisplayText(text); }, this);
    kv::DialogService::current().execModal(dialog);
}

bool TfrmRadical::event(QEvent* event)
{
    if (event->type() == kv::LookupRequestEvent::eventType()) {
        auto* request = static_cast<kv::LookupRequestEvent*>(event);
        // The event is consumed here, and the lookup runs inside RunHandler.
        RunHandler(QStringLiteral("LookupRequest"), [this, request] { AnswerLookupRequest(*request); });
        return true;
    }
    return TKVForm::event(event);
}

void TfrmRadical::AnswerLookupRequest(const kv::LookupRequestEvent& request)
{
    switch (request.message()) {
    case kv::LookupMessage::F2Key:
        // A plain F2 resets the mode, so a left-over parameter or return state is not acted on.
        lookupCallMode_ = 0;
        OnF2Key(Qt::Key_F2, request.control());
        break;
    case kv::LookupMessage::F3Key:
        OnF3Key(Qt::Key_F3, request.control());
        break;
    case kv::LookupMessage::F4Key:
        OnF4Key(Qt::Key_F4, request.control());
        break;
    case kv::LookupMessage::F11Key:
        OnF11Key(Qt::Key_F11, request.control());
        break;
    }
}

// Returns true when the key was consumed; false lets the key go on.
bool TfrmRadical::FormKeyDown(QKeyEvent* event)
{
    QWidget* control = QApplication::focusWidget();
    switch (event->key()) {
    case Qt::Key_F1:
        ShowHelp();
        return true;
    case Qt::Key_F2:
        lookupCallMode_ = 0;
        OnF2Key(event->key(), control);
        return true;
    case Qt::Key_F3:
        OnF3Key(event->key(), control);
        return true;
    case Qt::Key_F4:
        OnF4Key(event->key(), control);
        return true;
    case Qt::Key_F11:
        OnF11Key(event->key(), control);
        return true;
    case Qt::Key_V:
        // Only exactly Ctrl+Alt with V opens the properties; extra modifiers, such as Shift, do
        // not.
        if (event->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
            ShowModuleProperties();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return MoveFocusOnEnter();
    default:
        return false;
    }
}

// Enter moves to the next control, except in grids and multi-line editors,
// where it keeps its own meaning.
bool TfrmRadical::MoveFocusOnEnter()
{
    if (!kv::enterMovesFocusFrom(QApplication::focusWidget()))
        return false;
    focusNextChild();
    return true;
}

void TfrmRadical::FormShow()
{
    TKVForm::FormShow();
    // A minimized window is restored before AfterShow, then raised and activated.
    if (isMinimized())
        showNormal();
    AfterShow();
    raise();
    activateWindow();
}

void TfrmRadical::paintEvent(QPaintEvent* event)
{
    TKVForm::paintEvent(event);
    // The close is deferred with a zero timer, so it runs after the current paint has finished.
    if (startFailed_)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TfrmRadical::FormClose(TCloseAction& action)
{
    TKVForm::FormClose(action);
    // The data module's connections are closed after the base close handling, and only when a
    // module is set.
    if (dataModule_)
        dataModule_->CloseConnections();
}
