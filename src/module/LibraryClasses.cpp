/*
 * Defines both class variables as null until the library's load code assigns them.
 */
#include "module/LibraryClasses.h"

DLLControllerClassRef DLLControllerClass = nullptr;
frmRadicalClassRef frmRadicalClass = nullptr;
