// ControlFollower: a widget owned by a control that stands beside it in the
// control's parent, such as a labelled edit's caption label or its lookup button.
//
// The follower moves into the control's parent whenever the control changes
// parent, takes the control's enabled state, is hidden while the control is
// hidden, and is placed again (by the placing function given) after every move or
// resize of the control. The control forwards its events (followControl) after
// handling them itself. The follower is deleted with the ControlFollower; when the
// parent deletes it first, the ControlFollower simply has no follower any more.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QEvent;

namespace kv {

class ControlFollower {
public:
    using Placing = std::function<void(QWidget& follower, const QWidget& control)>;

    // Takes ownership of `follower`, which must not have a parent yet.
    ControlFollower(QWidget& control, QWidget* follower, Placing placing);
    ~ControlFollower();
    ControlFollower(const ControlFollower&) = delete;
    ControlFollower& operator=(const ControlFollower&) = delete;

    QWidget* follower() const { return follower_; }
    void followControl(const QEvent* event);
    void place();

private:
    void followParent();
    void followVisibility();

    QWidget& control_;
    QPointer<QWidget> follower_;
    Placing placing_;
};

} // namespace kv
