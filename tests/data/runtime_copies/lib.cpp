// The check's fixture: a library of a function, a global and an inline
// function, built both as a shared library and as a static one.
#include "lib.h"

int fixture_counter = 1;

int fixture_count() { return ++fixture_counter; }
