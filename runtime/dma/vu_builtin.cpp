// The built-in translated VU1 programs. They are generated from the game's
// own microprograms with --gen-vu; this build carries none, so every VU1
// start is interpreted.
#include "runtime/dma/vu.h"

// A one-entry array keeps the declaration valid; the count says it is empty.
const VuBuiltin vu_builtin[1] = {{0, nullptr}};
const int vu_builtin_count = 0;
const u64 vu_builtin_header_hash = 0x86B1946E7D6AAAE8ull;
