// The built-in cheat list, in the cheats.txt format. It is empty for now
// apart from this note: codes are added here as the game's addresses are
// worked out. The loader's "Max EXP" rule (a type-2 value of 99999999 in
// such a cheat becomes 05000000) applies to whatever is listed here.
#include "runtime/host/cheats.h"

const char cheats_db[] =
    "// Built-in codes: group name lines, cheat name lines, then code lines\n"
    "// of the form AAAAAAAA VVVVVVVV.\n";
