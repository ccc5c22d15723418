/*
 * Lists the input switches with member pointers into OptionSettings, and derives, from two
 * settings, the server writes that turn one into the other.
 */
#include "output/OptionSettings.h"

namespace kv {

const QList<InputSwitch>& inputSwitches()
{
    // Table order is the order of the writes; the fourth value picks all programs or the current
    // program.
    static const QList<InputSwitch> switches{
        {"InputSettings001", "IsFocusPageOne", true, true, &OptionSettings::focusPageOne},
        {"InputSettings002", "IsKeepOnAdd", true, true, &OptionSettings::keepOnAdd},
        {"InputSettings003", "IsColorManage", false, false, &OptionSettings::colorManage},
        {"InputSettings004", "FastInputEnabled", true, false, &OptionSettings::fastInput},
    };
    return switches;
}

QList<SettingWrite> settingChanges(const OptionSettings& before, const OptionSettings& after,
                                   const QString& currentProgram)
{
    QList<SettingWrite> writes;
    const QString allPrograms = QLatin1String(OptionSettings::AllPrograms);
    for (const InputSwitch& input : inputSwitches()) {
        const bool value = after.*(input.member);
        if (before.*(input.member) == value)
            continue;
        // Example: turning only fastInput off gives one write, under the current program:
        // "InputSettings004/FastInputEnabled" = "False".
        writes.append({input.allPrograms ? allPrograms : currentProgram,
                       QLatin1String(input.section) + QLatin1Char('/') + QLatin1String(input.key),
                       value ? QStringLiteral("True") : QStringLiteral("False")});
    }
    // Any change in the number switches writes the whole document once.
    if (before.numbers != after.numbers)
        writes.append({allPrograms, QStringLiteral("."), after.numbers.ToDocument()});
    return writes;
}

} // namespace kv
