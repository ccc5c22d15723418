#include "framework/forms/TfrmShowStatus.h"

#include "environment/TCodeConverter.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfrmShowStatus::TfrmShowStatus(QWidget* owner)
    : TfrmRadical(owner)
{
    setObjectName(QStringLiteral("frmShowStatus"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    SetCaption(QStringLiteral("Status"));

    label_ = new QLabel(QStringLiteral("处理进度"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    statusBar_ = new QProgressBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setTextVisible(false);
    statusBar_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(statusBar_);
    setMinimumWidth(320);
}

void TfrmShowStatus::FormCreate()
{
    TfrmRadical::FormCreate();
}

void TfrmShowStatus::Start(const QString& text, int minimum, int maximum)
{
    const QString shown = KvConverter() ? KvConverter()->ToDisplayText(text) : text;
    SetCaption(shown);
    label_->setText(shown);
    statusBar_->setRange(minimum, qMax(minimum, maximum));
    statusBar_->setValue(minimum);
    statusBar_->setVisible(minimum != 0 || maximum != 0);
    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
}

void TfrmShowStatus::Step()
{
    if (statusBar_->value() < statusBar_->maximum())
        statusBar_->setValue(statusBar_->value() + 1);
}

void TfrmShowStatus::Finish()
{
    close();
}
