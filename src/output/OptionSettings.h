// OptionSettings: what the options dialog keeps for a user, and where the
// server keeps each piece: the four input switches, each under its key path
// ("InputSettings002/IsKeepOnAdd") and program code (all programs,
// "********************", or the current program), and the number switches as
// one document under the key path "." of all programs.
//
// Changes() lists the writes that turn one set of settings into another, in the
// order the dialog makes them: each changed input switch, then the number
// document once when any number switch changed. Plain values; the calls are the
// dialog's.
#pragma once

#include "framework/data/NumberDisplaySettings.h"

#include <QList>
#include <QString>

namespace kv {

struct OptionSettings {
    static constexpr const char* AllPrograms = "********************";

    bool keepOnAdd = true;
    bool focusPageOne = true;
    bool colorManage = false;
    bool fastInput = true;
    NumberDisplaySettings numbers;

    bool operator==(const OptionSettings&) const = default;
};

// One "SetUserDefine" call: under which program code, which key path, what value.
struct SettingWrite {
    QString programCode;
    QString keyPath;
    QString value;
    bool operator==(const SettingWrite&) const = default;
};

// One input switch: its section and key, the default for a user who never chose,
// and whether it is kept for all programs or for the current one.
struct InputSwitch {
    const char* section;
    const char* key;
    bool defaultValue;
    bool allPrograms;
    bool OptionSettings::*member;
};

const QList<InputSwitch>& inputSwitches();

QList<SettingWrite> settingChanges(const OptionSettings& before, const OptionSettings& after,
                                   const QString& currentProgram);

} // namespace kv
