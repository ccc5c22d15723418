// SilentAbort: abandons the current operation without an error message, for the
// cases where the user has already been told (a warning answered with Cancel, a
// field or record refused by its validation after its message).
//
// It lives with the data sets because their validation handlers raise it through
// every layer above: a control writing a field, a grid moving its cursor, a form's
// command posting a record. Whoever runs a user operation (an event handler, a
// command) catches SilentAbort before any handler that reports errors and simply
// stops; it is never shown and never logged. It derives from std::exception only
// so that a catch-all keeps working; such a catch-all must let SilentAbort pass.
#pragma once

#include <exception>

namespace kv {

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace kv
