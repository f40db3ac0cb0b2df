// The vertex walk and batch split shared by the three instancers: a walk
// table's state machine turns a counter into vertex numbers (through the
// mesh's index array, or the table's own word for unindexed meshes), and
// each cluster slot is written batch by batch at the offsets, steps and
// last-batch back-off of its layout record.
#pragma once
#include "game/main/rw/ps2all/ps2all.h"

struct Ps2AllWalk {
    u32 base = 0;
    u8 next = 0, start = 0;
    u8 shx[4] = {}, shy[4] = {}, step[4] = {};

    // The walk of a table (fan set or plain set), over an index array or,
    // for an unindexed mesh, over the table's own index word.
    void load(EeCtx* c, u32 table, bool fan, bool unindexed, u32 indices) {
        u32 set = table + (fan ? 7 : 2);
        u32 a = fan ? table + 9 : table + 4, b = fan ? table + 12 : table + 5, st = fan ? table + 15 : table + 6;
        next = ld<u8>(c, set);
        start = ld<u8>(c, set + 1);
        for (u32 s = 0; s < 4; s++) {
            u8 sa = ld<u8>(c, a + s), sb = ld<u8>(c, b + s);
            // The console's variable shifts take the amount modulo 32.
            shx[s] = (unindexed ? sa : sb) & 31;
            shy[s] = (unindexed ? sb : sa) & 31;
            step[s] = ld<u8>(c, st + s);
        }
        base = unindexed ? table : indices;
    }
};

// Where and how one slot's data is written.
struct Ps2AllSlotFill {
    u32 dma;          // the instance data's dmaData
    s32 numVerts;
    s32 batchSize;
    u32 record;       // the slot's PS2AllClusterLayout in the instance data
    bool morph;       // the morph members of the record
    u32 overlap;
};

// Writes the slot: `elem(vertex, dst)` stores one element of `bpv` bytes;
// without `walk` every vertex is written with vertex number 0 (the fills
// that need no source).
template <class Elem>
inline void ps2all_fill_slot(EeCtx* c, const Ps2AllSlotFill& f, const Ps2AllWalk& w, bool walk, u32 bpv, Elem elem) {
    u32 r = f.record;
    u32 count = f.morph ? PS2AllClusterLayout::batchCountMorph.get(c, r) : PS2AllClusterLayout::batchCount.get(c, r);
    u32 off = f.morph ? PS2AllClusterLayout::offsetQWMorph.get(c, r) : PS2AllClusterLayout::offsetQW.get(c, r);
    s32 step = f.morph ? PS2AllClusterLayout::stepQWMorph.get(c, r) : PS2AllClusterLayout::stepQW.get(c, r);
    s32 backoff = PS2AllClusterLayout::lastBackoffQW.get(c, r);
    u32 cur = f.dma + 16 * off;
    s32 remaining = f.numVerts;
    if (remaining <= 0) return;
    u32 s = 0, ctr = w.start;
    for (;;) {
        u32 n;
        if (remaining > f.batchSize) {
            n = count;
            // A full batch that does not get past its overlap would never end.
            if (n <= f.overlap) return;
            remaining = remaining - (s32)n + (s32)f.overlap;
        } else {
            n = (u32)remaining;
            remaining = 0;
            cur -= 16 * (u32)backoff;
        }
        u32 dst = cur;
        for (u32 i = 0; i < n; i++, dst += bpv) {
            if (walk) {
                u32 idx = ld<u16>(c, w.base + ((ctr << w.shx[s]) * 2));
                u32 v = (idx + (ctr << w.shy[s])) & 0xFFFF;
                ctr += w.step[s];
                s = (w.next >> (2 * s)) & 3;
                elem(v, dst);
            } else {
                elem(0u, dst);
            }
        }
        ctr -= f.overlap;
        cur += 16 * (u32)step;
        if (remaining < 1) break;
        preempt(c);
    }
}

// A normal component as a signed byte: times 127, truncated and saturated.
inline u32 ps2all_normal_byte(float v) { return (u32)fpu_cvt_w(fpu_mul(v, 127.0f)) & 0xFF; }
