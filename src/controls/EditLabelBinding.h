// EditLabelBinding: the caption label ("EditLabel") that a labelled edit or combo
// box carries, and where it stands.
//
// The label stands above, below, left (the default) or right of the control,
// LabelSpacing pixels away; left and right it is centred on the control's height.
// Its focus control (buddy) is the control. It is placed again after every move
// or resize of the control and every change of caption, position or spacing, and
// follows the control's parent, enabled state and visibility (ControlFollower).
// The binding owns the label.
#pragma once

#include "controls/ControlFollower.h"

#include <QLabel>

class QEvent;
class TField;

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

namespace kv {

class EditLabelBinding {
public:
    explicit EditLabelBinding(QWidget& control);

    QLabel* label() const { return qobject_cast<QLabel*>(follower_.follower()); }
    QString caption() const;
    void setCaption(const QString& caption);
    // The field's display label becomes the caption; no field changes nothing.
    void takeCaptionFrom(const TField* field);
    TLabelPosition position() const { return position_; }
    void setPosition(TLabelPosition position);
    int spacing() const { return spacing_; }
    // Negative spacing is taken as 0.
    void setSpacing(int spacing);

    // Called by the control after it has handled `event`.
    void followControl(const QEvent* event) { follower_.followControl(event); }

private:
    static QLabel* createLabel(QWidget& control);

    TLabelPosition position_ = lpLeft;
    int spacing_ = 4;
    ControlFollower follower_;
};

// Where a label of `labelSize` stands beside a control at `control`.
QPoint labelPlace(const QRect& control, const QSize& labelSize, TLabelPosition position, int spacing);

} // namespace kv
