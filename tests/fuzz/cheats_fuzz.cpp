// libFuzzer target over the cheat-text reader, then the applier on what it
// read. Every cheat it keeps has codes and names of at most 95 characters,
// and applying the codes never writes outside guest RAM.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/ee/memory.h"
#include "runtime/host/cheats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = memory_init();
    if (!ready) return 0;
    // The text as its own heap copy: a read past it is caught.
    std::vector<char> text(data, data + size);
    std::vector<Cheat> list;
    cheats_parse(text.data(), text.size(), &list);
    for (const Cheat& ch : list) {
        if (ch.codes.empty() || std::strlen(ch.name) > 95 || std::strlen(ch.group) > 95) std::abort();
        cheats_apply_codes(ch.codes.data(), ch.codes.size());
    }
    for (u32 i = 0; i < RT_MEM_SLACK; i++)
        if (rt_ram[RT_RAM_SIZE + i] != 0) std::abort();
    return 0;
}
