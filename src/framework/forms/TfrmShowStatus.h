// TfrmShowStatus: the small progress window long exports show while they run:
// caption "Status", a label "处理进度", a gauge `StatusBar` and the button
// "取消" (btnCancel) that asks the work to stop.
//
// Start shows it with a text and a range, Step advances the gauge by one (never
// past its maximum), Finish closes it. A range of 0 to 0 hides the gauge, for
// work whose length is unknown. The work stays with the caller, on the UI
// thread: Step lets the window repaint and take the cancel click at most every
// tenth of a second (and at the first step), so a step per record costs
// next to nothing; the caller asks Cancelled() after its step and stops. While
// shown the window is modal, so those events reach no other window of the
// application. It never asks the user anything.
#pragma once

#include "framework/forms/TfrmRadical.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmShowStatus : public TfrmRadical {
    Q_OBJECT

public:
    explicit TfrmShowStatus(QWidget* owner = nullptr);

    void FormCreate() override;

    void Start(const QString& text, int minimum, int maximum);
    void Step();
    void Finish();
    // A larger count of work once it is known (more records were fetched).
    void SetMaximum(int maximum);

    bool Cancelled() const { return cancelled_; }
    int Position() const { return position_; }

    QLabel* Label() const { return label_; }
    QProgressBar* StatusBar() const { return statusBar_; }
    QPushButton* CancelButton() const { return cancelButton_; }

private:
    void ShowProgress();

    QLabel* label_ = nullptr;
    QProgressBar* statusBar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QElapsedTimer sinceShown_;
    int position_ = 0;
    bool cancelled_ = false;
    bool shownOnce_ = false;
};
