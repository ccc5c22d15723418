// TKvBtnDBEdit: a labelled data-aware edit (TKvDBEdit) with its own lookup button
// ("F2Button", a TGSpeedButton) at its right.
//
// The button is a square of the edit's height, ButtonSpacing pixels (2) right of
// the edit, shows picture GlyphIndex (8, the lookup picture) and ButtonHint as its
// hint, and follows the edit's parent, place, enabled state and visibility
// (ControlFollower). A click calls OnDialog when one is assigned and does nothing
// else; otherwise it does what F2 does in the edit (ControlLookupRequest.h). The
// edit owns its button. OnDialog's argument starts Empty and is not read back.
#pragma once

#include "controls/TKvDBEdit.h"
#include "platform/automation/Variant.h"

#include <functional>

class TGSpeedButton;

class TKvBtnDBEdit : public TKvDBEdit {
    Q_OBJECT
    Q_PROPERTY(int ButtonSpacing READ ButtonSpacing WRITE SetButtonSpacing)
    Q_PROPERTY(int GlyphIndex READ GlyphIndex WRITE SetGlyphIndex)
    Q_PROPERTY(QString ButtonHint READ ButtonHint WRITE SetButtonHint)

public:
    using DialogEvent = std::function<void(QObject* sender, kv::Variant& argument)>;

    explicit TKvBtnDBEdit(QWidget* parent = nullptr);
    ~TKvBtnDBEdit() override;

    TGSpeedButton* F2Button() const;
    int ButtonSpacing() const { return buttonSpacing_; }
    void SetButtonSpacing(int spacing);
    int GlyphIndex() const;
    void SetGlyphIndex(int index);
    QString ButtonHint() const;
    void SetButtonHint(const QString& hint);

    DialogEvent OnDialog;

protected:
    bool event(QEvent* event) override;

private:
    void ButtonClick();

    int buttonSpacing_ = 2;
    kv::ControlFollower button_;
};
