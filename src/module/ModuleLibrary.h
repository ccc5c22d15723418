// ModuleLibrary: facts about this module's own library file, as the module needs
// them: its full path (the form derives the program id from the file name) and
// its title (the file name without extension), the caption of the library's plain
// message boxes.
//
// Both come from the operating system's record of where this code was loaded
// from, so a renamed library reports its new name.
#pragma once

#include <QString>

namespace kv {

class ModuleLibrary {
public:
    static QString path();
    static QString title();
};

} // namespace kv
