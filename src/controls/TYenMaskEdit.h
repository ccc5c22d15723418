// TYenMaskEdit: a one-line edit with an edit mask written the way the framework's
// field formats write them ("9999/99/99;1; ": pattern, keep-literals flag, blank
// character), whose change notification can be paused while code rewrites it.
//
// Text() answers what the user sees, literals and blank positions included, so
// an edit with nothing typed under a date mask reads "    /  /  " (the blank mask
// text). The mask is translated into a Qt input mask by EditMask; unlike
// TDBMaskEdit the edit is bound to no field.
//
// OnEnter, OnExit and OnChange are replaceable handlers called from the Qt focus
// and text events (OnChange only while notification is on). While nothing is
// typed in it, the edit keeps its cursor at its first position whenever the focus,
// a click, a new mask or a new text could leave it elsewhere (EmptyEntryCursor).
// GUI thread only.
#pragma once

#include <QLineEdit>
#include <functional>

class TYenMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)

public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    explicit TYenMaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return editMask_; }
    // Applies `mask` (empty removes the mask), keeping the text as far as it fits.
    void SetEditMask(const QString& mask);

    // The text with literals and blank positions, as shown.
    QString Text() const;
    void SetText(const QString& text);

    bool NotifiesChanges() const { return notifyChanges_; }
    void SetNotifiesChanges(bool notify) { notifyChanges_ = notify; }

    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    NotifyEvent OnChange;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString editMask_;
    bool notifyChanges_ = true;
};

// Pauses an edit's change notification for its lifetime.
class ChangeNotificationPause {
public:
    explicit ChangeNotificationPause(TYenMaskEdit& edit) : edit_(edit), saved_(edit.NotifiesChanges())
    {
        edit_.SetNotifiesChanges(false);
    }
    ~ChangeNotificationPause() { edit_.SetNotifiesChanges(saved_); }
    ChangeNotificationPause(const ChangeNotificationPause&) = delete;
    ChangeNotificationPause& operator=(const ChangeNotificationPause&) = delete;

private:
    TYenMaskEdit& edit_;
    bool saved_;
};
