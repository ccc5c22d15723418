// ColorSwitches: the colour conditions a user switched off for the session, as
// the client sends them with its request for colour data (the third element,
// "gdHead:2,3;edMA002:1": component name, ":", the condition numbers from 1 in
// the definition's order). Switched-off conditions are taken out before the
// styling is computed, so the next condition that holds colours the record.
//
// Unknown names, numbers out of range and text that is not of this shape are
// ignored: the client asks only to switch conditions off, never to add any.
#pragma once

#include "appserver/objects/ColorRules.h"
#include "platform/automation/Variant.h"

#include <vector>

namespace kv::server {

class ColorSwitches {
public:
    // The switched-off text of a colour request ("" when none is given).
    static QString fromRequest(const Variant& request);
    static void apply(std::vector<ColorComponent>& components, const QString& switchedOff);
};

} // namespace kv::server
