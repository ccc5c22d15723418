/*
 * Builds the colour filter dialog in code. It has a head panel with the colour management check
 * box, a scroll area holding one positioned check box per copied condition, and OK and Cancel
 * buttons. The buttons only end the modal run with their result. Show loads the caller's flags
 * into the boxes and runs the form modally. Only on OK does it write the box states back and store
 * a changed colour management setting through the broker. Boxes and the caller's conditions are
 * paired by position, up to the shorter of the two lists.
 */
#include "output/TColorQBEForm.h"

#include "framework/data/TBrokers.h"
#include "framework/forms/ModalFormHost.h"
#include "output/ColorStyling.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The box layout in pixels: left margin, minimum row pitch and top margin of the scroll area's
// content.
constexpr int BoxLeft = 20;
constexpr int BoxPitch = 20;
constexpr int BoxTop = 5;

} // namespace

TColorQBEForm::TColorQBEForm(QWidget* owner, TBrokers* brokers, const TColorConditions& conditions)
    : TKVForm(owner), brokers_(brokers)
{
    setObjectName(QStringLiteral("ColorQBEForm"));
    setWindowFlags(Qt::Dialog);
    // The copy is taken before CreateComponents, which builds one box per copied condition.
    conditions_.Assign(conditions);
    CreateComponents();
}

TColorQBEForm::~TColorQBEForm() = default;

void TColorQBEForm::FormCreate()
{
    TKVForm::FormCreate();
    ConvertFormOnce();
}

void TColorQBEForm::CreateComponents()
{
    SetCaption(QStringLiteral("颜色筛选"));
    auto* layout = new QVBoxLayout(this);

    pnlHead = new QWidget(this);
    pnlHead->setObjectName(QStringLiteral("pnlHead"));
    auto* head = new QHBoxLayout(pnlHead);
    head->setContentsMargins(0, 0, 0, 0);
    chkColorManage = new QCheckBox(QStringLiteral("启用颜色管理"), pnlHead);
    chkColorManage->setObjectName(QStringLiteral("chkColorManage"));
    head->addWidget(chkColorManage);
    layout->addWidget(pnlHead);
    ConnectHandler(chkColorManage, &QCheckBox::clicked, QStringLiteral("chkColorManageClick"),
                   [this] { chkColorManageClick(); });

    boxMain = new QScrollArea(this);
    boxMain->setObjectName(QStringLiteral("boxMain"));
    // With resizing off, the content widget keeps the size CreateConditionBoxes gives it, so
    // scroll bars appear when the boxes do not fit.
    boxMain->setWidgetResizable(false);
    boxMain->setWidget(new QWidget(boxMain));
    layout->addWidget(boxMain, 1);
    CreateConditionBoxes();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BBOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    BBOK->setObjectName(QStringLiteral("BBOK"));
    BBOK->setDefault(true);
    BBCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    BBCancel->setObjectName(QStringLiteral("BBCancel"));
    buttons->addWidget(BBOK);
    buttons->addWidget(BBCancel);
    layout->addLayout(buttons);
    ConnectHandler(BBOK, &QPushButton::clicked, QStringLiteral("BBOKClick"),
                   [this] { kv::ModalFormHost::Finish(*this, int(kv::DialogButton::OK)); });
    ConnectHandler(BBCancel, &QPushButton::clicked, QStringLiteral("BBCancelClick"),
                   [this] { kv::ModalFormHost::Finish(*this, int(kv::DialogButton::Cancel)); });
}

// One box per condition at the places the colour editor gives them; a row is at
// least as high as a box needs, so large fonts are not cut.
void TColorQBEForm::CreateConditionBoxes()
{
    QWidget* area = boxMain->widget();
    int right = 0;
    int bottom = 0;
    for (int index = 0; index < conditions_.Count(); ++index) {
        const TColorCondition& condition = conditions_.Items(index);
        auto* box = new QCheckBox(condition.msg, area);
        box->setObjectName(QStringLiteral("chkColor%1").arg(index));
        ShowConditionColours(*box, condition);
        const QFontMetrics metrics(box->font());
        // Example: with a box height hint of 24, the pitch is 24 rather than 20, and box 2 sits at
        // y = 2 * 24 + 5 = 53.
        const int pitch = std::max(BoxPitch, box->sizeHint().height());
        // The width fits the caption plus three digit widths and 4 pixels, and is never less than
        // the box's own hint.
        const int width = std::max(box->sizeHint().width(),
                                   metrics.horizontalAdvance(condition.msg) + 3 * metrics.horizontalAdvance(QLatin1Char('0')) + 4);
        box->setGeometry(BoxLeft, index * pitch + BoxTop, width, box->sizeHint().height());
        right = std::max(right, BoxLeft + width);
        // Each box overwrites bottom, so after the loop it marks the end of the last row.
        bottom = index * pitch + BoxTop + pitch;
        boxes_ << box;
    }
    // The content widget gets a margin to the right and below. The scroll area's minimum size
    // follows the content but is capped at 600 by 400, beyond which it scrolls.
    area->resize(right + BoxLeft, bottom + BoxTop);
    boxMain->setMinimumWidth(std::min(right + 2 * BoxLeft, 600));
    boxMain->setMinimumHeight(std::min(bottom + 2 * BoxTop, 400));
}

// A caption in the same colour as its background (red on red) is shown in the
// complement, as the grid shows such a record.
void TColorQBEForm::ShowConditionColours(QCheckBox& box, const TColorCondition& condition)
{
    QPalette palette = box.palette();
    const auto background = kv::colorstyling::colorOf(condition.bkcolor);
    auto text = kv::colorstyling::colorOf(condition.colorx);
    // Autofill is turned on because a check box paints no background of its own without it.
    if (background) {
        palette.setColor(box.backgroundRole(), *background);
        palette.setColor(QPalette::Window, *background);
        box.setAutoFillBackground(true);
        if (text && text->rgb() == background->rgb())
            text = kv::colorstyling::complementOf(*text);
    }
    // A colour that colorOf cannot read leaves the palette's own text colour.
    if (text) {
        palette.setColor(box.foregroundRole(), *text);
        palette.setColor(QPalette::WindowText, *text);
    }
    box.setPalette(palette);
}

void TColorQBEForm::chkColorManageClick()
{
    const bool on = chkColorManage->isChecked();
    boxMain->setEnabled(on);
    // Unchecking the master switch clears every condition box; checking it again does not bring
    // the old states back.
    if (!on)
        for (QCheckBox* box : std::as_const(boxes_))
            box->setChecked(false);
}

bool TColorQBEForm::Show(bool& enabled, TColorConditions& conditions)
{
    chkColorManage->setChecked(enabled);
    boxMain->setEnabled(enabled);
    // The loop stops at the shorter list, so extra boxes or conditions are left untouched.
    for (int index = 0; index < boxes_.size() && index < conditions.Count(); ++index)
        boxes_.at(index)->setChecked(conditions.Items(index).enabled);
    int result = 0;
    {
        // The host is scoped to this block, so it is destroyed before the result is acted on.
        kv::ModalFormHost host(*this);
        result = host.Run();
    }
    // Any result other than OK, such as Cancel or Escape, leaves enabled and the caller's
    // conditions unchanged.
    if (result != int(kv::DialogButton::OK))
        return false;
    for (int index = 0; index < boxes_.size() && index < conditions.Count(); ++index)
        conditions.Items(index).enabled = boxes_.at(index)->isChecked();
    const bool nowEnabled = chkColorManage->isChecked();
    // The setting is stored only when the master switch changed; the flags of single conditions
    // are never stored here.
    if (nowEnabled != enabled)
        StoreColorManage(nowEnabled);
    enabled = nowEnabled;
    return true;
}

// Stored for the current program, where the options dialog keeps the same
// setting and where it is read first: a value kept for all programs would be
// hidden behind the program's own at the next start.
void TColorQBEForm::StoreColorManage(bool enabled)
{
    // Without a broker, the change holds for this session only.
    if (!brokers_)
        return;
    try {
        // The value is stored as the text "True" or "False", keyed by company, user and program.
        brokers_->CallCounter(QStringLiteral("SetUserDefine"),
                              kv::Variant::arrayOf({brokers_->Company, brokers_->UserID, brokers_->ProgramID,
                                                    QStringLiteral("InputSettings003/IsColorManage"),
                                                    enabled ? QStringLiteral("True") : QStringLiteral("False")}));
    } catch (const std::exception&) {
        // The state holds for this session; the next start reads the stored one.
    }
}

bool TColorQBEForm::FormKeyDown(QKeyEvent* event)
{
    // Escape is routed through the Cancel button, so it ends the dialog exactly as Cancel does;
    // other keys return false and are left to the form.
    if (event->key() == Qt::Key_Escape) {
        BBCancel->click();
        return true;
    }
    return false;
}
