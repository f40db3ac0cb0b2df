// Calls the fixture library's function, reads its global (which a program
// that loads the shared library reaches through a copy relocation) and
// calls its inline function.
#include "lib.h"

int main() { return fixture_count() + fixture_counter + fixture_twice() > 0 ? 0 : 1; }
