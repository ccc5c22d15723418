/*
 * Platform-backed defaults of the host: the system code page, narrowed to 936, 950 or 437, and the
 * platform beep.
 */
#include "framework/data/BrokersHost.h"

#include "platform/system/SystemInfo.h"

namespace kv {

BrokersHost::~BrokersHost() = default;

QString BrokersHost::systemCodePage() const
{
    const int codePage = SystemInfo::systemCodePage();
    return QString::number(codePage == 936 || codePage == 950 ? codePage : 437);
}

void BrokersHost::beep()
{
    SystemInfo::beep();
}

} // namespace kv
