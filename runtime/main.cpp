// The program's entry.
#include <cstdio>

#include "cpu.h"
#include "memory.h"
#include "platform.h"

// Builds the function tables, publishes the game's table and count to the runtime, then allocates
// guest memory; a failed step returns through fail.
int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (rt_functab_build() != 0) return fail("The translated game's function tables are inconsistent.");
    rt_functab = game_functab;
    rt_functab_count = game_functab_count;
    if (!memory_init()) return fail("Cannot allocate the guest memory.");
    return 0;
}
