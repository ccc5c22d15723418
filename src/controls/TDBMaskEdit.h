// TDBMaskEdit: a data-aware edit with an edit mask. The mask is its own EditMask
// when set, else the bound field's edit mask, in the masks' own notation
// ("!9999/99/99;1;_", see EditMask); what it writes follows the mask's rules for
// literals and blanks. An edit without any mask behaves as TDBEdit.
//
// Binding, state following and writing are TDBEdit's. A click into the edit
// while nothing is typed in it puts the cursor at its first position
// (EmptyEntryCursor). Published: "EditMask".
#pragma once

#include "controls/EditMask.h"
#include "controls/TDBEdit.h"

class TDBMaskEdit : public TDBEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)

public:
    explicit TDBMaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return editMask_; }
    void SetEditMask(const QString& mask);
    // The mask in force: the control's own, else the field's.
    QString EffectiveEditMask() const;

protected:
    void ShowField() override;
    QString PendingText() const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString editMask_;
};
