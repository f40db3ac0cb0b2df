// The instanced DMA data of one mesh: DMADataSizeRecalc works out the batch
// counts, completes the per-cluster layout records and returns the size of
// the resource entry; DMADataFillTags writes every DMA tag and VIF code of
// the chain that feeds the batches to VU1.
#include <cstring>

#include "game/main/rw/ps2all/ps2all.h"
#include "game/guest_memory.h"

namespace {

// The size handlers by slot (the table at 0x3BAFE0).
constexpr u32 SR_SLOT0 = addr_of::DMADataSizeRecalc + 0x35C, SR_SLOT1 = addr_of::DMADataSizeRecalc + 0x3A0,
              SR_SLOT2 = addr_of::DMADataSizeRecalc + 0x3D0, SR_SLOT3 = addr_of::DMADataSizeRecalc + 0x40C,
              SR_SLOT4 = addr_of::DMADataSizeRecalc + 0x43C, SR_SLOT5 = addr_of::DMADataSizeRecalc + 0x484;
// The header writers by slot (the table at 0x3BB000).
constexpr u32 FT_V3_32 = addr_of::DMADataFillTags + 0x388, FT_V4_32A = addr_of::DMADataFillTags + 0x400,
              FT_V2_32 = addr_of::DMADataFillTags + 0x468, FT_V4_32B = addr_of::DMADataFillTags + 0x4DC,
              FT_V4_8 = addr_of::DMADataFillTags + 0x544, FT_V3_8 = addr_of::DMADataFillTags + 0x5B0,
              FT_MORPH_V3_32 = addr_of::DMADataFillTags + 0x628, FT_MORPH_V3_8 = addr_of::DMADataFillTags + 0x68C,
              FT_NEXT = addr_of::DMADataFillTags + 0x6FC;

// Rounds up: 13 words in groups of 4 give 4 quadwords. b must not be 0.
u32 ceil_div(u32 a, u32 b) { return (a + b - 1) / b; }

// Flags 0x1 or 0x8 select the strip layout. DMADataFillTags makes the same choice for itself, and
// the two have to agree.
u32 layout_of(EeCtx* c, u32 state) {
    u32 md = PS2AllPipeState::matNodeData.get(c, state);
    u32 flags = RpMeshHeader::flags.get(c, PS2AllPipeState::meshHeader.get(c, state));
    return md + ((flags & 0x9) ? PS2AllMatNodeData::stripLayout : PS2AllMatNodeData::listLayout);
}

// An open cluster keeps one continuous array that the chain refers to; a batched one has its data
// inside the chain, batch by batch. Bit 0x2000 tells them apart.
bool is_open(u32 a) { return (a & 0x1) && !(a & 0x2000); }
bool is_batched(u32 a) { return (a & 0x1) && (a & 0x2000); }

// Stores into the chain of one entry: straight into the host block of guest
// RAM when the entry's whole data area lies in it, else through the guest
// memory forms.
struct ChainWriter {
    EeCtx* c;
    u32 lo = 0, hi = 0;  // the data area, [lo, hi)
    u8* host = nullptr;  // host address of lo, or null
    ChainWriter(EeCtx* c, u32 lo, u32 hi) : c(c), lo(lo), hi(hi) {
        // An empty area, or one that would run past the end of RAM when mirrored addresses are
        // folded together, gets no host pointer, as the block would not be continuous there.
        if (hi > lo && rt_is_ram(lo) && rt_is_ram(hi - 1) && (lo & 0x01FFFFFF) + (hi - lo) <= RT_RAM_SIZE)
            host = rt_ptr(lo);
    }
    void w32(u32 a, u32 v) {
        // The bounds are checked at each store, so an address outside the area still goes through
        // guest memory.
        if (host && a >= lo && a + 4 <= hi) std::memcpy(host + (a - lo), &v, 4);
        else st<u32>(c, a, v);
    }
    void qw(u32 a, u32 w0, u32 w1, u32 w2, u32 w3) {
        if (host && a >= lo && a + 16 <= hi) {
            u32 q[4] = {w0, w1, w2, w3};
            std::memcpy(host + (a - lo), q, 16);
        } else {
            put_qw(c, a, w0, w1, w2, w3);
        }
    }
};

}  // namespace

void ps2all_dispatch_only(EeCtx* c, u32 at) {
    rt_fatal(c, "label %08X is entered only by its function's own dispatch", at);
}

// Stores the completed layout records at out and the batch size, batches per block and batch count
// through the last three pointers, then returns the entry's size in bytes. A result of 0 means the
// layout is unusable; in that case nothing has been stored.
GAME_FUNC(DMADataSizeRecalc, 0x1A2FB0, 1600) {
    enter(c, addr_of::DMADataSizeRecalc);
    u32 s = arg(c, 0), n = arg(c, 1), out = arg(c, 2), p_bs = arg(c, 3), p_bpb = arg(c, 4), p_nb = arg(c, 5);
    u32 md = PS2AllPipeState::matNodeData.get(c, s);
    u32 extra = PS2AllPipeState::extraClusters.get(c, s);
    bool morph = extra != 0;
    u32 L = layout_of(c, s);
    u32 bs = morph ? PS2AllMatBufferLayout::batchSizeMorph.get(c, L) : PS2AllMatBufferLayout::batchSize.get(c, L);
    u32 bpb = morph ? PS2AllMatBufferLayout::batchesPerBlockMorph.get(c, L)
                    : PS2AllMatBufferLayout::batchesPerBlock.get(c, L);
    u32 o = PS2AllMatBufferLayout::batchOverlap.get(c, L);
    // A layout that cannot advance from one batch to the next, or puts no
    // batch in a block, has no chain to make.
    if (bs <= o || bpb == 0) return ret(c, 0u);
    // Each batch after the first repeats o vertices and so adds bs - o new ones. With n = 100, bs
    // = 42 and o = 2, this is (97 + 40) / 40 = 3 batches.
    u32 nb = n > o ? (n - o - 1 + (bs - o)) / (bs - o) : 0;
    // No batch at all (n at most the overlap): the room of one is kept for
    // the instancer, the chain is a lone RET.
    u32 nbs = nb ? nb : 1;
    // T counts the repeated vertices as well, and last is the size of the final batch: in the
    // example T = 100 + 2 * 2 = 104 and last = 104 - 84 = 20.
    u32 T = n + (nbs - 1) * o;
    u32 last = T - (nbs - 1) * bs;
    u32 nslots = 10 + extra;
    for (u32 i = 0; i < nslots * PS2ALL_LAYOUT_SIZE; i += 4)
        st<u32>(c, out + i, ld<u32>(c, L + PS2AllMatBufferLayout::clusterLayout + i));
    auto rec = [&](u32 k) { return out + PS2ALL_LAYOUT_SIZE * k; };
    u32 size;
    // With open clusters the arrays are placed behind the chain; without them the chain holds all
    // the data.
    if (PS2AllMatNodeData::noOpenClusters.get(c, md) == 0) {
        u32 open_total = 0, backoff = 0, end = 0;
        bool any_batched = false;
        // In the short last batch every slice before this one has shrunk, so this slot's data
        // starts earlier by the sum of those savings. lastBackoffQW records that sum before the
        // slot adds its own: at 12 bytes per vertex, 42 vertices take 32 quadwords and 20 take 15,
        // which adds 17.
        auto batched_slot = [&](u32 k, u32 B) {
            u32 r = rec(k);
            PS2AllClusterLayout::lastBackoffQW.set(c, r, (s16)backoff);
            u32 full = ceil_div(B * bs, 16), lastq = ceil_div(B * last, 16);
            backoff += full - lastq;
            u32 off = morph ? PS2AllClusterLayout::offsetQWMorph.get(c, r) : PS2AllClusterLayout::offsetQW.get(c, r);
            s32 step = morph ? PS2AllClusterLayout::stepQWMorph.get(c, r) : PS2AllClusterLayout::stepQW.get(c, r);
            // The position behind this slot's slice, as if the last batch were full, plus the
            // quadword that closes a batch. Each batched slot overwrites it, so the last one
            // handled decides.
            end = off + (nbs - 1) * (u32)step + full + 1;
            any_batched = true;
        };
        for (u32 k = 0; k < 10; k++) {
            u32 a = PS2AllMatNodeData::slot_attr(c, md, k);
            if (is_open(a)) {
                // An open cluster is one run of all n vertices, with no repeats and no back-off.
                PS2AllClusterLayout::batchCount.set(c, rec(k), n);
                PS2AllClusterLayout::batchCountMorph.set(c, rec(k), n);
                PS2AllClusterLayout::lastBackoffQW.set(c, rec(k), 0);
                open_total += ceil_div(PS2AllMatNodeData::slot_wpv(c, md, k) * n, 4);
            } else if (is_batched(a) && k < 6) {
                u32 B;
                // The slot's bytes per vertex follow from the handler address in the guest table.
                // An address that is not one of the six is jumped to instead.
                switch (u32 to = jump_word(c, ps2allSizeRecalcTable, k)) {
                case SR_SLOT0: B = 12; break;
                case SR_SLOT1: B = 16; break;
                case SR_SLOT2: B = 8; break;
                case SR_SLOT3: B = 16; break;
                case SR_SLOT4: B = 4; break;
                case SR_SLOT5: B = 3; break;
                default: return jump(c, to);
                }
                batched_slot(k, B);
            }
        }
        // Slot 10 (12 bytes per vertex) only adds its saving; slot 11 (3 bytes) comes behind it in
        // the chain and therefore sets the end.
        if (morph) {
            u32 r10 = rec(10);
            PS2AllClusterLayout::lastBackoffQW.set(c, r10, (s16)backoff);
            backoff += ceil_div(12 * bs, 16) - ceil_div(12 * last, 16);
            batched_slot(11, 3);
        }
        // With nothing but open clusters, two quadwords per filled cluster, for the REF and the
        // tag after it, and two more per batch are reserved: 3 clusters and 2 batches give 16.
        if (!any_batched) end = (PS2AllMatNodeData::numFilledClusters.get(c, md) + 1u) * 2 * nbs;
        // The savings of the last batch are taken off, so the first open array starts right behind
        // the real end of the chain. The others follow in slot order, each rounded up to a
        // quadword.
        u32 run = end - backoff;
        for (u32 k = 0; k < nslots; k++) {
            u32 a = PS2AllMatNodeData::slot_attr(c, md, k);
            if (!is_open(a)) continue;
            if (morph) PS2AllClusterLayout::offsetQWMorph.set(c, rec(k), run);
            else PS2AllClusterLayout::offsetQW.set(c, rec(k), run);
            run += ceil_div(PS2AllMatNodeData::slot_wpv(c, md, k) * n, 4);
        }
        size = 16 * (open_total + end - backoff) + 559;
    } else {
        // The vertices the last batch lacks: 3 * 42 - 104 = 22 in the example.
        u32 m = bs * nbs - T;
        u32 data = 0, backoff = 0, present = 0;
        // Three bytes per vertex rarely fill a quadword, so the rounding is done per batch and not
        // on the total: 2 * 8 + 4 = 20.
        u32 s5 = (nbs - 1) * ceil_div(3 * bs, 16) + ceil_div(3 * last, 16);
        for (u32 k = 0; k < 6; k++) {
            u32 r = rec(k);
            PS2AllClusterLayout::lastBackoffQW.set(c, r, (s16)backoff);
            // A zero step marks a slot without data; it gets its back-off but adds no size.
            if (PS2AllClusterLayout::stepQW.get(c, r) == 0) continue;
            present++;
            switch (k) {
            case 0: data += ceil_div(3 * T, 4); backoff += 3 * m / 4; break;
            case 1: data += T; backoff += m; break;
            case 2: data += ceil_div(T, 2); backoff += m / 2; break;
            case 3: data += T; backoff += m; break;
            case 4: data += ceil_div(T, 4); backoff += m / 4; break;
            default:
                data += s5;
                // Only the morph slots read the back-off after slot 5, so its saving matters only
                // to them.
                if (morph) backoff += ceil_div(3 * bs, 16) - ceil_div(3 * last, 16);
                break;
            }
        }
        if (morph) {
            PS2AllClusterLayout::lastBackoffQW.set(c, rec(10), (s16)backoff);
            data += ceil_div(3 * T, 4);
            backoff += 3 * m / 4;
            PS2AllClusterLayout::lastBackoffQW.set(c, rec(11), (s16)backoff);
            data += s5;
        }
        // Header quadwords per batch: one for each slot present, two for the morph slots and one
        // that closes the batch. Each block of batches adds nine more below.
        u32 h = 1 + present + (morph ? 2 : 0);
        size = 16 * (data + h * nbs + 9 * ceil_div(nbs, bpb)) + 559;
    }
    st<u32>(c, p_bs, bs);
    st<u32>(c, p_bpb, bpb);
    // The true count, which may be 0 although the size was worked out for at least one batch.
    st<u32>(c, p_nb, nb);
    ret(c, size);
}
// These are the SR_SLOT addresses. The switch in DMADataSizeRecalc handles them itself, so each
// label only reports an entry from elsewhere.
GAME_LABEL(DMADataSizeRecalc_35c, DMADataSizeRecalc, 0x1A330C) { ps2all_dispatch_only(c, 0x1A330C); }
GAME_LABEL(DMADataSizeRecalc_3a0, DMADataSizeRecalc, 0x1A3350) { ps2all_dispatch_only(c, 0x1A3350); }
GAME_LABEL(DMADataSizeRecalc_3d0, DMADataSizeRecalc, 0x1A3380) { ps2all_dispatch_only(c, 0x1A3380); }
GAME_LABEL(DMADataSizeRecalc_40c, DMADataSizeRecalc, 0x1A33BC) { ps2all_dispatch_only(c, 0x1A33BC); }
GAME_LABEL(DMADataSizeRecalc_43c, DMADataSizeRecalc, 0x1A33EC) { ps2all_dispatch_only(c, 0x1A33EC); }
GAME_LABEL(DMADataSizeRecalc_484, DMADataSizeRecalc, 0x1A3434) { ps2all_dispatch_only(c, 0x1A3434); }

// Writes the chain in one pass with two cursors: cur is the next free quadword and P the tag still
// waiting for its quadword count, which is known only once the data behind it has been laid out.
// The vertex data itself is not written here. The entry, its batch counts and its layout records
// must be in place.
GAME_FUNC(DMADataFillTags, 0x1A35F0, 1984) {
    enter(c, addr_of::DMADataFillTags);
    u32 s = arg(c, 0);
    u32 md = PS2AllPipeState::matNodeData.get(c, s);
    u32 extra = PS2AllPipeState::extraClusters.get(c, s);
    u32 d = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s)) + 24;
    u32 dma = PS2AllInstanceData::dmaData.get(c, d);
    u32 nv = PS2AllInstanceData::numVerts.get(c, d);
    s32 nb = (s32)PS2AllInstanceData::numBatches.get(c, d);
    u32 bpb = PS2AllInstanceData::batchesPerBlock.get(c, d);
    u32 bs = PS2AllInstanceData::batchSize.get(c, d);
    u32 S = PS2AllMatNodeData::vertexStrideQW.get(c, md);
    // STCYCL with a write length of 1 and a cycle of S: each vertex of a slot lands S quadwords
    // after the one before, which interleaves the slots in VU memory.
    u32 stcycl = 0x01000100u | S;
    bool open = PS2AllMatNodeData::noOpenClusters.get(c, md) == 0;
    u32 flags = RpMeshHeader::flags.get(c, PS2AllPipeState::meshHeader.get(c, s));
    u32 L = md + ((flags & 0x9) ? PS2AllMatNodeData::stripLayout : PS2AllMatNodeData::listLayout);
    u32 o = PS2AllMatBufferLayout::batchOverlap.get(c, L);
    if (nb <= 0 || bpb == 0) {
        // No batch: the chain is one RET with nothing to carry.
        put_qw(c, dma, 0x60000000u, 0, 0, 0);
        return ret(c, 1u);
    }
    // Must give the same total as DMADataSizeRecalc, since the last batch's size is taken from it.
    u32 T = (flags & 0x9) ? nv + o * (u32)(nb - 1) : nv;
    u32 nslots = 10 + extra;
    // The slots' parts of the chain, read once: the open clusters' REF
    // words and the batched clusters' headers by the slot's handler.
    struct OpenSlot {
        // unpack is the finished VIF code except for its count, and array is the guest address of
        // the cluster's first vertex.
        u32 unpack, wpv, array;
    };
    enum Slice : u8 { V3_32, V4_32, V2_32, V4_8, V3_8 };
    struct BatchedSlot {
        // For the morph slots addr is a factor of the batch's vertex count, not an address.
        u32 code, cyc, addr;
        Slice slice;
        bool morph_addr;
    };
    // Room for ten slots and two extra ones; extraClusters must not be larger than 2.
    OpenSlot opens[12];
    BatchedSlot batched[12];
    u32 n_open = 0, n_batched = 0;
    for (u32 k = 0; k < nslots; k++) {
        u32 a = PS2AllMatNodeData::slot_attr(c, md, k);
        u32 r = d + PS2AllInstanceData::clusterLayout + PS2ALL_LAYOUT_SIZE * k;
        if (open && is_open(a)) {
            u32 off = extra ? PS2AllClusterLayout::offsetQWMorph.get(c, r) : PS2AllClusterLayout::offsetQW.get(c, r);
            // 0x8000 makes the target relative to the VU double buffer, and 0x4000 is the unpack's
            // unsigned bit, taken from the attribute.
            opens[n_open++] = {(a & 0xFF000000u) | 0x8000u | (a & 0x4000u) | PS2AllClusterLayout::vuAddr.get(c, r),
                               PS2AllMatNodeData::slot_wpv(c, md, k), dma + 16 * off};
        } else if (is_batched(a)) {
            BatchedSlot b{0, stcycl, PS2AllClusterLayout::vuAddr.get(c, r), V3_32, false};
            switch (u32 to = jump_word(c, ps2allFillTagsTable, k)) {
            case FT_V3_32: b.code = 0x68; b.slice = V3_32; break;
            case FT_V4_32A: b.code = 0x6C; b.slice = V4_32; break;
            case FT_V2_32: b.code = 0x64; b.slice = V2_32; break;
            case FT_V4_32B: b.code = 0x6C; b.slice = V4_32; break;
            // Colour-style bytes unpack unsigned through 0x4000; the V3_8 form leaves the bit
            // clear, so its bytes keep their sign.
            case FT_V4_8: b.code = 0x6E; b.slice = V4_8; b.addr |= 0x4000; break;
            case FT_V3_8: b.code = 0x6A; b.slice = V3_8; break;
            // Equal cycle and write lengths of 4 unpack without gaps. The factors 0 and 1 put the
            // second morph slot right behind the n quadwords of the first.
            case FT_MORPH_V3_32: b = {0x68, 0x01000404, 0, V3_32, true}; break;
            case FT_MORPH_V3_8: b = {0x6A, 0x01000404, 1, V3_8, true}; break;
            // Leaves the switch and moves on to the next slot, so nothing is added for this one.
            case FT_NEXT: continue;
            default: return jump(c, to);
            }
            batched[n_batched++] = b;
        }
    }
    u32 e = ld<u32>(c, PS2AllPipeState::cacheSlot.get(c, s));
    ChainWriter W(c, e + 24, e + 24 + (u32)RwResEntry::size.get(c, e));
    u32 cur = dma, P = dma;
    for (u32 b = 0; b < (u32)nb; b++) {
        u32 n = b + 1 < (u32)nb ? bs : T - (u32)(nb - 1) * bs;
        bool shared = false;
        if (b % bpb == 0) {
            // Closes the waiting tag as a CNT over the quadwords behind it: 5 from P to cur give a
            // count of 4. At b = 0 there is nothing behind it yet and the count is only a filler,
            // replaced when P is written again.
            u32 tag = 0x10000000u | (((cur - P) / 16 - 1) & 0xFFFF);
            if (open || b == 0) {
                u32 vif = b == 0 ? 0x11000000u : 0;
                W.qw(P, tag, 0, vif, vif);
                P = cur;
                cur += 16;
            } else {
                // Without open clusters the new tag shares its quadword with the first unpack
                // header: the tag takes the low half, STCYCL and UNPACK the high half. Hence cur
                // does not move.
                W.w32(P, tag);
                W.w32(P + 4, 0);
                P = cur;
                shared = true;
            }
        }
        for (u32 i = 0; i < n_open; i++) {
            const OpenSlot& os = opens[i];
            u32 w = n * os.wpv;
            u32 qwc = (w + 3) / 4;
            // Vertices added to the count to use up the padding words: 21 vertices of 3 words fill
            // 63 of 64 words, so p is 1 and the count 22.
            u32 p = os.wpv ? ((4 * qwc - w) + os.wpv - 1) / os.wpv : 0;
            // Batches step by bs - o vertices, so the overlap is read again from the same array
            // and not stored twice. With 42, 2 and 3 words, batch 1 starts 480 bytes in.
            u32 array = os.array + b * (bs - o) * os.wpv * 4;
            // The waiting tag becomes a REF to the array, with the VIF codes in its upper half. An
            // empty CNT follows, and the quadword after that is the next waiting tag.
            W.qw(P, 0x30000000u | qwc, array, stcycl, os.unpack | ((n + p) & 0xFF) << 16);
            W.qw(cur, 0x10000000u, 0, 0, 0);
            P = cur + 16;
            cur += 32;
        }
        for (u32 i = 0; i < n_batched; i++) {
            const BatchedSlot& bt = batched[i];
            u32 slice;
            switch (bt.slice) {
            case V3_32: slice = (3 * n + 3) / 4; break;
            case V4_32: slice = n; break;
            case V2_32: slice = (n + 1) / 2; break;
            case V4_8: slice = (n + 3) / 4; break;
            default: slice = (3 * n + 15) / 16; break;
            }
            // The morph slots unpack contiguously behind the interleaved vertices.
            u32 addr = bt.morph_addr ? n * S + bt.addr * n : bt.addr;
            // The count field has 8 bits, and the VIF reads 0 as 256. The mask keeps the 10-bit
            // address and the unsigned bit.
            u32 unpack = bt.code << 24 | (n & 0xFF) << 16 | 0x8000u | (addr & 0x43FF);
            if (shared) {
                W.w32(cur + 8, bt.cyc);
                W.w32(cur + 12, unpack);
                shared = false;
            } else {
                W.qw(cur, 0, 0x05000000u, bt.cyc, unpack);
            }
            // Clears the last quadword of the slice, so the bytes behind the final vertex are zero
            // when the slice is not full.
            if (slice) W.qw(cur + 16 * slice, 0, 0, 0, 0);
            cur += 16 * (1 + slice);
        }
        // ITOP passes the vertex count to the microprogram. The first batch starts it at address 0
        // with MSCALF, and later ones resume it with MSCNT.
        W.qw(cur, 0x04000000u + n, b == 0 ? 0x15000000u : 0x17000000u, 0, 0);
        cur += 16;
        preempt(c);
    }
    // The two unused words of the final closing quadword become FLUSH codes, so the VIF waits for
    // the last batch to finish.
    W.w32(cur - 8, 0x11000000u);
    W.w32(cur - 4, 0x11000000u);
    // The last waiting tag becomes the RET that ends the chain and also carries the data still
    // behind it.
    W.w32(P, 0x60000000u | (((cur - P) / 16 - 1) & 0xFFFF));
    W.w32(P + 4, 0);
    // Without open clusters the upper half already holds VIF codes, from the first quadword or
    // from a shared header, and must stay.
    if (open) {
        W.w32(P + 8, 0);
        W.w32(P + 12, 0);
    }
    ret(c, 1u);
}
// As with the size handlers, these are the FT_ addresses that the switch in DMADataFillTags deals
// with itself.
GAME_LABEL(DMADataFillTags_388, DMADataFillTags, 0x1A3978) { ps2all_dispatch_only(c, 0x1A3978); }
GAME_LABEL(DMADataFillTags_400, DMADataFillTags, 0x1A39F0) { ps2all_dispatch_only(c, 0x1A39F0); }
GAME_LABEL(DMADataFillTags_468, DMADataFillTags, 0x1A3A58) { ps2all_dispatch_only(c, 0x1A3A58); }
GAME_LABEL(DMADataFillTags_4dc, DMADataFillTags, 0x1A3ACC) { ps2all_dispatch_only(c, 0x1A3ACC); }
GAME_LABEL(DMADataFillTags_544, DMADataFillTags, 0x1A3B34) { ps2all_dispatch_only(c, 0x1A3B34); }
GAME_LABEL(DMADataFillTags_5b0, DMADataFillTags, 0x1A3BA0) { ps2all_dispatch_only(c, 0x1A3BA0); }
GAME_LABEL(DMADataFillTags_628, DMADataFillTags, 0x1A3C18) { ps2all_dispatch_only(c, 0x1A3C18); }
GAME_LABEL(DMADataFillTags_68c, DMADataFillTags, 0x1A3C7C) { ps2all_dispatch_only(c, 0x1A3C7C); }
GAME_LABEL(DMADataFillTags_6fc, DMADataFillTags, 0x1A3CEC) { ps2all_dispatch_only(c, 0x1A3CEC); }
