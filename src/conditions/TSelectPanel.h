// TSelectPanel: the range selection panel that query forms place on their
// condition pages, one per range condition. A captioned group box in which the
// user enters a from/to range (two masked edits, each with a lookup button), a
// list of discrete values (a list with lookup, delete and clear buttons), or,
// in the user-choice style, picks between the two with a check box.
//
// The panel only collects and tidies values: on leaving it the two texts are
// trimmed and a reversed range is put in order (RangeOrder). It builds no
// condition text and knows no table: ConditionMapBuilder reads IsRangeInput(),
// FromText(), ToText(), ValueType() and Items(). A lookup button asks the owning
// form for a lookup with the lookup-request event (what opens is the form's
// business).
//
// The children are created in the order of the original control and belong to
// the panel; FromEdit(), ToEdit() and ValueList() (object names "from", "to" and
// "list") are there for the form and for scripted sessions. Geometry follows
// the original in logical pixels and is recomputed on every resize and font
// change. Every event is a replaceable public handler; key, mouse and click
// events of the children are reported through the panel's own handlers. While
// IsLoading() (the form is being built) style and size swaps are not applied.
// GUI thread only.
#pragma once

#include "conditions/SelectPanelTypes.h"
#include "framework/forms/RangePanel.h"

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QItemSelection;
class QKeyEvent;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;
class TYenMaskEdit;

class TSelectPanel : public QGroupBox, public kv::RangePanel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ title WRITE setTitle)
    Q_PROPERTY(int Style READ Style WRITE SetStyleValue)
    Q_PROPERTY(int ValueType READ ValueType WRITE SetValueTypeValue)
    Q_PROPERTY(int DateType READ DateType WRITE SetDateType)
    Q_PROPERTY(QString DateSign READ DateSign WRITE SetDateSign)
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(QString HintWord READ HintWord WRITE SetHintWord)
    Q_PROPERTY(QStringList BeginWords READ BeginWords WRITE SetBeginWords)
    Q_PROPERTY(QStringList FinalWords READ FinalWords WRITE SetFinalWords)
    Q_PROPERTY(QStringList ChildHints READ ChildHints WRITE SetChildHints)
    Q_PROPERTY(QStringList ColumnCaptions READ ColumnCaptions WRITE SetColumnCaptions)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(bool UserChoice READ UserChoice WRITE SetUserChoice)
    Q_PROPERTY(bool UseVertical READ UseVertical WRITE SetUseVertical)
    Q_PROPERTY(bool CanOpenWin READ CanOpenWin WRITE SetCanOpenWin)

public:
    using NotifyEvent = std::function<void(QObject* sender)>;
    using OpenWinEvent = std::function<void(QObject* senderParent, QWidget* sender)>;
    using AcceptEvent = std::function<void(QObject* sender, bool& accept)>;
    using StyleChangingEvent =
        std::function<void(QObject* sender, TSelectStyle nowStyle, TSelectStyle newStyle, bool& accept)>;
    using StyleChangeEvent = std::function<void(QObject* sender, TSelectStyle oldStyle, TSelectStyle newStyle)>;
    using ItemSelectEvent = std::function<void(QObject* sender, QTreeWidgetItem* item, int index, bool selected)>;
    using ItemChangeEvent = std::function<void(QObject* sender, QTreeWidgetItem* item, TItemChange change)>;
    using ItemChangingEvent =
        std::function<void(QObject* sender, QTreeWidgetItem* item, TItemChange change, bool& allowChange)>;
    // Setting key to 0 swallows the key.
    using KeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers modifiers)>;
    using KeyPressEvent = std::function<void(QObject* sender, QChar& key)>;
    using MouseEvent =
        std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at)>;

    explicit TSelectPanel(QWidget* parent = nullptr);
    ~TSelectPanel() override;

    // What the query form asks of a range panel.
    NotifyEvent& EnterHandler() override { return OnEnter; }
    NotifyEvent& ExitHandler() override { return OnExit; }
    bool IsListInput() const override { return !IsRangeInput(); }
    QList<QLineEdit*> RangeEdits() const override;
    QWidget* ValueListWidget() const override;
    void SetDataKind(DataKind kind) override;
    void SetDisplayDateFormat(const QString& separator) override { SetDateSign(separator); }
    int DateStyle() const override { return DateType(); }
    void SetDateStyle(int style) override { SetDateType(style); }
    void SetEntryMask(const QString& mask) override { SetEditMask(mask); }

    // Input style and mode.
    TSelectStyle Style() const;
    // Asks OnStyleChanging; when accepted shows the children of the new mode,
    // swaps the size with OtherWidth/OtherHeight when the change goes from or to
    // sp_Range (horizontal, not loading), lays out and fires OnStyleChange.
    void SetStyle(TSelectStyle style);
    bool UserChoice() const;
    // In sp_UserChoice ticks or clears the check box as a click would; else nothing.
    void SetUserChoice(bool rangeInput);
    bool UseVertical() const;
    // Only in sp_Range; swaps the size as a style change does.
    void SetUseVertical(bool vertical);
    // Range when sp_Range, or sp_UserChoice with the box ticked; list otherwise.
    bool IsRangeInput() const;

    // The range.
    TYenMaskEdit* FromEdit() const;
    TYenMaskEdit* ToEdit() const;
    QString FromText() const;
    QString ToText() const;
    void SetFromText(const QString& text);
    void SetToText(const QString& text);
    TValueType ValueType() const;
    void SetValueType(TValueType type);
    int DateType() const;
    void SetDateType(int type);
    QString DateSign() const;
    void SetDateSign(const QString& sign);
    bool AutoChangeDateSite() const;
    void SetAutoChangeDateSite(bool on);
    QString Discard() const;
    void SetDiscard(const QString& value);
    bool UseDiscard() const;
    void SetUseDiscard(bool on);
    QString EditMask() const;
    // Applies the mask to both edits, keeping their texts, and records the blank mask text.
    void SetEditMask(const QString& mask);
    // What the from edit shows under the current mask with no value.
    QString BlankMaskText() const;
    // Steps 1 and 2 of leaving the panel: trim, then put a reversed range in order.
    void ApplyExitRule();

    // The list.
    QTreeWidget* ValueList() const;
    QStringList Items() const;
    void SetItems(const QStringList& captions);
    // Adds an item (sub-items fill the further columns) and keeps the sort order.
    QTreeWidgetItem* AddItem(const QString& caption, const QStringList& subItems = {});
    // AddItem for callers that know the panel only by its meta-object (scripted sessions).
    Q_INVOKABLE void AddCaption(const QString& caption) { AddItem(caption); }
    // Asks OnItemChanging (ctText), changes the caption and fires OnItemChange.
    bool SetItemCaption(int index, const QString& caption);
    // The delete button: asks OnDeleteClick, then deletes every selected item.
    void DeleteSelectedItems();
    // The clear button: deletes all items, focuses the list, fires OnClearClick.
    void ClearItems();
    TCheckDuplicate CheckDuplicate() const;
    // Any value but cd_None turns SortListBox on and, in list mode, removes
    // adjacent duplicates at once.
    void SetCheckDuplicate(TCheckDuplicate check);
    bool SortListBox() const;
    void SetSortListBox(bool sorted);
    // Sorts by a column as a header click does: the same column again reverses.
    void SortByColumn(int column);
    QStringList ColumnCaptions() const;
    void SetColumnCaptions(const QStringList& captions);
    bool ColumnsAutoSize() const;
    void SetColumnsAutoSize(bool on);
    bool ShowColumnHeader() const;
    void SetShowColumnHeader(bool show);
    bool HideSelection() const;
    void SetHideSelection(bool hide);

    // Captions and look.
    QStringList BeginWords() const;
    // One item serves both layouts, two or more keep the first two; empty clears
    // the list and leaves the label as it is.
    void SetBeginWords(const QStringList& words);
    QStringList FinalWords() const;
    void SetFinalWords(const QStringList& words);
    QString HintWord() const;
    void SetHintWord(const QString& word);
    // Hints of the nine children: check box, from edit, from button, to edit,
    // to button, list, list button, delete button, clear button. A shorter list
    // leaves the rest unchanged.
    QStringList ChildHints() const;
    void SetChildHints(const QStringList& hints);
    bool CanOpenWin() const;
    void SetCanOpenWin(bool show);
    int GlyphIndex() const;
    void SetGlyphIndex(int index);
    int OtherWidth() const;
    int OtherHeight() const;
    void SetOtherWidth(int width);
    void SetOtherHeight(int height);

    bool IsLoading() const;
    void SetLoading(bool loading);

    // Focuses the value list in list mode, the from edit otherwise.
    void SetFocus();

    // The children, for the form and for tests.
    QCheckBox* ChoiceCheckBox() const;
    QToolButton* FromButton() const;
    QToolButton* ToButton() const;
    QToolButton* ListButton() const;
    QToolButton* DeleteButton() const;
    QToolButton* ClearButton() const;

    OpenWinEvent OnOpenWinClick;
    NotifyEvent OnClearClick;
    AcceptEvent OnDeleteClick;
    NotifyEvent OnTypeClick;
    StyleChangingEvent OnStyleChanging;
    StyleChangeEvent OnStyleChange;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    ItemSelectEvent OnItemSelect;
    ItemChangeEvent OnItemChange;
    ItemChangingEvent OnItemChanging;
    KeyEvent OnKeyDown;
    KeyEvent OnKeyUp;
    KeyPressEvent OnKeyPress;
    NotifyEvent OnClick;
    NotifyEvent OnDblClick;
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    MouseEvent OnMouseMove;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetStyleValue(int style) { SetStyle(TSelectStyle(style)); }
    bool isRangeInput(TSelectStyle style) const;
    // Visibility and layout of the children for `style`.
    void updateChildren(TSelectStyle style);
    void layoutChildren(TSelectStyle style);
    void layoutRange(bool vertical);
    void refreshLabels(TSelectStyle style);
    void swapSizeWithOther();
    void openLookup(QWidget* target);
    void followFocus(QWidget* now);
    void leave();
    void sortList();
    void removeDuplicates();
    void reportSelection(const QItemSelection& selection, bool selected);
    // Gives the list the selection model that asks OnItemChanging (once, before its first row).
    void installSelectionModel();
    // The sender a child's mouse or click event is reported with.
    QObject* reportedSender(QObject* child) const;
    bool forwardKey(QObject* watched, QKeyEvent* event);
    void forwardMouse(QObject* watched, QEvent* event);
    void SetValueTypeValue(int type) { SetValueType(TValueType(type)); }

    struct Private;
    std::unique_ptr<Private> d;
};
