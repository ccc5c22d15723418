// FileReplacement: puts a finished file in its place in one step, so that a
// reader of the target path sees either what was there before or the whole new
// file, never half of one; the writers of the system write to a temporary file
// first and hand it over here.
//
// The move is a rename when source and target share a file system. Across file
// systems the source is first copied beside the target under a temporary name
// and renamed from there. An existing target is replaced. On failure the target
// is left as it was, nothing of the copy remains, and the source is left for the
// caller to remove; the answer then says why. Nothing here raises.
#pragma once

#include <QString>

namespace kv {

class FileReplacement {
public:
    // True when `target` now holds the content of `source` (and source is gone).
    static bool moveInto(const QString& source, const QString& target, QString* error = nullptr);
};

} // namespace kv
