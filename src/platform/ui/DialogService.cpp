/*
 * Holds the shared parts of the dialog layer. Name tables turn dialog types and buttons into the
 * strings the automation host exchanges, and a fallback chain picks each button's caption.
 * current() chooses which service answers: an installed service first, then a dispatch service
 * when its automation class is registered, else a Qt service. The last two are function-local
 * statics built on first use. The language captions live in one process-wide map, written by
 * setDefaultButtonCaptions and read by every MessageRequest.
 */
#include "platform/ui/DialogService.h"

#include "platform/automation/ClassFactory.h"
#include "platform/ui/DispatchDialogService.h"
#include "platform/ui/QtDialogService.h"

#include <array>
#include <utility>

namespace kv {

namespace {

// Not owned: install() only stores the pointer, so the caller keeps the service alive until it
// installs another one or nullptr.
DialogService* installedService = nullptr;

constexpr std::array<std::pair<DialogType, const char*>, 5> typeNames{{
    {DialogType::Error, "error"},
    {DialogType::Warning, "warning"},
    {DialogType::Information, "information"},
    {DialogType::Confirmation, "confirmation"},
    {DialogType::Custom, "custom"},
}};

constexpr std::array<std::pair<DialogButton, const char*>, 12> buttonNames{{
    {DialogButton::None, "None"},
    {DialogButton::OK, "OK"},
    {DialogButton::Cancel, "Cancel"},
    {DialogButton::Abort, "Abort"},
    {DialogButton::Retry, "Retry"},
    {DialogButton::Ignore, "Ignore"},
    {DialogButton::Yes, "Yes"},
    {DialogButton::No, "No"},
    {DialogButton::All, "All"},
    {DialogButton::NoToAll, "NoToAll"},
    {DialogButton::YesToAll, "YesToAll"},
    {DialogButton::Help, "Help"},
}};

QMap<DialogButton, QString>& defaultButtonCaptions()
{
    static QMap<DialogButton, QString> captions;
    return captions;
}

} // namespace

QString MessageRequest::captionOf(DialogButton button) const
{
    // Captions are matched to buttons by position. With buttons {Yes, No} and captions {"Ja"}, Yes
    // shows "Ja"; No has no entry and falls through to the language caption, then to its name.
    const qsizetype index = buttons.indexOf(button);
    if (index >= 0 && index < buttonCaptions.size() && !buttonCaptions.at(index).isEmpty())
        return buttonCaptions.at(index);
    const QString languageCaption = defaultButtonCaptions().value(button);
    return languageCaption.isEmpty() ? dialogButtonName(button) : languageCaption;
}

void setDefaultButtonCaptions(const QMap<DialogButton, QString>& captions)
{
    defaultButtonCaptions() = captions;
}

DialogButton MessageRequest::effectiveDefault() const
{
    if (buttons.contains(defaultButton))
        return defaultButton;
    return buttons.isEmpty() ? DialogButton::None : buttons.first();
}

QString dialogTypeName(DialogType type)
{
    for (const auto& [candidate, name] : typeNames) {
        if (candidate == type)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("custom");
}

QString dialogButtonName(DialogButton button)
{
    for (const auto& [candidate, name] : buttonNames) {
        if (candidate == button)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("None");
}

DialogButton dialogButtonFromName(const QString& name)
{
    for (const auto& [button, candidate] : buttonNames) {
        if (name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return button;
    }
    return DialogButton::None;
}

DialogService::~DialogService() = default;

QString DialogService::askSaveFileName(const SaveFileRequest& request)
{
    Q_UNUSED(request);
    // The base class offers no file dialog, so it answers as a cancel would: an empty path.
    return {};
}

DialogService& DialogService::current()
{
    if (installedService)
        return *installedService;
    // The registration is checked on every call while nothing is installed, so registering the
    // class later switches the calls made after it to the dispatch service.
    if (ClassFactory::instance().isRegistered(DispatchDialogService::progId())) {
        static DispatchDialogService dispatchService;
        return dispatchService;
    }
    static QtDialogService qtService;
    return qtService;
}

void DialogService::install(DialogService* service)
{
    installedService = service;
}

DialogService* DialogService::installed()
{
    return installedService;
}

void DialogService::showText(DialogType type, const QString& caption, const QString& text)
{
    MessageRequest request;
    request.type = type;
    request.caption = caption;
    request.text = text;
    current().showMessage(request);
}

} // namespace kv
