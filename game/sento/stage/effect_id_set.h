// The effect system's id sets: four u32 words at a set's address for 128
// consecutive ids from a base; bit b of word w stands for id base + 32w + b,
// set = in use. The B3D slots of effect elements and the damage glyphs'
// 2-D prims are handed out through them.
#pragma once
#include "game/guest.h"

namespace sef_ids {
constexpr u32 WORDS = 4, IDS = 128;

// The word of an id and its bit. Ids outside the set are not passed; their
// words are the game's own business, as its shifts made them.
inline u32 word_of(u32 set, s32 i) { return set + 4 * (u32)(i >> 5); }
inline u32 bit_of(s32 i) { return 1u << ((u32)i & 31); }

inline void use(EeCtx* c, u32 set, s32 base, s16 id) {
    s32 i = (s32)id - base;
    u32 w = word_of(set, i);
    st<u32>(c, w, ld<u32>(c, w) | bit_of(i));
}
inline void free(EeCtx* c, u32 set, s32 base, s16 id) {
    s32 i = (s32)id - base;
    u32 w = word_of(set, i);
    st<u32>(c, w, ld<u32>(c, w) & ~bit_of(i));
}
// The lowest id not in use, -1 when all 128 are; nothing is marked.
inline s32 search(EeCtx* c, u32 set, s32 base) {
    for (u32 w = 0; w < WORDS; w++) {
        u32 bits = ld<u32>(c, set + 4 * w);
        for (u32 b = 0; b < 32; b++)
            if (!(bits & (1u << b))) return base + (s32)(32 * w + b);
    }
    return -1;
}
}  // namespace sef_ids
