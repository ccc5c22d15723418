// What the user read in the message boxes a ScriptedDialogService recorded, in the
// order they were shown: each box's text as shown (boxTexts), or without the
// blanks at its ends (trimmedBoxTexts), for tests that compare the message alone.
// Suites that use it link the dialog service's library (platform/ui).
#pragma once

#include "platform/ui/ScriptedDialogService.h"

#include <QStringList>

namespace kvtest {

inline QStringList boxTexts(const kv::ScriptedDialogService& dialogs)
{
    QStringList texts;
    for (const kv::MessageRequest& request : dialogs.messages())
        texts << request.text;
    return texts;
}

inline QStringList trimmedBoxTexts(const kv::ScriptedDialogService& dialogs)
{
    QStringList texts;
    for (const QString& text : boxTexts(dialogs))
        texts << text.trimmed();
    return texts;
}

} // namespace kvtest
