#include "venq31/TfrmVenQ31.h"

#include "controls/TDBCheckBox.h"
#include "controls/TDBEdit.h"
#include "venq31/TdmVenQ31.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString CurrencyHint = QStringLiteral("[F2]币种信息查询");
const QString DateHint = QStringLiteral("[F2]日期快手");
const QString PhraseHint = QStringLiteral("[F2]常用语查询");

// Columns of the head grid: label, value, second value | label, value.
constexpr int LeftLabel = 0;
constexpr int LeftValue = 1;
constexpr int LeftSecond = 2;
constexpr int Gap = 3;
constexpr int RightLabel = 4;
constexpr int RightValue = 5;

} // namespace

TfrmVenQ31::TfrmVenQ31(QWidget* owner)
    : TfrmSingle(owner)
{
    setObjectName(QStringLiteral("frmVenQ31"));
    resize(820, 380);
}

TfrmVenQ31::~TfrmVenQ31() = default;

void TfrmVenQ31::FormCreate()
{
    module_ = new TdmVenQ31(this);
    module_->setObjectName(QStringLiteral("dmVenQ31"));
    SetDataModule(module_);
    BuildHeadPage();
    BuildMemo();
    TfrmSingle::FormCreate();
    versionString_ = QString::fromLatin1(Version);
}

void TfrmVenQ31::ReadClientProfile()
{
    TfrmSingle::ReadClientProfile();
    // An inquiry: Query only (the shell's rights may clear it further).
    SetCommandMask(4);
}

QLabel* TfrmVenQ31::CreateFieldLabel(QWidget* page, const QString& fieldName, QWidget* buddy)
{
    auto* label = new QLabel(module_->cdsMain()->FieldByName(fieldName)->DisplayLabel(), page);
    label->setObjectName(QStringLiteral("lbl") + fieldName);
    label->setBuddy(buddy);
    return label;
}

// A read-only edit of the field, wide enough for its display width.
QWidget* TfrmVenQ31::CreateFieldEdit(QWidget* page, const QString& fieldName, const QString& hint)
{
    TField* field = module_->cdsMain()->FieldByName(fieldName);
    auto* edit = new TDBEdit(page);
    edit->setObjectName(QStringLiteral("ed") + fieldName);
    edit->SetDataSource(module_->dsMain());
    edit->SetDataField(fieldName);
    edit->SetReadOnly(true);
    edit->setToolTip(hint);
    const int characterWidth = edit->fontMetrics().averageCharWidth();
    // A short value needs no more room than it can hold, whatever its label's width.
    const int characters = qBound(3, qMin(field->DisplayWidth(), field->Size() + 4), 30);
    edit->setMinimumWidth(characterWidth * (characters + 3));
    if (characters <= 12)
        edit->setMaximumWidth(characterWidth * (characters + 8));
    return edit;
}

// Label and edit of a field into a grid row; the edit may span columns.
void TfrmVenQ31::AddLabelledField(QGridLayout* grid, int row, int column, const QString& fieldName,
                                  const QString& hint, int span)
{
    QWidget* page = grid->parentWidget();
    QWidget* edit = CreateFieldEdit(page, fieldName, hint);
    grid->addWidget(CreateFieldLabel(page, fieldName, edit), row, column, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(edit, row, column + 1, 1, span);
}

void TfrmVenQ31::BuildHeadPage()
{
    QWidget* page = HeadPage();

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->setColumnMinimumWidth(Gap, 24);
    grid->setColumnStretch(LeftSecond, 1);
    grid->setColumnStretch(RightValue, 1);

    AddLabelledField(grid, 0, LeftLabel, QStringLiteral("MA001"));
    grid->addWidget(CreateFieldEdit(page, QStringLiteral("MA002")), 0, LeftSecond);
    AddLabelledField(grid, 0, RightLabel, QStringLiteral("MA021"), CurrencyHint);
    AddLabelledField(grid, 1, LeftLabel, QStringLiteral("MA012"), {}, 2);
    AddLabelledField(grid, 1, RightLabel, QStringLiteral("MA022"), DateHint);
    AddLabelledField(grid, 2, LeftLabel, QStringLiteral("MA013"), {}, 2);
    AddLabelledField(grid, 2, RightLabel, QStringLiteral("MA023"), DateHint);

    // The three grades side by side under the first column.
    auto* grades = new QHBoxLayout;
    grades->setSpacing(8);
    for (const char* fieldName : {"MA031", "MA032", "MA033"}) {
        const QString name = QString::fromLatin1(fieldName);
        QWidget* edit = CreateFieldEdit(page, name);
        QLabel* label = CreateFieldLabel(page, name, edit);
        if (grades->count() == 0)
            grid->addWidget(label, 3, LeftLabel, Qt::AlignRight | Qt::AlignVCenter);
        else
            grades->addWidget(label);
        grades->addWidget(edit);
        grades->addSpacing(12);
    }
    grades->addStretch(1);
    grid->addLayout(grades, 3, LeftValue, 1, 2);

    auto* batches = new TDBCheckBox(page);
    batches->setObjectName(QStringLiteral("chkMA045"));
    batches->SetDataSource(module_->dsMain());
    batches->SetDataField(QStringLiteral("MA045"));
    batches->SetValueChecked(QStringLiteral("Y"));
    batches->SetValueUnchecked(QStringLiteral("N"));
    batches->SetReadOnly(true);
    batches->setText(QStringLiteral("允许分批交货"));
    grid->addWidget(batches, 3, RightValue);

    AddLabelledField(grid, 4, LeftLabel, QStringLiteral("MA055"), PhraseHint);
    grid->addWidget(CreateFieldEdit(page, QStringLiteral("NA003")), 4, LeftSecond);
    AddLabelledField(grid, 4, RightLabel, QStringLiteral("MA026"), PhraseHint);

    // "开票日期:验收后 [MA034] 个月逢 [MA035] 日"
    QWidget* months = CreateFieldEdit(page, QStringLiteral("MA034"));
    QWidget* day = CreateFieldEdit(page, QStringLiteral("MA035"));
    auto* after = new QLabel(QStringLiteral("开票日期:验收后"), page);
    after->setObjectName(QStringLiteral("lblMA034"));
    after->setBuddy(months);
    auto* monthsLabel = new QLabel(QStringLiteral("个月逢"), page);
    monthsLabel->setObjectName(QStringLiteral("lblMA035"));
    monthsLabel->setBuddy(day);
    auto* dayLabel = new QLabel(QStringLiteral("日"), page);
    dayLabel->setObjectName(QStringLiteral("lblDay"));
    auto* closing = new QHBoxLayout;
    closing->setSpacing(6);
    for (QWidget* widget : {static_cast<QWidget*>(months), static_cast<QWidget*>(monthsLabel), day,
                            static_cast<QWidget*>(dayLabel)})
        closing->addWidget(widget);
    closing->addStretch(1);
    grid->addWidget(after, 5, LeftLabel, Qt::AlignRight | Qt::AlignVCenter);
    grid->addLayout(closing, 5, LeftValue, 1, 2);
    grid->setRowStretch(6, 1);
}

void TfrmVenQ31::BuildMemo()
{
    me_ = new QPlainTextEdit(ClientArea());
    me_->setObjectName(QStringLiteral("Me"));
    me_->setPlainText(QStringLiteral("破坏数量\n破坏包装数量\n取样数量\n取样包装数量\n品号"));
    me_->setVisible(false);
}
