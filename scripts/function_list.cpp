// Lists the main executable's registered functions, one "0xADDR name" line
// each in registration order (labels, which continue a function, are left
// out). scripts/gen_function_addresses.py writes game/function_addresses.h
// from this list.
#include <cstdio>

#include "runtime/ee/cpu.h"

int main() {
    for (const FuncRecord* r = rt_game_registry.head; r; r = r->next)
        if (!r->parent) std::printf("0x%06X %s\n", r->e.addr, r->e.name);
    return 0;
}
