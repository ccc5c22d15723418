// LookUpRequest: what a form asks the shell's lookup window for (TBrokers::LookUp).
//
// The broker completes it with the session's identity, the form's window handle
// and rights, the product id and the base-data rights setting, and sends it as one
// array of 19 elements:
//   [0] key  [1] secondKey  [2] extraParameter  [3] option  [4] textOption
//   [5] Company  [6] DBName  [7] window handle (windowHandle, or the form's when 0)
//   [8] 1  [9] secondOption  [10] the manager's "ProductID" (3 when unreadable)
//   [11]..[13] texts  [14] server setting "BaseLimited"
//   [15] the form offers edit or delete  [16] the form offers add or query
//   [17] the manager object  [18] UserID
// What the keys mean is the lookup window's business.
#pragma once

#include "platform/automation/Variant.h"

#include <QString>
#include <array>

namespace kv {

struct LookUpRequest {
    Variant key;
    Variant secondKey;
    Variant extraParameter;
    bool option = false;
    QString textOption;
    qint64 windowHandle = 0;
    bool secondOption = false;
    std::array<QString, 3> texts;
};

} // namespace kv
