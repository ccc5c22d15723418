// The production dialog service shows a real message box: icon by type, the
// buttons with their captions, the default button, the font; the button clicked
// comes back as the answer.
#include "platform/ui/QtDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using kv::DialogButton;
using kv::DialogType;
using kv::MessageRequest;

namespace {

// Only a visible box counts, so a box that has already been closed is not returned.
QMessageBox* shownBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Captions are compared in full, ampersand included, so 是(&Y) must be passed exactly as shown;
// null here makes showAndAnswer close the box without a button.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Shows the request; once the box is up, `inspect` looks at it and returns the
// caption of the button to click (empty: close the box without a button). A box
// that never showed fails the test, whatever the answer.
DialogButton showAndAnswer(const MessageRequest& request, const std::function<QString(QMessageBox*)>& inspect)
{
    bool seen = false;
    // A zero-delay timer fires only when an event loop runs, here the one showMessage runs while
    // the box is open. If no box is found yet, the lambda returns and seen stays false.
    QTimer answering;
    answering.setSingleShot(true);
    QObject::connect(&answering, &QTimer::timeout, [&inspect, &seen] {
        QMessageBox* box = shownBox();
        if (!box)
            return;
        seen = true;
        const QString caption = inspect(box);
        // A click ends the box with that button's answer; reject closes it with no button clicked.
        if (QAbstractButton* button = buttonWithText(box, caption))
            button->click();
        else
            box->reject();
    });
    answering.start(0);
    // Never leave a box open when inspecting failed.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the answering timer missed the box, this one closes any visible box after five seconds,
    // so showMessage returns instead of blocking the run.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (QMessageBox* box = shownBox())
            box->reject();
    });
    watchdog.start(5000);
    // This call blocks until the box closes. Both timers are locals, so one that has not fired is
    // stopped when it is destroyed at return.
    const DialogButton answer = kv::QtDialogService().showMessage(request);
    EXPECT_TRUE(seen) << "no message box was shown";
    return answer;
}

// No buttons are set, so the default request must offer a button captioned OK, and clicking it
// must answer OK for every type.
TEST(QtDialogServiceTest, TypeChoosesTheIcon)
{
    const struct {
        DialogType type;
        QMessageBox::Icon icon;
    } rows[] = {
        {DialogType::Error, QMessageBox::Critical},         {DialogType::Warning, QMessageBox::Warning},
        {DialogType::Information, QMessageBox::Information}, {DialogType::Confirmation, QMessageBox::Question},
        {DialogType::Custom, QMessageBox::NoIcon},
    };
    for (const auto& row : rows) {
        MessageRequest request;
        request.type = row.type;
        request.caption = "供应商查询";
        request.text = "文本";
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QString shownCaption;
        QString shownText;
        // The lambda only copies what it sees; the checks run after the box is gone so that a
        // failure cannot leave it open.
        EXPECT_EQ(showAndAnswer(request,
                                [&](QMessageBox* box) {
                                    shownIcon = box->icon();
                                    shownCaption = box->windowTitle();
                                    shownText = box->text();
                                    return QStringLiteral("OK");
                                }),
                  DialogButton::OK);
        EXPECT_EQ(shownIcon, row.icon) << kv::dialogTypeName(row.type).toStdString();
        EXPECT_EQ(shownCaption, "供应商查询");
        EXPECT_EQ(shownText, "文本");
    }
}

TEST(QtDialogServiceTest, ButtonsCarryTheirCaptionsAndTheClickedOneAnswers)
{
    MessageRequest request;
    request.type = DialogType::Error;
    request.buttons = {DialogButton::Yes, DialogButton::No, DialogButton::Cancel, DialogButton::YesToAll};
    request.buttonCaptions = {"是(&Y)", "否(&N)", "取消", "全是(&A)"};
    request.defaultButton = DialogButton::No;
    request.fontName = "SimSun";
    const struct {
        const char* clicked;
        DialogButton answer;
    } rows[] = {
        {"是(&Y)", DialogButton::Yes},        {"否(&N)", DialogButton::No}, {"取消", DialogButton::Cancel},
        {"全是(&A)", DialogButton::YesToAll}, {"", DialogButton::Cancel},   // closed: as Escape
    };
    // Captions are compared after sorting because the box lays out buttons in its own order. An
    // empty clicked caption closes the box without a button, which answers Cancel when Cancel is
    // offered.
    for (const auto& row : rows) {
        QStringList captions;
        QString defaultCaption;
        QString family;
        EXPECT_EQ(showAndAnswer(request,
                                [&](QMessageBox* box) {
                                    for (QAbstractButton* button : box->buttons())
                                        captions.append(button->text());
                                    defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
                                    family = box->font().family();
                                    return QString::fromUtf8(row.clicked);
                                }),
                  row.answer)
            << row.clicked;
        captions.sort();
        QStringList expected = request.buttonCaptions;
        expected.sort();
        EXPECT_EQ(captions, expected);
        EXPECT_EQ(defaultCaption, "否(&N)");
        EXPECT_EQ(family, "SimSun");
    }
}

// With no Cancel among the buttons, closing without a button answers None instead of Cancel.
TEST(QtDialogServiceTest, ABoxWithoutCancelClosedWithoutAButtonAnswersNone)
{
    MessageRequest request;
    request.buttons = {DialogButton::Yes, DialogButton::No};
    EXPECT_EQ(showAndAnswer(request, [](QMessageBox*) { return QString(); }), DialogButton::None);
}

} // namespace
