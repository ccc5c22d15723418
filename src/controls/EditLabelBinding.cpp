/*
 * Creates an edit's caption label and places it through a ControlFollower. The follower's placing
 * function sizes the label to its text and moves it to the point labelPlace computes. Every setter
 * that changes what the label shows, or where, places it again.
 */
#include "controls/EditLabelBinding.h"

#include "platform/dataset/TField.h"

#include <algorithm>

namespace kv {

EditLabelBinding::EditLabelBinding(QWidget& control)
    : follower_(control, createLabel(control), [this](QWidget& label, const QWidget& edit) {
          label.adjustSize();
          // position_ and spacing_ are declared before follower_, so they already hold their
          // values when the follower's constructor places the label for the first time.
          label.move(labelPlace(edit.geometry(), label.size(), position_, spacing_));
      })
{
}

QLabel* EditLabelBinding::createLabel(QWidget& control)
{
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("EditLabel"));
    label->setBuddy(&control);
    return label;
}

QString EditLabelBinding::caption() const
{
    return label() ? label()->text() : QString();
}

void EditLabelBinding::setCaption(const QString& caption)
{
    if (!label())
        return;
    label()->setText(caption);
    follower_.place();
}

void EditLabelBinding::takeCaptionFrom(const TField* field)
{
    if (field)
        setCaption(field->DisplayLabel());
}

void EditLabelBinding::setPosition(TLabelPosition position)
{
    position_ = position;
    follower_.place();
}

void EditLabelBinding::setSpacing(int spacing)
{
    spacing_ = std::max(0, spacing);
    follower_.place();
}

QPoint labelPlace(const QRect& control, const QSize& labelSize, TLabelPosition position, int spacing)
{
    // Example: a control at top 10 with height 20 and a label 14 high give a centred top of 10 + 3
    // = 13, used for left and right.
    const int centredTop = control.top() + (control.height() - labelSize.height()) / 2;
    switch (position) {
    case lpAbove:
        return {control.left(), control.top() - labelSize.height() - spacing};
    case lpBelow:
        return {control.left(), control.top() + control.height() + spacing};
    case lpRight:
        return {control.left() + control.width() + spacing, centredTop};
    case lpLeft:
        break;
    }
    return {control.left() - labelSize.width() - spacing, centredTop};
}

} // namespace kv
