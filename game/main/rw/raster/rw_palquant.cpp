// The palette quantiser: colours gathered in a 16-way tree (one bit of
// each of red, green, blue and alpha a level), leaves holding weighted
// statistics; the palette is either one entry a leaf or, when there are
// more leaves than entries, boxes of the RGBA space split at the best cut
// of a bisection search until there are enough.
#include <algorithm>
#include <functional>

#include "game/main/rw/raster/rwraster.h"

namespace {

using Q = RwPalQuant;
using S = RwPalQuantStats;

// The tree depth in use: above 8 is taken as 8, the table's size.
u32 depth(EeCtx* c) { return std::min<u32>((u32)rwPalQuantMaxDepth.get(c), 8); }

// A weighted set of colours: w is the total weight, s the weighted channel sums, so s / w is the
// mean. In a leaf still being filled e is the weighted sum of squares; after leaf_finalise it is
// the weighted squared distance from the mean, which add, subtract and split rely on.
struct Stats {
    float w = 0, s[4] = {0, 0, 0, 0}, e = 0;
};
Stats load(EeCtx* c, u32 a) {
    Stats t;
    t.w = S::weight.get(c, a);
    for (u32 i = 0; i < 4; i++) t.s[i] = S::sums.get(c, a, i);
    t.e = S::error.get(c, a);
    return t;
}
void save(EeCtx* c, u32 a, const Stats& t) {
    S::weight.set(c, a, t.w);
    for (u32 i = 0; i < 4; i++) S::sums.set(c, a, i, t.s[i]);
    S::error.set(c, a, t.e);
}
// Zeroes the first 24 bytes of the record. The index is not touched, so each caller here sets it
// to 0 on its own.
void clear_stats(EeCtx* c, u32 a) {
    for (u32 i = 0; i < 24; i += 4) st<u32>(c, a + i, 0);
}

// Squared distance between the two means. Both weights must be non-zero, which add and subtract
// test before they call it.
float mean_distance(const Stats& a, const Stats& b) {
    float d2 = 0;
    for (int i = 0; i < 4; i++) {
        float d = fpu_sub(fpu_div(a.s[i], a.w), fpu_div(b.s[i], b.w));
        d2 = i == 0 ? fpu_mul(d, d) : fpu_add(d2, fpu_mul(d, d));
    }
    return d2;
}
// Dividing the squared distance by this gives d2 * wa * wb / (wa + wb), the error that merging two
// sets adds. For weights 1 and 3 and a squared distance of 16 it is 16 / (4/3) = 12.
float pair_weight(const Stats& a, const Stats& b) { return fpu_add(fpu_div(1.0f, a.w), fpu_div(1.0f, b.w)); }

// Merges two finalised sets without going back to their colours. Two colours of weight 1 at 0 and
// 4 in one channel give 0 + 0 + 16 / 2 = 8, the same as 4 + 4 measured from the mean 2. With an
// empty side the extra term is left out, so a zeroed Stats can start an accumulation.
Stats add(const Stats& a, const Stats& b) {
    Stats r;
    r.e = fpu_add(a.e, b.e);
    if (a.w > 0.0f && b.w > 0.0f) r.e = fpu_add(r.e, fpu_div(mean_distance(a, b), pair_weight(a, b)));
    for (int i = 0; i < 4; i++) r.s[i] = fpu_add(a.s[i], b.s[i]);
    r.w = fpu_add(a.w, b.w);
    return r;
}
// Undoes add: what is left of whole once part is taken out. The weight and sums of the remainder
// come first because the error term needs its mean; when either side is empty that term is
// skipped.
Stats subtract(const Stats& whole, const Stats& part) {
    Stats r;
    r.w = fpu_sub(whole.w, part.w);
    for (int i = 0; i < 4; i++) r.s[i] = fpu_sub(whole.s[i], part.s[i]);
    r.e = fpu_sub(whole.e, part.e);
    if (r.w > 0.0f && part.w > 0.0f) r.e = fpu_sub(r.e, fpu_div(mean_distance(part, r), pair_weight(part, r)));
    return r;
}

struct Colour {
    u8 v[4];
};
Colour ld_colour(EeCtx* c, u32 a) { return {{ld<u8>(c, a), ld<u8>(c, a + 1), ld<u8>(c, a + 2), ld<u8>(c, a + 3)}}; }

// Red and blue carry their weights; every channel the common scale.
void scaled(EeCtx* c, const Colour& col, u32 mask, float scale, float red, float blue, float out[4]) {
    // The mask picks the bits that count: leaf_add passes the low bits below the tree's
    // resolution, leaf_finalise all eight.
    for (int i = 0; i < 4; i++) out[i] = fpu_mul(fpu_cvt_s((s32)(col.v[i] & mask)), scale);
    out[0] = fpu_mul(out[0], red);
    out[2] = fpu_mul(out[2], blue);
}

// Adds a colour as its offset inside the leaf's cell, since the high bits are already told by the
// path; leaf_finalise puts them back. The error field gathers w times the squared length for now,
// not yet a deviation.
void leaf_add(EeCtx* c, u32 leaf, const Colour& col, float w) {
    u32 d = depth(c);
    // At depth 5 the mask is 7, so a channel of 0xB5 counts as 5. At depth 8 it is 0 and only the
    // weight grows; at depth 0 the whole byte counts.
    u32 mask = ((1u << (8 - d)) - 1) & 0xFF;
    float v[4];
    scaled(c, col, mask, rwPalQuantAddScale.get(c), rwPalQuantAddRed.get(c), rwPalQuantAddBlue.get(c), v);
    Stats t = load(c, leaf);
    t.w = fpu_add(t.w, w);
    float sq = fpu_add(fpu_add(fpu_add(fpu_mul(v[0], v[0]), fpu_mul(v[1], v[1])), fpu_mul(v[2], v[2])), fpu_mul(v[3], v[3]));
    t.e = fpu_add(t.e, fpu_mul(w, sq));
    for (int i = 0; i < 4; i++) t.s[i] = fpu_add(t.s[i], fpu_mul(w, v[i]));
    save(c, leaf, t);
}

// Turns the running sums into a mean and an error, then moves the sums from the cell's corner to
// full colour values. With unit scales, values 1 and 3 of weight 1 give s = 4 and e = 10, so e
// becomes 10 - 16 / 2 = 2; a base of 8 then makes s = 4 + 2 * 8 = 20, a mean of 10. It must run
// once for a leaf, as a second pass would add the base again.
void leaf_finalise(EeCtx* c, u32 leaf, const Colour& base) {
    Stats t = load(c, leaf);
    float q = fpu_add(fpu_add(fpu_add(fpu_mul(t.s[0], t.s[0]), fpu_mul(t.s[1], t.s[1])), fpu_mul(t.s[2], t.s[2])),
                      fpu_mul(t.s[3], t.s[3]));
    t.e = fpu_sub(t.e, fpu_div(q, t.w));
    // Rounding can take the difference a little below zero, and a squared error cannot be
    // negative.
    if (t.e < 0.0f) t.e = 0.0f;
    float b[4];
    scaled(c, base, 0xFF, rwPalQuantFinScale.get(c), rwPalQuantFinRed.get(c), rwPalQuantFinBlue.get(c), b);
    // Moving all the colours by the same base leaves their spread alone, so the error needs no
    // change here.
    for (int i = 0; i < 4; i++) t.s[i] = fpu_add(t.s[i], fpu_mul(t.w, b[i]));
    save(c, leaf, t);
}

// Writes the mean as four bytes. Red and blue get factors of their own because scaled weighted
// them on the way in. The weight is divided by, so the set must not be empty.
void to_colour(EeCtx* c, u32 entry, const Stats& t) {
    float inv = fpu_div(1.0f, t.w), all = rwPalQuantOutAll.get(c);
    float m[4];
    for (int i = 0; i < 4; i++) m[i] = fpu_mul(t.s[i], inv);
    float out[4] = {fpu_mul(fpu_mul(m[0], rwPalQuantOutRed.get(c)), all), fpu_mul(m[1], all),
                    fpu_mul(fpu_mul(m[2], rwPalQuantOutBlue.get(c)), all), fpu_mul(m[3], all)};
    for (u32 i = 0; i < 4; i++) {
        // Clamped at the top, so that 300 is stored as 255 and does not wrap to 44.
        s32 v = fpu_cvt_w(out[i]);
        st<u8>(c, entry + i, v >= 255 ? 255 : (u8)v);
    }
}

// A child word of 0 means that no colour has gone that way. sum_stats clears a node's statistics
// and then reads its children, so the two areas must not overlap.
u32 child(EeCtx* c, u32 node, u32 slot) { return ld<u32>(c, node + RW_PALQUANT_CHILDREN + 4 * slot); }
// Bit 3 of a slot is red, bit 2 green, bit 1 blue and bit 0 alpha: slot 10 (1010 in binary) is the
// upper half of red and blue and the lower half of green and alpha. path_code builds its nibbles
// in the same order.
u32 channel_bit(u32 slot, int ch) { return slot >> (3 - ch) & 1; }

// Works from the leaves up: finalises each leaf with the colour its path spells, then makes every
// inner node the sum of its children. Levels counts down to the leaves while d stays the full
// depth. It returns 0 for a missing node, which tells the parent to skip it. As it finalises
// leaves, it must not be run twice on one tree.
u32 sum_stats(EeCtx* c, u32 node, Colour base, s32 levels, u32 d) {
    if (node == 0) return 0;
    if (levels <= 0) {
        leaf_finalise(c, node, base);
        return node;
    }
    // Inner nodes are not cleared when AddImage makes them, so their statistics mean nothing until
    // this point.
    clear_stats(c, node);
    S::index.set(c, node, 0);
    for (u32 i = 0; i < 16; i++) {
        Colour cb = base;
        // The bit for this level goes in at levels + 7 - d: at depth 5 the shifts run 7, 6, 5, 4,
        // 3 from the root down, leaving the low three bits of the base at 0.
        for (int ch = 0; ch < 4; ch++)
            cb.v[ch] = (u8)(base.v[ch] + (channel_bit(i, ch) << ((u32)levels + 7 - d)));
        u32 k = child(c, node, i);
        // The recursion has to finish first, because the child's statistics are loaded for the sum
        // only once they are final.
        if (sum_stats(c, k, cb, levels - 1, d)) save(c, node, add(load(c, node), load(c, k)));
    }
    return node;
}

// Levels is the number of levels still below the node. A branch that ends before level 0 counts
// for nothing.
s32 count_leaves(EeCtx* c, u32 node, s32 levels) {
    if (node == 0) return 0;
    if (levels <= 0) return 1;
    s32 n = 0;
    for (u32 i = 0; i < 16; i++) n += count_leaves(c, child(c, node, i), levels - 1);
    return n;
}

// Writes one entry a leaf, depth first in slot order, passing the next free index along and
// returning it. The palette's size is not checked here; the resolver calls this only when
// count_leaves has shown that the leaves fit.
s32 leaves_to_palette(EeCtx* c, u32 node, u32 palette, s32 index, s32 levels) {
    if (node == 0) return index;
    if (levels <= 0) {
        to_colour(c, palette + 4 * (u32)index, load(c, node));
        S::index.set(c, node, (u8)index);
        return index + 1;
    }
    for (u32 i = 0; i < 16; i++) index = leaves_to_palette(c, child(c, node, i), palette, index, levels - 1);
    return index;
}

// Half-open ranges, lo inside and hi outside, in leaf cells and not colour values: at depth 5 the
// whole space is 0 to 32 in each channel.
struct Box {
    s32 lo[4], hi[4];
};
// In memory a box is the four lo words followed by the four hi words at offset 16; st_box keeps
// the same layout.
Box ld_box(EeCtx* c, u32 a) {
    Box b;
    for (u32 i = 0; i < 4; i++) {
        b.lo[i] = ld<s32>(c, a + 4 * i);
        b.hi[i] = ld<s32>(c, a + 16 + 4 * i);
    }
    return b;
}
void st_box(EeCtx* c, u32 a, const Box& b) {
    for (u32 i = 0; i < 4; i++) {
        st<s32>(c, a + 4 * i, b.lo[i]);
        st<s32>(c, a + 16 + 4 * i, b.hi[i]);
    }
}

// Walks the nodes whose cells meet the box: `inside` for a cell wholly in
// it, `leaf` for a one-unit cell.
template <class Inside, class Leaf>
void box_walk(EeCtx* c, u32 node, const s32 corner[4], s32 shift, const Box& box, Inside inside, Leaf leaf) {
    // The cell is given by its lowest corner and an edge of 1 << shift, so the root goes in with
    // corner zero and shift equal to the depth.
    if (node == 0) return;
    s32 size = 1 << shift;
    bool whole = true;
    for (int i = 0; i < 4; i++) {
        // Both ranges are half-open, so a cell that only touches the box is outside: a cell from 8
        // to 16 does not meet a box ending at 8.
        if (corner[i] + size <= box.lo[i] || corner[i] >= box.hi[i]) return;
        whole = whole && corner[i] >= box.lo[i] && corner[i] + size <= box.hi[i];
    }
    // No test of whole is needed: a one-unit cell that meets a box with integer edges lies wholly
    // inside it.
    if (leaf && shift == 0) return leaf(node);
    // Stopping here saves the descent, as an inner node already holds the sum of everything below
    // it. Without an inside callback the walk goes on down to the unit cells.
    if (inside && whole) return inside(node);
    if (shift <= 0) return;
    for (u32 k = 0; k < 16; k++) {
        s32 cc[4];
        // A set bit moves the child's corner by half the edge: at shift 5, slot 8 starts 16 cells
        // up in red and at the parent's corner in the other channels.
        for (int i = 0; i < 4; i++) cc[i] = corner[i] + (s32)(channel_bit(k, i) << (shift - 1));
        box_walk(c, child(c, node, k), cc, shift - 1, box, inside, leaf);
    }
}

using NodeFn = std::function<void(u32)>;

// Adds the statistics of the colours in the box to acc. sum_stats must have run over the tree,
// since whole cells are taken from inner nodes.
Stats gather(EeCtx* c, u32 node, const s32 corner[4], s32 shift, const Box& box, Stats acc) {
    box_walk(c, node, corner, shift, box, NodeFn([&](u32 n) { acc = add(acc, load(c, n)); }), NodeFn());
    return acc;
}

// Stores the index in the leaves alone, which is where matching looks it up. The empty first
// callback makes the walk reach them.
void assign(EeCtx* c, u32 node, const s32 corner[4], s32 shift, const Box& box, u8 index) {
    box_walk(c, node, corner, shift, box, NodeFn(), NodeFn([&](u32 n) { S::index.set(c, n, index); }));
}

constexpr s32 ZERO[4] = {0, 0, 0, 0};

// Tries a cut in each channel and makes the one that leaves the least error. On success box keeps
// the lower part and newbox gets the upper; on failure both are left as they were. The stats must
// be those of the box as passed in.
bool split(EeCtx* c, u32 root, const Stats& stats, Box& box, Box& newbox) {
    s32 d = (s32)depth(c);
    float best[4];
    s32 cut[4] = {0, 0, 0, 0};
    for (int ch = 0; ch < 4; ch++) {
        // Starting from the unsplit error means that a cut is recorded only if it lowers the
        // error. A channel one cell wide keeps this value and so cannot win.
        best[ch] = stats.e;
        if (box.hi[ch] - box.lo[ch] < 2) continue;
        s32 lo = box.lo[ch], hi = box.hi[ch];
        // Each step halves the window, so a box 32 cells wide takes five steps a channel instead
        // of trying all 31 cuts. The search follows the error and may miss the very best cut.
        while (hi - lo >= 2) {
            s32 mid = lo + ((hi - lo) >> 1);
            Box lower = box;
            lower.hi[ch] = mid;
            Stats ls = gather(c, root, ZERO, d, lower, Stats{});
            // The upper half comes by subtraction, which saves a second walk of the tree.
            Stats us = subtract(stats, ls);
            // An empty half would make a useless cut, so the window closes in on the side that
            // holds the colours and nothing is recorded.
            if (ls.w == 0.0f) {
                lo = mid;
            } else if (us.w == 0.0f) {
                hi = mid;
            } else {
                float total = fpu_add(ls.e, us.e);
                // The best cut seen is kept, since later steps of the search can give a higher
                // total.
                if (total < best[ch]) {
                    best[ch] = total;
                    cut[ch] = mid;
                }
                // Moves the cut into the half with the larger error, to even the two out; on a tie
                // it goes down.
                if (us.e <= ls.e) hi = mid;
                else lo = mid;
            }
            preempt(c);
        }
    }
    // All the comparisons are strict, so on a tie the earlier channel wins, in the order red,
    // green, blue, alpha.
    int chosen = 0;
    if (best[1] < best[chosen]) chosen = 1;
    if (best[chosen] > best[2]) chosen = 2;
    if (best[chosen] > best[3]) chosen = 3;
    if (!(best[chosen] < stats.e)) return false;
    // The parts share the cut as an edge with no gap or overlap: red 0 to 32 cut at 12 gives 0 to
    // 12 and 12 to 32.
    newbox = box;
    newbox.lo[chosen] = cut[chosen];
    box.hi[chosen] = cut[chosen];
    return true;
}

// Clears the child words only. The statistics are left to the caller, or for inner nodes to
// sum_stats. Returns 0 when the allocation fails.
u32 new_node(EeCtx* c, u32 from, u32 q) {
    u32 n = call<u32>(c, from, rwFreeListAllocFn.get(c), Q::nodeFreeList.get(c, q), RW_PALQUANT_HINT);
    if (n) for (u32 i = 0; i < 16; i++) st<u32>(c, n + RW_PALQUANT_CHILDREN + 4 * i, 0);
    return n;
}

// Packs the path to a colour's leaf, one slot a nibble with the root's slot lowest. At depth 5 a
// colour with only red 0x80 gives table entry 16, which is spread to 1, and 1 << 3 is slot 8 at
// the root. It reads the table that RwPalQuantInit fills, so that must have run at the same depth.
u64 path_code(EeCtx* c, const Colour& col, u32 d) {
    u32 s = 8 - d;
    auto sp = [&](u8 v) { return ld<u64>(c, rwPalQuantSpread + 8 * (u32)(v >> s)); };
    return sp(col.v[0]) << 3 | sp(col.v[1]) << 2 | sp(col.v[2]) << 1 | sp(col.v[3]);
}

}  // namespace

// The spread table and the shape of the tree both depend on this value, so it must stay the same
// from Init to Term. Values above 8 are stored as given and limited when read.
GAME_FUNC(RwPalQuantSetMaxDepth, 0x1C4330, SIZE_UNKNOWN) {
    enter(c, 0x1C4330);
    rwPalQuantMaxDepth.set(c, (s32)arg<u8>(c, 0));
}

GAME_FUNC(RwPalQuantGetMaxDepth, 0x1C4340, SIZE_UNKNOWN) {
    enter(c, 0x1C4340);
    ret(c, rwPalQuantMaxDepth.get(c));
}

// Returns 0 when the node list or the root cannot be had.
GAME_FUNC(RwPalQuantInit, 0x1C4348, SIZE_UNKNOWN) {
    enter(c, 0x1C4348);
    u32 q = arg(c, 0);
    u32 d = depth(c);
    // Puts each bit of a channel value in a nibble of its own, the top bit in the lowest, so that
    // the walk from the root can take the low nibble first. At depth 2, value 2 gives 0x01 and
    // value 1 gives 0x10. The table is shared by all quantisers.
    for (u32 v = 0; v < (1u << d); v++) {
        u64 spread = 0;
        for (u32 k = 0; k < d; k++) spread |= (u64)(v >> k & 1) << (4 * (d - 1 - k));
        st<u64>(c, rwPalQuantSpread + 8 * v, spread);
    }
    u32 list =
        call<u32>(c, addr_of::RwPalQuantInit, RwFreeListCreate, (s32)RW_PALQUANT_NODE_SIZE, 1024, 4, RW_PALQUANT_HINT);
    Q::nodeFreeList.set(c, q, list);
    Q::root.set(c, q, 0);
    if (list == 0) return ret(c, 0);
    u32 root = new_node(c, addr_of::RwPalQuantInit, q);
    // On failure the list is given up too, so the record is left with neither a root nor a list.
    if (root == 0) {
        call(c, addr_of::RwPalQuantInit, RwFreeListDestroy, list);
        Q::nodeFreeList.set(c, q, 0);
        return ret(c, 0);
    }
    // At depth 0 the root is itself the leaf that takes the colours, so it must start empty.
    clear_stats(c, root);
    S::index.set(c, root, 0);
    Q::root.set(c, q, root);
    ret(c, 1);
}

// A colour whose node cannot be had is dropped.
GAME_FUNC(RwPalQuantAddImage, 0x1C2280, SIZE_UNKNOWN) {
    enter(c, 0x1C2280);
    u32 q = arg(c, 0), img = arg(c, 1);
    float w = farg(c, 0);
    s32 idepth = RwImage::depth.get(c, img);
    // Images of other depths are left out without a report, as is a call for a quantiser without a
    // root.
    if (idepth != 4 && idepth != 8 && idepth != 32) return;
    u32 d = depth(c), root = Q::root.get(c, q);
    if (root == 0) return;
    u32 row = RwImage::cpPixels.get(c, img), pal = RwImage::palette.get(c, img);
    for (s32 y = 0; y < RwImage::height.get(c, img); y++, row += (u32)RwImage::stride.get(c, img)) {
        for (s32 x = 0; x < RwImage::width.get(c, img); x++) {
            // Both 4 and 8 bit images hold one index a byte here, leading to a four-byte palette
            // entry.
            u32 at = idepth == 32 ? row + 4 * (u32)x : pal + 4 * ld<u8>(c, row + (u32)x);
            Colour col = ld_colour(c, at);
            u64 code = path_code(c, col, d);
            u32 node = root;
            for (u32 level = 0; level < d && node; level++, code >>= 4) {
                u32 slot = (u32)(code & 0xF), next = child(c, node, slot);
                if (next == 0) {
                    next = new_node(c, addr_of::RwPalQuantAddImage, q);
                    // Only the node on the last level takes colours, so only it has to be cleared
                    // before leaf_add.
                    if (next && level == d - 1) {
                        clear_stats(c, next);
                        S::index.set(c, next, 0);
                    }
                    if (next) st<u32>(c, node + RW_PALQUANT_CHILDREN + 4 * slot, next);
                }
                // After a failed allocation this is 0 and ends the descent. The nodes made so far
                // stay as a branch without a leaf, which counting and summing treat as empty.
                node = next;
            }
            if (node) leaf_add(c, node, col, w);
        }
        preempt(c);
    }
}

// Returns N also when splitting stops with fewer boxes.
GAME_FUNC(RwPalQuantResolvePalette, 0x1C3270, SIZE_UNKNOWN) {
    enter(c, 0x1C3270);
    u32 palette = arg(c, 0);
    s32 n_entries = arg<s32>(c, 1);
    u32 q = arg(c, 2);
    u32 d = depth(c), root = Q::root.get(c, q);
    // Has to come before everything below: the palette colours need finalised leaves, and the
    // boxes need the sums in the inner nodes.
    if (root) sum_stats(c, root, Colour{{0, 0, 0, 0}}, (s32)d, d);
    // Entries that get no colour later on stay 0.
    for (s32 i = 0; i < n_entries; i++) st<u32>(c, palette + 4 * (u32)i, 0);
    s32 leaves = 0;
    if (root && d == 0) leaves = 1;
    else if (root)
        for (u32 i = 0; i < 16; i++) leaves += count_leaves(c, child(c, root, i), (s32)d - 1);
    // Few enough colours: every leaf gets an entry of its own and nothing is merged. The return
    // value is then the number of leaves, 0 without a root.
    if (leaves <= n_entries) {
        if (root && d == 0) {
            to_colour(c, palette, load(c, root));
            S::index.set(c, root, 0);
        } else if (root) {
            s32 index = 0;
            for (u32 i = 0; i < 16; i++) index = leaves_to_palette(c, child(c, root, i), palette, index, (s32)d - 1);
        }
        return ret(c, leaves);
    }
    // The box tables hold 256.
    s32 limit = std::min(n_entries, 256);
    auto box_at = [&](s32 i) { return q + Q::boxes + RW_PALQUANT_BOX_SIZE * (u32)i; };
    auto stats_at = [&](s32 i) { return q + Q::stats + RW_PALQUANT_STATS_SIZE * (u32)i; };
    // The errors are kept apart from the statistics so that a box can be retired from splitting
    // while its colour stays usable.
    auto error_at = [&](s32 i) { return q + Q::errors + 4 * (u32)i; };
    Box whole;
    for (int i = 0; i < 4; i++) whole.lo[i] = 0, whole.hi[i] = 1 << d;
    st_box(c, box_at(0), whole);
    Stats s0 = gather(c, root, ZERO, (s32)d, whole, Stats{});
    save(c, stats_at(0), s0);
    st<float>(c, error_at(0), s0.e);
    s32 n = 1;
    while (n < limit) {
        s32 pick = -1;
        float worst = 0.0f;
        for (s32 i = 0; i < n; i++) {
            float e = ld<float>(c, error_at(i));
            // The comparison with 0 is strict, so a box of error 0 is never picked, and of equal
            // errors the first wins. With none left pick stays -1 and the loop ends.
            if (e > worst) worst = e, pick = i;
        }
        if (pick < 0) break;
        Box b = ld_box(c, box_at(pick)), nb;
        if (!split(c, root, load(c, stats_at(pick)), b, nb)) {
            // No cut helps this box, so it is taken out of the running. The count n does not grow,
            // but each such pass leaves one candidate fewer, so the loop still ends.
            st<float>(c, error_at(pick), 0.0f);
            continue;
        }
        st_box(c, box_at(pick), b);
        st_box(c, box_at(n), nb);
        // Both parts are gathered afresh from the tree, and the lower one then takes the place of
        // the box that was split.
        Stats a = gather(c, root, ZERO, (s32)d, b, Stats{}), u = gather(c, root, ZERO, (s32)d, nb, Stats{});
        save(c, stats_at(pick), a);
        save(c, stats_at(n), u);
        st<float>(c, error_at(pick), a.e);
        st<float>(c, error_at(n), u.e);
        n++;
        preempt(c);
    }
    // The boxes cover the whole space without overlap, so each leaf gets exactly one index, that
    // of the entry holding its box's mean.
    for (s32 i = 0; i < n; i++) {
        assign(c, root, ZERO, (s32)d, ld_box(c, box_at(i)), (u8)i);
        to_colour(c, palette + 4 * (u32)i, load(c, stats_at(i)));
    }
    ret(c, n_entries);
}

GAME_FUNC(_rwPalQuantLeafAddColour, 0x1C1CD0, SIZE_UNKNOWN) {
    enter(c, 0x1C1CD0);
    leaf_add(c, arg(c, 0), ld_colour(c, arg(c, 1)), farg(c, 0));
}

GAME_FUNC(_rwPalQuantLeafFinalise, 0x1C1E08, SIZE_UNKNOWN) {
    enter(c, 0x1C1E08);
    leaf_finalise(c, arg(c, 0), ld_colour(c, arg(c, 1)));
}

GAME_FUNC(_rwPalQuantStatsAdd, 0x1C1F18, SIZE_UNKNOWN) {
    enter(c, 0x1C1F18);
    u32 dst = arg(c, 0), a = arg(c, 1), b = arg(c, 2);
    // Both operands are loaded before the result is saved, so dst may be one of them.
    save(c, dst, add(load(c, a), load(c, b)));
}

GAME_FUNC(_rwPalQuantStatsSubtract, 0x1C2060, SIZE_UNKNOWN) {
    enter(c, 0x1C2060);
    u32 dst = arg(c, 0), whole = arg(c, 1), part = arg(c, 2);
    save(c, dst, subtract(load(c, whole), load(c, part)));
}

GAME_FUNC(_rwPalQuantStatsToColour, 0x1C2188, SIZE_UNKNOWN) {
    enter(c, 0x1C2188);
    to_colour(c, arg(c, 0), load(c, arg(c, 1)));
}

GAME_FUNC(_rwPalQuantNodeSumStats, 0x1C4590, SIZE_UNKNOWN) {
    enter(c, 0x1C4590);
    u32 node = arg(c, 0), base = arg(c, 1);
    s32 levels = arg<s32>(c, 2);
    // The levels come from the caller but the full depth from the setting; the base must hold the
    // path bits above this node.
    ret(c, sum_stats(c, node, ld_colour(c, base), levels, depth(c)));
}

GAME_FUNC(_rwPalQuantCountLeaves, 0x1C4768, SIZE_UNKNOWN) {
    enter(c, 0x1C4768);
    ret(c, count_leaves(c, arg(c, 0), arg<s32>(c, 1)));
}

GAME_FUNC(_rwPalQuantLeavesToPalette, 0x1C4868, SIZE_UNKNOWN) {
    enter(c, 0x1C4868);
    ret(c, leaves_to_palette(c, arg(c, 0), arg(c, 1), arg<s32>(c, 2), arg<s32>(c, 3)));
}

GAME_FUNC(_rwPalQuantBoxGatherStats, 0x1C29A0, SIZE_UNKNOWN) {
    enter(c, 0x1C29A0);
    u32 node = arg(c, 0), pc = arg(c, 1), box = arg(c, 3), out = arg(c, 4);
    s32 shift = arg<s32>(c, 2);
    s32 corner[4];
    for (u32 i = 0; i < 4; i++) corner[i] = ld<s32>(c, pc + 4 * i);
    // Adds to what out already holds, so the caller must clear it before the first gather.
    save(c, out, gather(c, node, corner, shift, ld_box(c, box), load(c, out)));
}

GAME_FUNC(_rwPalQuantBoxAssignIndex, 0x1C2760, SIZE_UNKNOWN) {
    enter(c, 0x1C2760);
    u32 node = arg(c, 0), pc = arg(c, 1), box = arg(c, 3);
    s32 shift = arg<s32>(c, 2);
    u8 index = arg<u8>(c, 4);
    s32 corner[4];
    for (u32 i = 0; i < 4; i++) corner[i] = ld<s32>(c, pc + 4 * i);
    assign(c, node, corner, shift, ld_box(c, box), index);
}

GAME_FUNC(_rwPalQuantBoxSplit, 0x1C2C50, SIZE_UNKNOWN) {
    enter(c, 0x1C2C50);
    u32 root = arg(c, 0), stats = arg(c, 1), box = arg(c, 2), newbox = arg(c, 3);
    Box b = ld_box(c, box), nb;
    // Neither box is written in memory unless a cut was found.
    if (!split(c, root, load(c, stats), b, nb)) return ret(c, 0);
    st_box(c, box, b);
    st_box(c, newbox, nb);
    ret(c, 1);
}

// A node missing on the path gives index 0.
GAME_FUNC(_rwPalQuantLeafIndex, 0x1C49B0, SIZE_UNKNOWN) {
    enter(c, 0x1C49B0);
    u32 node = arg(c, 0);
    u64 code = arg<u64>(c, 1);
    s32 levels = arg<s32>(c, 2);
    // Takes the lowest nibble first, so the code must already be shifted to the slot for this
    // node's children, and levels is the number of steps left to the leaf.
    for (; levels > 0 && node; levels--, code >>= 4) node = child(c, node, (u32)(code & 0xF));
    ret(c, node ? (u32)S::index.get(c, node) : 0u);
}
