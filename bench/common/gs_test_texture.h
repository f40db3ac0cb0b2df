// The GS benchmarks' texture: a 256x256 8-bit index picture of a XOR
// pattern and its 256-colour palette, laid out as CLUT storage orders it.
#pragma once
#include <cstring>
#include <string>

#include "support/runtime/gs/gsrec_builder.h"

inline std::string gs_bench_index_picture() {
    std::string idx(256 * 256, '\0');
    for (u32 i = 0; i < idx.size(); i++) idx[i] = (char)((i ^ (i >> 8)) & 0xFF);
    return idx;
}

inline std::string gs_bench_palette() {
    std::string pal(256 * 4, '\0');
    for (u32 k = 0; k < 256; k++) {
        u32 x, y, c = k * 0x010203u | 0x80000000u;
        gs_clut_pos(k, &x, &y);
        std::memcpy(&pal[4 * (y * 16 + x)], &c, 4);
    }
    return pal;
}
