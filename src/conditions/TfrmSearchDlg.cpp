/*
 * Builds the search form's widgets, lays them out and connects its buttons and field list to the
 * form's handlers. The constructor creates every child in BuildLayout before setting the default
 * captions, so ApplyCaptions and ConvertCaptions can only run after BuildLayout. The field combo
 * shows display labels, while FieldNames holds the matching field names at the same indices.
 * SetFields fills both lists, and SelectedFieldName and SelectFieldName map between them by index.
 * Next and user field picks go to OnFindNext and OnFieldPicked, and Close rejects the dialog.
 */
#include "conditions/TfrmSearchDlg.h"

#include "conditions/TKvUserIntl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Creates a parentless widget from the given constructor arguments and names it; adding it to a
// layout later makes it a child of that layout's widget.
template <typename Widget, typename... Arguments>
Widget* named(const char* name, Arguments&&... arguments)
{
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The layout is created with the group as its parent, so adding each member to it makes that
// member a child of the group box.
QGroupBox* groupOf(const char* name, std::initializer_list<QWidget*> members, Qt::Orientation orientation)
{
    auto* group = named<QGroupBox>(name);
    QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(group))
                                                     : static_cast<QBoxLayout*>(new QHBoxLayout(group));
    for (QWidget* member : members)
        layout->addWidget(member);
    return group;
}

} // namespace

TfrmSearchDlg::TfrmSearchDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchDlg"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // ApplyCaptions writes into the children that BuildLayout creates, so this order is required.
    BuildLayout();
    ApplyCaptions(TKvUserDialogInfo());

    // Next does not close the dialog; with no OnFindNext set, a click does nothing.
    connect(btnNext, &QPushButton::clicked, this, [this] {
        if (OnFindNext)
            OnFindNext();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user pick, not on the setCurrentIndex calls in SetFields or
    // SelectFieldName, so OnFieldPicked sees only user choices.
    connect(cbbFields, &QComboBox::activated, this, [this](int index) {
        if (OnFieldPicked)
            OnFieldPicked(index);
    });
}

void TfrmSearchDlg::BuildLayout()
{
    lblSearchText = named<QLabel>("lblSearchText");
    cbbText = named<QComboBox>("cbbText");
    cbbText->setEditable(true);
    // Typed texts are not added to the drop-down entries.
    cbbText->setInsertPolicy(QComboBox::NoInsert);
    cbbText->setMinimumContentsLength(24);
    lblSearchText->setBuddy(cbbText);

    chkCase = named<QCheckBox>("chkCase");
    chkWholeWords = named<QCheckBox>("chkWholeWords");
    cbbFields = named<QComboBox>("cbbFields");
    rbForward = named<QRadioButton>("rbForward");
    rbBackward = named<QRadioButton>("rbBackward");
    rbCursor = named<QRadioButton>("rbCursor");
    rbBeginning = named<QRadioButton>("rbBeginning");
    grpOptions = groupOf("grpOptions", {chkCase, chkWholeWords}, Qt::Vertical);
    grpFields = groupOf("grpFields", {cbbFields}, Qt::Vertical);
    grpDirection = groupOf("grpDirection", {rbForward, rbBackward}, Qt::Vertical);
    grpOrigin = groupOf("grpOrigin", {rbCursor, rbBeginning}, Qt::Horizontal);

    btnNext = named<QPushButton>("btnNext");
    // As default button, Next takes Enter; Close has autoDefault off so that focusing it does not
    // take Enter over.
    btnNext->setDefault(true);
    btnClose = named<QPushButton>("btnClose");
    btnClose->setAutoDefault(false);

    auto* textRow = new QHBoxLayout;
    textRow->addWidget(lblSearchText);
    textRow->addWidget(cbbText, 1);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(grpOptions, 1);
    optionRow->addWidget(grpDirection, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(textRow);
    left->addWidget(grpFields);
    left->addLayout(optionRow);
    left->addWidget(grpOrigin);
    auto* right = new QVBoxLayout;
    right->addWidget(btnNext);
    right->addWidget(btnClose);
    right->addStretch(1);

    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right);
    // The dialog keeps the size its layout asks for and cannot be resized by the user; longer
    // captions make it grow.
    main->setSizeConstraint(QLayout::SetFixedSize);
    // Radio buttons are exclusive only among siblings, so each group box holds an independent
    // pair; these are the defaults before any caller sets them.
    rbForward->setChecked(true);
    rbCursor->setChecked(true);
}

void TfrmSearchDlg::ApplyCaptions(const TKvUserDialogInfo& info)
{
    btnClose->setText(info.BtnClose);
    btnNext->setText(info.BtnNext);
    chkCase->setText(info.ChkCaseSentitive);
    chkWholeWords->setText(info.ChkWholeWords);
    grpDirection->setTitle(info.GrpDirection);
    grpFields->setTitle(info.GrpFields);
    grpOptions->setTitle(info.GrpOptions);
    grpOrigin->setTitle(info.GrpOrigin);
    lblSearchText->setText(info.LblSearchText);
    rbBackward->setText(info.RbBackward);
    rbForward->setText(info.RbForward);
    rbCursor->setText(info.RbFromCursor);
    rbBeginning->setText(info.RbFromBeginning);
}

void TfrmSearchDlg::ConvertCaptions(const std::function<QString(const QString&)>& convert)
{
    setWindowTitle(convert(windowTitle()));
    // findChildren searches all descendants, so the buttons inside the group boxes are converted
    // too; the label is not a button and is handled separately.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->setText(convert(button->text()));
    for (QGroupBox* group : findChildren<QGroupBox*>())
        group->setTitle(convert(group->title()));
    lblSearchText->setText(convert(lblSearchText->text()));
}

void TfrmSearchDlg::SetFields(const QStringList& displayLabels, const QStringList& fieldNames)
{
    cbbFields->clear();
    cbbFields->addItems(displayLabels);
    FieldNames = fieldNames;
    // Index 0 for a non-empty list; -1 for an empty one, so nothing is selected and
    // SelectedFieldName returns empty.
    cbbFields->setCurrentIndex(displayLabels.isEmpty() ? -1 : 0);
}

QString TfrmSearchDlg::SelectedFieldName() const
{
    const int index = cbbFields->currentIndex();
    // The bound is FieldNames, not the combo: with three labels and two names, selecting the third
    // entry gives an empty name.
    return index >= 0 && index < FieldNames.size() ? FieldNames.at(index) : QString();
}

bool TfrmSearchDlg::SelectFieldName(const QString& fieldName)
{
    // indexOf takes the first match; an absent name leaves the current selection unchanged. The
    // index is used in the combo on the assumption that both lists line up.
    const int index = int(FieldNames.indexOf(fieldName));
    if (index < 0)
        return false;
    cbbFields->setCurrentIndex(index);
    return true;
}

QString TfrmSearchDlg::SearchText() const
{
    // For the editable combo this is the edit text as typed, untrimmed.
    return cbbText->currentText();
}
