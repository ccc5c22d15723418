// TF2Button: a lookup button that serves one edit (F2Control): a click does what
// the F2 key does in that edit (see ControlLookupRequest.h).
//
// With AutoAlign on, the button keeps itself square at the edit's right, Gap
// pixels away, and follows the edit whenever it moves or changes size. It watches
// the edit through an event filter that it removes when it lets go of the edit,
// and lets go by itself when the edit is destroyed. One edit has at most one
// TF2Button among the buttons of one parent: a second one pointed at the same
// edit shows the error box "不能同时有两个 F2Button 指到同一个 Edit." through the
// dialog service and keeps its previous edit. The button never owns its edit.
#pragma once

#include "controls/TGSpeedButton.h"

#include <QPointer>

class TF2Button : public TGSpeedButton {
    Q_OBJECT
    Q_PROPERTY(QWidget* F2Control READ F2Control WRITE SetF2Control)
    Q_PROPERTY(bool AutoAlign READ AutoAlign WRITE SetAutoAlign)
    Q_PROPERTY(int Gap READ Gap WRITE SetGap)

public:
    explicit TF2Button(QWidget* parent = nullptr);
    ~TF2Button() override;

    QWidget* F2Control() const { return control_; }
    void SetF2Control(QWidget* control);
    bool AutoAlign() const { return autoAlign_; }
    void SetAutoAlign(bool autoAlign);
    // Pixels between the edit and the button (0 to 255).
    int Gap() const { return gap_; }
    void SetGap(int gap);

    // Places the button at the edit's right when AutoAlign is on.
    void Align();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Attach(QWidget* control);
    void Detach();
    void Click();
    bool ServedByAnotherButton(const QWidget* control) const;

    QPointer<QWidget> control_;
    bool autoAlign_ = true;
    quint8 gap_ = 2;
};
