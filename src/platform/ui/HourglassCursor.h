// HourglassCursor: shows the wait cursor for the lifetime of the guard, for the
// long synchronous operations (queries, exports) that block the user interface.
// Guards nest: each one pushes the wait cursor and its destructor restores what was
// shown before, also when the operation leaves by an exception.
#pragma once

namespace kv {

class HourglassCursor {
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;
};

} // namespace kv
