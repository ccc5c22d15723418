/*
 * Shows messages and dialogs with Qt widgets, parented to the application's active window.
 * showMessage builds a QMessageBox from a MessageRequest with only the requested buttons, each
 * given a Qt role. It remembers which Qt button stands for which DialogButton, runs the box
 * modally and maps the clicked button back. The other two methods pass straight through to
 * QDialog::exec and QFileDialog.
 */
#include "platform/ui/QtDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace kv {

namespace {

QMessageBox::Icon iconOf(DialogType type)
{
    // Custom, and any type not listed, gets no icon.
    switch (type) {
    case DialogType::Error: return QMessageBox::Critical;
    case DialogType::Warning: return QMessageBox::Warning;
    case DialogType::Information: return QMessageBox::Information;
    case DialogType::Confirmation: return QMessageBox::Question;
    case DialogType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(DialogButton button)
{
    // The role decides where Qt places the button and what it counts as; any button not listed
    // takes AcceptRole.
    switch (button) {
    case DialogButton::Cancel:
    case DialogButton::Abort: return QMessageBox::RejectRole;
    case DialogButton::No:
    case DialogButton::NoToAll: return QMessageBox::NoRole;
    case DialogButton::Yes:
    case DialogButton::YesToAll:
    case DialogButton::All: return QMessageBox::YesRole;
    case DialogButton::Help: return QMessageBox::HelpRole;
    default: break;
    }
    return QMessageBox::AcceptRole;
}

// A box sizes itself by its text and buttons; a short text under a long caption
// would cut the caption in the title bar. A spacer as wide as the caption (and the
// title bar's buttons) keeps it whole.
void keepTitleWhole(QMessageBox& box)
{
    // A box whose layout is not a grid gets no spacer.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    constexpr int TitleBarButtons = 120;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + TitleBarButtons;
    // The spacer goes in a new row that spans every column. Its height is 0 and its vertical
    // policy is fixed, so it adds width only; the layout takes ownership of it.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

DialogButton QtDialogService::showMessage(const MessageRequest& request)
{
    // NoButton keeps out Qt's own buttons, so only the requested ones appear.
    QMessageBox box(iconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    if (!request.fontName.isEmpty()) {
        QFont font = box.font();
        font.setFamily(request.fontName);
        box.setFont(font);
    }
    QHash<QAbstractButton*, DialogButton> answers;
    for (DialogButton button : request.buttons) {
        QPushButton* pushButton = box.addButton(request.captionOf(button), roleOf(button));
        answers.insert(pushButton, button);
        // The default button is the one Enter presses, and Cancel, when requested, is also the one
        // Escape presses.
        if (button == request.effectiveDefault())
            box.setDefaultButton(pushButton);
        if (button == DialogButton::Cancel)
            box.setEscapeButton(pushButton);
    }
    keepTitleWhole(box);
    box.exec();
    // Closing the box without a button (window manager) answers as Escape would.
    const DialogButton answer = answers.value(box.clickedButton(), DialogButton::None);
    // Without a Cancel button among those requested, closing the box this way answers
    // DialogButton::None.
    if (answer == DialogButton::None && request.buttons.contains(DialogButton::Cancel))
        return DialogButton::Cancel;
    return answer;
}

int QtDialogService::execModal(QDialog& dialog)
{
    return dialog.exec();
}

QString QtDialogService::askSaveFileName(const SaveFileRequest& request)
{
    // Returns an empty string when the user cancels.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.caption, request.suggestedName,
                                        request.filter);
}

} // namespace kv
