// Instancing of the delta-morph pipe: batch by batch, the VIF codes and one
// UNPACK block per enabled cluster, from the base arrays or from a target's
// deltas through its run-length map; and the instance callback that lays
// the data out, writes base and deltas and picks the delta-stage chain.
#include "game/main/rw/dmorph/rpdmorph.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {

// The index's place in a target's packed arrays: present or not.
bool map_index(EeCtx* c, u32 map, u32 index, u32& m) {
    // Without a map, as for the base data, the index is its own place and counts as present.
    if (!map) {
        m = index;
        return true;
    }
    u32 table = ld<u32>(c, map);
    s32 entries = ld<s32>(c, map + 4);
    u32 start = 0, packed = 0;
    for (s32 e = 0; e < entries; e++) {
        // The high bit of a run byte says whether its vertices are stored, and the low seven bits
        // give its length. With runs 0x03, 0x82 the indices 0 to 2 are absent, 3 maps to 0 and 4
        // maps to 1. An index beyond the last run is absent.
        u8 run = ld<u8>(c, table + (u32)e);
        u32 len = run & 0x7F;
        if (index < start + len) {
            m = packed + (index - start);
            return (run & 0x80) != 0;
        }
        start += len;
        if (run & 0x80) packed += len;
    }
    return false;
}

}  // namespace

// Writes into the addresses the layout has already put in the tags, so the layout must have run
// with the same mesh and target flags. Each word put here is counted there: a code or cluster
// added on one side only makes batches overlap or their DMA counts wrong. The scan through
// map_index starts from the first run for each vertex and cluster.
GAME_FUNC(_rpPDS_G3_DMorph_InstClusters, 0x14AF18, 3388) {
    enter(c, 0x14AF18);
    u32 pos = arg(c, 0), uv = arg(c, 1), col = arg(c, 2), nrm = arg(c, 3);
    u32 P = arg(c, 4), map = arg(c, 5), list = arg(c, 6), cflags = arg(c, 7), sflags = arg(c, 8);
    u32 priv = ld<u32>(c, P + 4);
    u32 mesh = ld<u32>(c, P + 44);
    u32 indices = ld<u32>(c, mesh);
    s32 remaining = ld<s32>(c, mesh + 4);
    // Base indices past the geometry's vertices have no data to read.
    s32 vertices = ld<s32>(c, ld<u32>(c, ld<u32>(c, P + 8) + 24) + 20);
    s32 batches = ld<s32>(c, list);
    s32 per = ld<s32>(c, list + 4);
    u32 tags = ld<u32>(c, list + 8);
    struct Cl {
        u32 cflag, sflag, attr, array, words;
    } cl[4] = {{0x10, 0x2, 32, pos, 3}, {0x80, 0x4, 48, uv, 2}, {0x40, 0x8, 64, col, 1}, {0x20, 0x10, 72, nrm, 1}};
    for (s32 b = 0; b < batches; b++) {
        s32 count = std::min(per, remaining);
        if (count < 0) count = 0;
        // The third word of a tag is the batch's write address. The layout stores the same address
        // in the second word for the DMA.
        u32 out = ld<u32>(c, tags + 16 * (u32)b + 8);
        auto put = [&](u32 w) { st<u32>(c, out, w), out += 4; };
        // Base data carries its own BASE and OFFSET, choosing the buffer by odd or even batch just
        // as the bridge does. Deltas must not, since the bridge sets up their double buffer before
        // sending them.
        if (!map) {
            put(0x03000000u | ((b & 1) ? ld<u32>(c, priv + 20) : 0));
            put(0x02000000u);
        }
        put(0x04000000u | (u32)count);
        put(0x05000000u);
        // STCYCL with a write length of 1 and the cycle length from the node: one quadword is
        // written, then the rest of the vertex's stride is skipped. This interleaves the clusters,
        // each at its own offset within the vertex.
        put(0x01000100u | ld<u8>(c, priv + 182));
        remaining -= count;
        u32 offset = 0;
        // Formats per cluster: V3-32, V2-32, unsigned V4-8 and signed V4-8. Bit 15 makes the
        // address relative to the current double buffer.
        static const u32 unpack[4] = {0x68008000u, 0x64008000u, 0x6E00C000u, 0x6E008000u};
        for (u32 k = 0; k < 4; k++) {
            // A cluster needs three things: the mesh flag, the target's flag and an attribute word
            // with bit 0 set and bit 3 clear. The offset moves on only for enabled clusters, so
            // they stay packed with no gaps in the vertex.
            if (!(cflags & cl[k].cflag) || !(sflags & cl[k].sflag) || (ld<u32>(c, priv + cl[k].attr) & 9) != 1) continue;
            // NUM has eight bits, and the VIF reads 0 as 256, so a batch of 256 vertices still
            // encodes correctly.
            put(unpack[k] | ((u32)count & 0xFF) << 16 | offset);
            for (s32 v = 0; v < count; v++) {
                u32 index = ld<u16>(c, indices + 2 * (u32)v);
                u32 m = 0;
                bool present = cl[k].array && map_index(c, map, index, m) && (map || (s32)index < vertices);
                if (k == 0 || k == 1) {
                    // A vertex the target does not store gets zeros, that is, no displacement. It
                    // cannot be left out, because VU1 expects one entry for each vertex of the
                    // batch.
                    for (u32 w = 0; w < cl[k].words; w++) put(present ? ld<u32>(c, cl[k].array + 4 * (cl[k].words * m + w)) : 0);
                } else if (k == 2) {
                    u32 word = 0xFF000000u;
                    if (present)
                        word = ld<u8>(c, col + 4 * m) | (u32)ld<u8>(c, col + 4 * m + 1) << 8 | (u32)ld<u8>(c, col + 4 * m + 2) << 16 |
                               (u32)ld<u8>(c, col + 4 * m + 3) << 24;
                    put(word);
                } else {
                    u32 word = 0;
                    // Each component is scaled to a signed byte: 1.0 becomes 127 and -1.0 becomes
                    // -127, stored as 0x81. The top byte stays 0.
                    if (present)
                        for (u32 a = 0; a < 3; a++)
                            word |= ((u32)fpu_cvt_w(fpu_mul(ld<float>(c, nrm + 12 * m + 4 * a), 127.0f)) & 0xFF) << (8 * a);
                    put(word);
                }
            }
            offset++;
        }
        while (out & 15) put(0);
        // Steps back two indices so that the next batch begins with the last two vertices of this
        // one. With 20 indices and 10 per batch, the batches start at 0, 8 and 16 and hold 10, 10
        // and 4 vertices. The layout's loop takes the same steps.
        indices += 2 * (u32)(count - 2);
        remaining += 2;
        preempt(c);
    }
}

// Passes no map and all target flags set, so that only the mesh flags and the node's attributes
// decide which clusters are written.
GAME_FUNC(_rpPDS_G3_DMorph_InstBase, 0x14C2A0, 80) {
    enter(c, 0x14C2A0);
    u32 P = arg(c, 0), list = arg(c, 1);
    u32 geometry = ld<u32>(c, ld<u32>(c, P + 8) + 24);
    u32 mt = ld<u32>(c, geometry + 92);
    call(c, addr_of::_rpPDS_G3_DMorph_InstBase, _rpPDS_G3_DMorph_InstClusters, ld<u32>(c, mt + 20),
         ld<u32>(c, geometry + 52), ld<u32>(c, geometry + 48), ld<u32>(c, mt + 24), P, 0u, list, ld<u32>(c, P + 52),
         0xFFFFFFFFu);
}

// Same writer as the base data, but with the target's packed arrays, its run-length map at offset
// 16 and its own flags. These decide which clusters have deltas at all.
GAME_FUNC(_rpPDS_G3_DMorph_InstDelta, 0x14C2F0, 68) {
    enter(c, 0x14C2F0);
    u32 P = arg(c, 0), target = arg(c, 1), list = arg(c, 2);
    call(c, addr_of::_rpPDS_G3_DMorph_InstDelta, _rpPDS_G3_DMorph_InstClusters, ld<u32>(c, target + 32),
         ld<u32>(c, target + 44), ld<u32>(c, target + 40), ld<u32>(c, target + 36), P, target + 16, list,
         ld<u32>(c, P + 52), ld<u32>(c, target + 8));
}

GAME_FUNC(RpPDS_G3_DMorph_PS2AllInstanceCallBack, 0x149EA8, 652) {
    enter(c, 0x149EA8);
    u32 P = arg(c, 0);
    u32 entry = ld<u32>(c, ld<u32>(c, P + 48));
    u32 data = entry + 24, header = data + 432;
    call(c, addr_of::RpPDS_G3_DMorph_PS2AllInstanceCallBack, _rpPDS_G3_DMorph_ResEntryAlloc, P, data);
    // The header words from offset 8 (batch count, batch length, tags) have the same shape as a
    // target's list entry, so both can be passed as the list.
    call(c, addr_of::RpPDS_G3_DMorph_PS2AllInstanceCallBack, _rpPDS_G3_DMorph_InstBase, P, header + 8);
    u32 T = ld<u32>(c, header);
    if (T == 0) return ret(c, 1);
    u32 geometry = ld<u32>(c, ld<u32>(c, P + 8) + 24);
    u32 flags = 0;
    for (u32 i = 0; i < T; i++) {
        u32 dm = ld<u32>(c, rp_dmorph_ext_slot(c, geometry));
        u32 target = ld<u32>(c, dm + 4) + 64 * i;
        // One chain serves the whole mesh, so it is chosen from the flags of all targets together.
        // The tests run in order of priority: combined flags of 0x12 match 0x10 before 0x2 is
        // looked at.
        flags |= ld<u32>(c, target + 8);
        call(c, addr_of::RpPDS_G3_DMorph_PS2AllInstanceCallBack, _rpPDS_G3_DMorph_InstDelta, P, target,
             ld<u32>(c, header + 20) + 12 * i);
    }
    u32 chain = (flags & 0x8) ? 0x34D520u : (flags & 0x84) ? 0x34D3F0u : (flags & 0x10) ? 0x34D300u
              : (flags & 0x2) ? 0x34D230u : 0x34D200u;
    st<u32>(c, header + 4, chain);
    // The batches were written through the data cache, but the DMA controller reads main memory,
    // so they have to be written back before the bridge sends them.
    call(c, addr_of::RpPDS_G3_DMorph_PS2AllInstanceCallBack, addr_of::SyncDCache, ld<u32>(c, data + 8),
         entry + 4 * ld<u32>(c, entry + 8) + 876);
    ret(c, 1);
}
