// TDesignType: which installation profile a component takes its settings from:
// the client profile (dtClient) or the server profile (dtServer).
#pragma once

enum class TDesignType { dtClient = 0, dtServer = 1 };
