// TField: one column of a client data set as the forms and data modules see it:
// its name, type and size, how it is labelled and shown (display label, width,
// visibility, display and edit formats, edit mask), whether it may be changed,
// and its value in the data set's current record, read and written as text,
// number, boolean, date or Variant.
//
// The four events the framework hooks are public std::function members, so a
// data module can read, save, replace and restore them: OnGetText (display text
// and edit text), OnSetText (typed text), OnValidate (before a new value is kept;
// throwing refuses it and leaves the old value) and OnChange (after it is kept).
//
// A field holds no values itself: it reads and writes the record its data set
// points at (the current record, the record being edited, or the row a grid is
// painting). Fields are owned by their data set. Default fields (made from a
// provider's packet) die with the data set's Close; fields added before opening
// (persistent fields) live as long as the data set. Hold fields in a QPointer
// where a Close may pass in between.
#pragma once

#include "platform/automation/Variant.h"
#include "platform/dataset/FieldType.h"

#include <QObject>
#include <QString>
#include <functional>

class TClientDataSet;

class TField : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FieldName READ FieldName)
    Q_PROPERTY(QString DisplayLabel READ DisplayLabel WRITE SetDisplayLabel)
    Q_PROPERTY(int DisplayWidth READ DisplayWidth WRITE SetDisplayWidth)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat WRITE SetEditFormat)
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(int Index READ Index WRITE SetIndex)
    Q_PROPERTY(int Size READ Size)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString DisplayText READ DisplayText)

public:
    using GetTextEvent = std::function<void(TField& sender, QString& text, bool displayText)>;
    using SetTextEvent = std::function<void(TField& sender, const QString& text)>;
    using FieldNotifyEvent = std::function<void(TField& sender)>;

    TField(TClientDataSet* dataSet, const QString& fieldName, kv::FieldType dataType, int size,
           kv::FieldKind fieldKind);
    ~TField() override;

    TClientDataSet* DataSet() const { return dataSet_; }
    QString FieldName() const { return fieldName_; }
    kv::FieldType DataType() const { return dataType_; }
    kv::FieldKind FieldKind() const { return fieldKind_; }
    bool IsCalculated() const { return fieldKind_ != kv::FieldKind::Data; }
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }

    QString DisplayLabel() const { return displayLabel_.isEmpty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const QString& label);
    bool HasDisplayLabel() const { return !displayLabel_.isEmpty(); }
    int DisplayWidth() const;
    void SetDisplayWidth(int width);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    QString DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format);
    QString EditFormat() const { return editFormat_; }
    void SetEditFormat(const QString& format) { editFormat_ = format; }
    QString EditMask() const { return editMask_; }
    void SetEditMask(const QString& mask) { editMask_ = mask; }
    // Position among the data set's fields; setting it moves the field.
    int Index() const;
    void SetIndex(int index);

    // The value in the record the data set points at. Null reads as "", 0 or false.
    kv::Variant Value() const;
    void SetValue(const kv::Variant& value);
    kv::Variant AsVariant() const { return Value(); }
    void SetAsVariant(const kv::Variant& value) { SetValue(value); }
    bool IsNull() const;
    void Clear() { SetValue(kv::Variant::null()); }

    QString AsString() const;
    void SetAsString(const QString& text);
    int AsInteger() const;
    void SetAsInteger(int value) { SetValue(kv::Variant(value)); }
    std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t value) { SetValue(kv::Variant(value)); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(kv::Variant(value)); }
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double value) { SetAsFloat(value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(kv::Variant(value)); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value) { SetValue(kv::Variant(value)); }

    // Text for editing and for display, through OnGetText when it is set.
    QString Text() const;
    QString DisplayText() const;
    // Typed text, through OnSetText when it is set, else SetAsString.
    void SetText(const QString& text);
    // The text the field gives without OnGetText (what a handler usually starts from).
    QString DefaultText(bool displayText) const;
    bool CanModify() const;

    GetTextEvent OnGetText;
    SetTextEvent OnSetText;
    FieldNotifyEvent OnValidate;
    FieldNotifyEvent OnChange;

    // Converts a value to what this field's type stores; throws DataSetError.
    static kv::Variant ConvertValue(kv::FieldType type, const kv::Variant& value, const QString& fieldName);

private:
    friend class TClientDataSet;
    QString FormatNumber(bool displayText) const;
    QString FormatDate(bool displayText) const;

    TClientDataSet* dataSet_;
    QString fieldName_;
    kv::FieldType dataType_;
    kv::FieldKind fieldKind_;
    int size_;
    QString displayLabel_;
    int displayWidth_ = -1;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    QString displayFormat_;
    QString editFormat_;
    QString editMask_;
    bool defaultField_ = false;     // made from a packet; destroyed on Close
    int column_ = -1;               // storage column (data fields) or calculated slot
};
