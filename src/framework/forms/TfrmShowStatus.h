// TfrmShowStatus: the small progress window long exports show while they run:
// caption "Status", a label "处理进度" and a gauge `StatusBar`.
//
// Start shows it modelessly with a text and a range, Step advances the gauge by
// one (never past its maximum), Finish closes it. A range of 0 to 0 hides the
// gauge, for work whose length is unknown. It never blocks and never asks the
// user anything; the work itself stays with the caller, on the UI thread.
#pragma once

#include "framework/forms/TfrmRadical.h"

class QLabel;
class QProgressBar;

class TfrmShowStatus : public TfrmRadical {
    Q_OBJECT

public:
    explicit TfrmShowStatus(QWidget* owner = nullptr);

    void FormCreate() override;

    void Start(const QString& text, int minimum, int maximum);
    void Step();
    void Finish();

    QLabel* Label() const { return label_; }
    QProgressBar* StatusBar() const { return statusBar_; }

private:
    QLabel* label_ = nullptr;
    QProgressBar* statusBar_ = nullptr;
};
