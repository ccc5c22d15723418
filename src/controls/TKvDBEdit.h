// TKvDBEdit: a data-aware edit (TDBEdit) with its own caption label (EditLabelBinding).
//
// Caption is the label's text; LabelPosition (lpLeft by default) and LabelSpacing
// (4 pixels) say where the label stands. Binding the edit to a field (DataField)
// makes the field's display label the caption. The edit owns its label.
#pragma once

#include "controls/EditLabelBinding.h"
#include "controls/TDBEdit.h"

class TKvDBEdit : public TDBEdit {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int LabelPosition READ LabelPosition WRITE SetLabelPosition)
    Q_PROPERTY(int LabelSpacing READ LabelSpacing WRITE SetLabelSpacing)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit TKvDBEdit(QWidget* parent = nullptr);
    ~TKvDBEdit() override;

    QLabel* EditLabel() const { return label_.label(); }
    QString Caption() const { return label_.caption(); }
    void SetCaption(const QString& caption) { label_.setCaption(caption); }
    TLabelPosition LabelPositionValue() const { return label_.position(); }
    int LabelPosition() const { return int(label_.position()); }
    void SetLabelPosition(int position);
    int LabelSpacing() const { return label_.spacing(); }
    void SetLabelSpacing(int spacing) { label_.setSpacing(spacing); }
    // Binds the field and makes its display label the caption.
    void SetDataField(const QString& fieldName);

protected:
    bool event(QEvent* event) override;

private:
    kv::EditLabelBinding label_;
};
