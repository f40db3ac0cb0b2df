/*
 * Prepares a map data area by hand and then works on it through the image's own allocator,
 * resolver and list routines, called as guest code. The handle count in the work record fixes
 * where the blocks start and where the sentinel lies, so open comes before everything else. Chunks
 * are known by handle, and their addresses are looked up when they are filled. After any steps,
 * check walks the block chain and compares it with the handle table in both directions.
 */
#include "support/game/fmap/field/map_data_builder.h"

#include <cstdio>
#include <set>

#include "game/fmap/field/field_callees.h"
#include "game/fmap/field/field_records.h"

using W = FMAP_TaskWork;
using M = FMAP_ModelRec;
static const FieldLayout& R = fmap_field;

u32 MapDataBuilder::handles() const { return W::chunkHandleCount.get(c_, work_); }

// With 128 handles the table takes 512 bytes and the sentinel lies at block offset 523764, its 12
// bytes ending exactly at the area's end. The sentinel's owner is k, one past the last real
// handle, which tells it from a free block's -1.
void MapDataBuilder::open(u32 k) {
    W::chunkHandleCount.set(c_, work_, (u16)k);
    for (u32 n = 0; n < k; n++) wr32(c_, area_ + 4 * n, 0xFFFFFFFFu);
    u32 h = area_ + 4 * k, last = AREA_SIZE - 4 * k - 12;
    wr32(c_, h + 0, 0xFFFFFFFFu);
    wr32(c_, h + 4, last);
    wr32(c_, h + 8, 0xFFFFFFFFu);
    wr32(c_, h + last + 0, 0);
    wr32(c_, h + last + 4, 0xFFFFFFFFu);
    wr32(c_, h + last + 8, k);
}

// Takes at most four arguments; those not given are passed as 0.
s32 MapDataBuilder::run(u32 off, std::initializer_list<u32> args) {
    u32 a[4] = {};
    u32 i = 0;
    for (u32 v : args) a[i++] = v;
    return call<s32>(c_, 0, image_ + off, a[0], a[1], a[2], a[3]);
}

s32 MapDataBuilder::alloc(s32 size, s32 handle) { return run(R.FMAP_allocChunk.off, {(u32)size, (u32)handle}); }
s32 MapDataBuilder::address(s32 handle) { return run(R.FMAP_maddress.off, {(u32)handle}); }
s32 MapDataBuilder::free(u32 x) { return run(R.FMAP_freeChunk.off, {x}); }

void MapDataBuilder::pack() { run(R.FMAP_packMapData.off, {}); }

s32 MapDataBuilder::chunk(s32 size, s32 handle) {
    s32 h = alloc(size, handle);
    u32 p = (u32)address(h);
    // Cleared byte by byte, so a size that is not a multiple of 4 is not overrun.
    for (s32 i = 0; i < size; i++) wr8(c_, p + (u32)i, 0);
    return h;
}

u32 MapDataBuilder::area(s32 size) {
    s32 h = chunk(size);
    W::areaHandle.set(c_, work_, (s16)h);
    return (u32)address(h);
}

// Needs area to have run, since the list is found through the work's area handle. Fields not set
// here stay 0 from chunk.
s32 MapDataBuilder::model(const Model& m) {
    s32 h = chunk((s32)M::SIZE);
    u32 r = (u32)address(h);
    M::condFlags.set(c_, r, m.recordId);
    M::owner.set(c_, r, m.owner);
    M::animId.set(c_, r, (s16)m.animId);
    M::animHandle.set(c_, r, (s16)m.animHandle);
    M::texId.set(c_, r, m.texId);
    M::texHandle.set(c_, r, m.texHandle);
    M::modelId.set(c_, r, m.modelId);
    M::modelHandle.set(c_, r, m.model);
    u32 dir = (u32)address((s16)W::areaHandle.get(c_, work_));
    // The model list's head word is at +128, so the directory has to be larger than that; the
    // default 256 bytes are.
    run(R.FMAP_linkChunk.off, {dir + 128, (u32)h});
    return h;
}

// Sizes {16, 8} put the entries at 20 and 36 and the end at 44. Each entry is filled with its
// index, which shows whose bytes they are after a copy. Sizes should be multiples of 4, as whole
// words are written.
u32 MapDataBuilder::object_file(u32 at, const std::vector<u32>& sizes) {
    u32 n = (u32)sizes.size(), off = 12 + 4 * n;
    wr32(c_, at + 8, n);
    for (u32 i = 0; i < n; i++) {
        wr32(c_, at + 12 + 4 * i, off);
        for (u32 k = 0; k < sizes[i]; k += 4) wr32(c_, at + off + k, i);
        off += sizes[i];
    }
    wr32(c_, at + 4, off);
    return off;
}

// Stops at a link that is -1, does not go forward or passes the sentinel, so a broken chain cannot
// loop. The block where it stopped is still included, so the result is never empty and check can
// judge its last entry.
std::vector<MapDataBuilder::Block> MapDataBuilder::blocks() const {
    std::vector<Block> out;
    u32 b = block_base();
    s32 off = 0;
    for (u32 guard = 0; guard < AREA_SIZE / 12 + 2; guard++) {
        Block k{off, (s32)rd32(c_, b + (u32)off + 4), (s32)rd32(c_, b + (u32)off + 8)};
        out.push_back(k);
        if (k.next == -1 || k.next <= off || (u32)k.next > sentinel()) break;
        off = k.next;
    }
    return out;
}

// Returns the first broken rule it meets. The chain's end is tested first, as the later tests take
// the last entry for the sentinel.
std::string MapDataBuilder::check() const {
    char buf[160];
    u32 k = handles(), b = block_base();
    std::vector<Block> bl = blocks();
    const Block& end = bl.back();
    if ((u32)end.off != sentinel() || end.next != -1 || (u32)end.owner != k) {
        std::snprintf(buf, sizeof buf, "the chain ends at %d {next %d, owner %d}, not at the sentinel %u", end.off,
                      end.next, end.owner, sentinel());
        return buf;
    }
    std::set<u32> owned;
    s32 prev = -1;
    for (size_t i = 0; i + 1 < bl.size(); i++) {
        const Block& x = bl[i];
        s32 p = (s32)rd32(c_, b + (u32)x.off);
        if (p != prev) return std::snprintf(buf, sizeof buf, "block %d has previous %d, not %d", x.off, p, prev), buf;
        // A block holds at least its own header and keeps the next one on a word boundary.
        if ((x.next - x.off) % 4 != 0 || x.next - x.off < 12)
            return std::snprintf(buf, sizeof buf, "block %d spans %d bytes", x.off, x.next - x.off), buf;
        if (x.owner == -1 && i > 0 && bl[i - 1].owner == -1)
            return std::snprintf(buf, sizeof buf, "free blocks %d and %d are neighbours", bl[i - 1].off, x.off), buf;
        if (x.owner != -1) {
            // The owner's table entry must point back to this very block.
            if (x.owner < 0 || (u32)x.owner >= k || rd32(c_, area_ + 4 * (u32)x.owner) != (u32)x.off)
                return std::snprintf(buf, sizeof buf, "block %d's owner %d does not hold it", x.off, x.owner), buf;
            owned.insert((u32)x.owner);
        }
        prev = x.off;
    }
    // The loop leaves prev at the last block before the sentinel, which the sentinel has to name.
    if ((s32)rd32(c_, b + (u32)end.off) != prev)
        return std::snprintf(buf, sizeof buf, "the sentinel's previous is not %d", prev), buf;
    // The other direction: a handle still holding an offset after its block was freed is found
    // only here.
    for (u32 n = 0; n < k; n++)
        if (rd32(c_, area_ + 4 * n) != 0xFFFFFFFFu && !owned.count(n))
            return std::snprintf(buf, sizeof buf, "handle %u holds %u, no block it owns", n, rd32(c_, area_ + 4 * n)),
                   buf;
    return "";
}
