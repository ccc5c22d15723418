#include "controls/ControlFollower.h"

#include <QEvent>

namespace kv {

ControlFollower::ControlFollower(QWidget& control, QWidget* follower, Placing placing)
    : control_(control), follower_(follower), placing_(std::move(placing))
{
    follower_->setEnabled(control_.isEnabled());
    followParent();
}

ControlFollower::~ControlFollower()
{
    delete follower_;
}

void ControlFollower::place()
{
    if (follower_ && placing_)
        placing_(*follower_, control_);
}

void ControlFollower::followParent()
{
    if (follower_->parentWidget() != control_.parentWidget())
        follower_->setParent(control_.parentWidget());
    followVisibility();
    place();
}

// A control that was never shown or hidden by hand is shown with its parent, and
// so is the follower; a control hidden by hand hides the follower. Without a
// parent the follower stays hidden, or it would become a window of its own.
void ControlFollower::followVisibility()
{
    const bool hiddenByHand = control_.isHidden() && control_.testAttribute(Qt::WA_WState_ExplicitShowHide);
    follower_->setVisible(control_.parentWidget() && !hiddenByHand);
}

void ControlFollower::followControl(const QEvent* event)
{
    if (!follower_)
        return;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        place();
        break;
    case QEvent::ParentChange:
        followParent();
        break;
    case QEvent::EnabledChange:
        follower_->setEnabled(control_.isEnabled());
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        followVisibility();
        break;
    default:
        break;
    }
}

} // namespace kv
