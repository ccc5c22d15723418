// SilentAbort: abandons the current operation without an error message, for the
// cases where the user has already been told (a warning answered with Cancel).
//
// Whoever runs a user operation (an event handler, a command) catches SilentAbort
// before any handler that reports errors and simply stops; it is never shown and
// never logged. It derives from std::exception only so that a catch-all keeps
// working; such a catch-all must let SilentAbort pass.
#pragma once

#include <exception>

namespace kv {

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

} // namespace kv
