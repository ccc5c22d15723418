// TKVForm: the root of every form of the framework.
//
// It gives a form what every screen and dialog shares: its code-page converter
// ("KvConverter") and language controller ("LangController"), translation of the
// form level by level along its class chain, one-time conversion of its texts,
// glyph preparation for buttons, and the form events as replaceable handlers
// (OnShow, OnHide, OnClose, OnDestroy) called from the matching Qt events, so
// that a controller can hook and chain them.
//
// Life cycle: construct, then call FormCreate() (two-phase, so that the creation
// steps of derived classes run as overrides); Free() runs the destroy steps and
// the OnDestroy handler while the whole object still exists, then deletes it.
// A close action of caFree frees the form once control returns to the event loop.
//
// Handlers: every menu item, button, key, timer and posted request of a form runs
// through RunHandler (ConnectHandler connects a signal that way), the one place
// where an exception of a handler ends: no exception reaches Qt's event loop.
#pragma once

#include <QImage>
#include <QWidget>
#include <exception>
#include <functional>

class TCodeConverter;
class TKvLangController;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TKVForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    using NotifyEvent = std::function<void(QObject* sender)>;
    using CloseEvent = std::function<void(QObject* sender, TCloseAction& action)>;

    explicit TKVForm(QWidget* owner = nullptr);
    ~TKVForm() override;

    // Second phase of construction; derived classes call the base first.
    virtual void FormCreate();
    // Destroy steps, OnDestroy, then delete. Safe to call once; later calls do nothing.
    void Free();
    bool IsDestroying() const { return destroying_; }

    // The form's own close handling (FormClose, level by level) as a close by the
    // user runs it, for a host that frees the form without closing its window.
    // Neither OnClose nor the window is touched.
    void HandleClose(TCloseAction& action) { FormClose(action); }

    // Shows the form modally and returns its modal result.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    TCodeConverter* KvConverter() const { return converter_; }
    TKvLangController* LangController() const { return langController_; }

    void ConvertFormOnce();
    virtual void TranslateObject(QObject* object);
    virtual void TranslateDataModule(QObject* dataModule);
    // Translated text of `key` in `section` (a class name), or the default;
    // with convert set the default first passes the code-page converter.
    QString GetLangText(const QString& section, const QString& key, const QString& defaultText,
                        bool convert = true) const;

    // Runs one handler of this form. The silent abort ends it without a word; any
    // other exception is written to the error report (named by the form's class
    // and `name`) and shown by ShowHandlerError. Either way what
    // CaptureHandlerState took before the handler is put back first, so the form
    // stays usable. A form being freed runs no handler. True when the handler
    // ended normally.
    bool RunHandler(const QString& name, const std::function<void()>& handler);
    // Connects `signal` of `sender` to `handler`, run through RunHandler; the
    // signal's arguments are not passed on.
    template <typename Sender, typename Signal>
    QMetaObject::Connection ConnectHandler(Sender* sender, Signal signal, const QString& name,
                                           std::function<void()> handler)
    {
        return connect(sender, signal, this,
                       [this, name, handler = std::move(handler)] { RunHandler(name, handler); });
    }

    // `handler` run through RunHandler, for the events of this form's controls
    // (a click, entering or leaving an edit).
    NotifyEvent GuardedEvent(const QString& name, NotifyEvent handler)
    {
        return [this, name, handler = std::move(handler)](QObject* sender) {
            RunHandler(name, [&] { handler(sender); });
        };
    }

    // Embossed disabled image appended right of the glyph (twice the width).
    static QImage MakeDisabledGlyph(const QImage& glyph, QColor transparent);
    // Places the visible tool buttons left to right without gaps.
    static void PackToolBar(QWidget* toolBar);

    NotifyEvent OnShow;
    NotifyEvent OnHide;
    CloseEvent OnClose;
    NotifyEvent OnDestroy;

protected:
    virtual void FormShow();
    virtual void FormHide() {}
    virtual void FormClose(TCloseAction& action);
    virtual void FormDestroy() {}

    // Keys reach the form before the focused control (key preview); true when the
    // form handled the key and the control must not see it. Keys meant for an open
    // menu, the menu bar or a popup are theirs alone: the form does not see them.
    virtual bool FormKeyDown(QKeyEvent* event) { Q_UNUSED(event); return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The error of a failed handler, for the user: an error box with its text,
    // captioned with the form's caption.
    virtual void ShowHandlerError(const std::exception& error);
    // Taken before each handler: what puts the form back should the handler fail
    // (empty: nothing to put back).
    virtual std::function<void()> CaptureHandlerState() { return {}; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    bool converted_ = false;
    bool autoTranslate_ = true;

private:
    void PrepareComponent(QObject* component);

    TCodeConverter* converter_ = nullptr;
    TKvLangController* langController_ = nullptr;
    bool destroying_ = false;
    int modalResult_ = 0;
    bool inModalLoop_ = false;
};
