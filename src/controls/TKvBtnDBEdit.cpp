/*
 * Adds a lookup button to the labelled edit. A ControlFollower holds the button and places it with
 * the lambda at the edit's right. event passes each event to the follower after the base edit has
 * handled it. A click goes to OnDialog when one is set, otherwise to the shared lookup request.
 */
#include "controls/TKvBtnDBEdit.h"

#include "controls/ControlLookupRequest.h"
#include "controls/TGSpeedButton.h"

namespace {

TGSpeedButton* createButton()
{
    auto* button = new TGSpeedButton;
    button->setObjectName(QStringLiteral("F2Button"));
    button->SetGlyphIndex(8);
    return button;
}

} // namespace

TKvBtnDBEdit::TKvBtnDBEdit(QWidget* parent)
    : TKvDBEdit(parent),
      button_(*this, createButton(), [this](QWidget& button, const QWidget& edit) {
          const QRect place = edit.geometry();
          // The button is a square of the edit's height. An edit at x=10, width 100 and height 22,
          // with spacing 2, gets a 22×22 button at x=112.
          button.setGeometry(place.left() + place.width() + buttonSpacing_, place.top(), place.height(),
                             place.height());
      })
{
    connect(F2Button(), &QToolButton::clicked, this, &TKvBtnDBEdit::ButtonClick);
}

TKvBtnDBEdit::~TKvBtnDBEdit() = default;

TGSpeedButton* TKvBtnDBEdit::F2Button() const
{
    return qobject_cast<TGSpeedButton*>(button_.follower());
}

void TKvBtnDBEdit::SetButtonSpacing(int spacing)
{
    buttonSpacing_ = spacing;
    // The button is re-placed at once, so a new spacing shows without waiting for the edit to
    // move.
    button_.place();
}

int TKvBtnDBEdit::GlyphIndex() const
{
    // qobject_cast can give null, so the accessors fall back to 0 or an empty hint.
    return F2Button() ? F2Button()->GlyphIndex() : 0;
}

void TKvBtnDBEdit::SetGlyphIndex(int index)
{
    if (F2Button())
        F2Button()->SetGlyphIndex(index);
}

QString TKvBtnDBEdit::ButtonHint() const
{
    return F2Button() ? F2Button()->toolTip() : QString();
}

void TKvBtnDBEdit::SetButtonHint(const QString& hint)
{
    if (F2Button())
        F2Button()->setToolTip(hint);
}

bool TKvBtnDBEdit::event(QEvent* event)
{
    const bool handled = TKvDBEdit::event(event);
    // The base edit handles the event first, so the button follows the resulting geometry,
    // visibility and enabled state.
    button_.followControl(event);
    return handled;
}

void TKvBtnDBEdit::ButtonClick()
{
    if (OnDialog) {
        kv::Variant argument;
        OnDialog(this, argument);
        return;
    }
    kv::requestLookupFor(this);
}
