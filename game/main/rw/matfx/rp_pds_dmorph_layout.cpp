// The delta-morph pipe's instance data: the layout of base and delta
// batches (each batch sharing two vertices with the one before), the
// resource entry that holds it, and the test for instancing again.
#include "game/main/rw/dmorph/rpdmorph.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {

// Starting value for the header's chain field, the same chain the instance callback falls back to.
// That callback overwrites it once it knows the targets' flags.
constexpr u32 DMORPH_DELTA_CHAIN = 0x34D200;
constexpr u32 DMORPH_OUTSIDE_ARENA_HINT = 0x3050D;

// Attribute words lie 8 bytes apart from offset 32, so clusters 0, 2, 4 and 5 are at 32, 48, 64
// and 72, the offsets _rpPDS_G3_DMorph_InstClusters tests in the same way.
bool cluster_on(EeCtx* c, u32 priv, u32 k) { return (ld<u32>(c, priv + 32 + 8 * k) & 9) == 1; }

// Bytes per vertex and cluster count of the clusters that are instanced;
// `target` flags also gate them (all set for the base data).
void clusters(EeCtx* c, u32 priv, u32 mesh_flags, u32 target, u32& bytes, u32& count) {
    // These rows must agree with the cluster table in _rpPDS_G3_DMorph_InstClusters: same mesh and
    // target bits, and sizes equal to the words written there (3, 2, 1 and 1 words).
    struct K {
        u32 mesh, tgt, cluster, size;
    } ks[] = {{0x10, 0x2, 0, 12}, {0x80, 0x4, 2, 8}, {0x40, 0x8, 4, 4}, {0x20, 0x10, 5, 4}};
    bytes = count = 0;
    for (const K& k : ks)
        if ((mesh_flags & k.mesh) && (target & k.tgt) && cluster_on(c, priv, k.cluster)) bytes += k.size, count++;
}

void put_words_guest(EeCtx* c, u32 a, std::initializer_list<u32> words) {
    for (u32 w : words) st<u32>(c, a, w), a += 4;
}

}  // namespace

// The layout's size, or 0 for a mesh whose batch length or index count
// the layout cannot take (V of 2 or less, fewer than 2 indices) or whose
// size does not fit 32 bits.
static u32 dmorph_layout(EeCtx* c, u32 from, u32 P, u32 data) {
    u32 geometry = ld<u32>(c, ld<u32>(c, P + 8) + 24);
    u32 mesh = ld<u32>(c, P + 44);
    s32 N = ld<s32>(c, mesh + 4);
    u32 priv = ld<u32>(c, P + 4);
    // A quarter of the node's value, rounded down to even: 70 gives 17, then 16. Batches advance
    // by V - 2, so an even V makes each one start at an even index.
    u32 V = (ld<u32>(c, priv + 188) >> 2) & ~1u;
    u32 T = call<u32>(c, from, addr_of::RpDMorphGeometryGetNumDMorphTargets, geometry);
    if (V <= 2 || N < 2 || T > 0xFFFF) return 0;
    // After the first two vertices, a batch adds V - 2 new ones. For N = 20 and V = 10 this gives
    // 18 / 8 + 1 = 3. When N - 2 divides exactly, the last batch holds just the two shared
    // vertices.
    u32 B = ((u32)N - 2) / (V - 2) + 1;
    // The header starts at 432 and takes 24 bytes, then come 12 bytes per target, rounded up to
    // 16, then one 16-byte tag per batch for the base and for each target. Two targets end at 480.
    // The sum is 64-bit so that an oversized mesh is noticed at the end instead of wrapping.
    u64 S = ((12ull * T + 471) & ~15ull) + 16ull * B * (T + 1);
    u32 base_tags = (data + 12 * T + 471) & ~15u;
    // A data address of 0 means measure only. The same arithmetic runs in both passes, so the size
    // allocated and the addresses written agree.
    if (data) {
        u32 h = data + 432;
        put_words_guest(c, h, {T, DMORPH_DELTA_CHAIN, B, V, base_tags, data + 456});
        for (u32 i = 0; i < T; i++) put_words_guest(c, data + 456 + 12 * i, {B, V, base_tags + 16 * B * (i + 1)});
    }
    u32 mflags = ld<u32>(c, P + 52);
    u32 A = (data + 15) & ~15u;
    // Reserves the batches of one tag array, moving S along. The fixed bytes are the VIF codes
    // before the clusters: 20 for the base (BASE, OFFSET, ITOP, STMOD, STCYCL) and 12 for deltas,
    // which lack the first two. Each cluster then adds one 4-byte UNPACK code.
    auto batches = [&](u32 tags, u32 bytes, u32 count, u32 fixed) {
        u32 s = 0;
        for (u32 b = 0; b < B; b++) {
            u64 offset = (S + 15) & ~15ull;
            u32 n = s >= (u32)N ? 0 : std::min(V, (u32)N - s);
            S = offset + 4ull * count + fixed + (u64)bytes * n;
            if (data) {
                u32 addr = A + (u32)offset;
                u32 t = tags + 16 * b;
                // A DMA ref tag with the length in quadwords, rounded up. Ten base vertices with
                // 20 bytes each in two clusters take 20 + 8 + 200 = 228 bytes, hence 15 quadwords;
                // the writer pads the rest with zeros.
                st<u32>(c, t, (u32)((S - offset + 15) >> 4) | 0x30000000u);
                st<u32>(c, t + 4, addr);
                // Kept for the instancing code alone. The bridge copies just the first two words
                // of the tag into its packet.
                st<u32>(c, t + 8, addr);
            }
            s = s + n - 2;
            preempt(c);
        }
    };
    u32 bytes, count;
    clusters(c, priv, mflags, ~0u, bytes, count);
    batches(base_tags, bytes, count, 20);
    u32 targets = ld<u32>(c, ld<u32>(c, rp_dmorph_ext_slot(c, geometry)) + 4);
    for (u32 i = 0; i < T; i++) {
        clusters(c, priv, mflags, ld<u32>(c, targets + 64 * i + 8), bytes, count);
        batches(base_tags + 16 * B * (i + 1), bytes, count, 12);
    }
    return S > 0x7FFFFFFF ? 0 : (u32)S;
}

// Allocates nothing: it returns the size and, given a data address, also writes the header, lists
// and tags there. The instance callback uses it to lay the data out afresh.
GAME_FUNC(_rpPDS_G3_DMorph_ResEntryAlloc, 0x14BC58, 1608) {
    enter(c, 0x14BC58);
    ret(c, dmorph_layout(c, addr_of::_rpPDS_G3_DMorph_ResEntryAlloc, arg(c, 0), arg(c, 1)));
}

// Runs the layout twice, first to learn the size and then, once the entry exists, to write into it
// behind its 24-byte header. Returns 0 if there is no layout or no memory.
GAME_FUNC(RpPDS_G3_DMorph_PS2AllResEntryAllocCallBack, 0x149DC8, 224) {
    enter(c, 0x149DC8);
    u32 P = arg(c, 0), ref = arg(c, 1), notify = arg(c, 3);
    u32 size = dmorph_layout(c, addr_of::RpPDS_G3_DMorph_PS2AllResEntryAllocCallBack, P, 0);
    if (!size) return ret(c, 0);  // no layout for this mesh
    u32 object = ld<u32>(c, P + 8);
    u32 geometry = ld<u32>(c, object + 24);
    // Such geometry gets a block of its own outside the resource arena. The entry header that
    // RwResourcesAllocateResEntry would otherwise set up is therefore filled in by hand, with both
    // link words 0 because the block is in no list.
    if (ld<u32>(c, P + 36) == 0 && (ld<u32>(c, geometry + 8) & 0x2000000)) {
        u32 block =
            rtanim_alloc(c, addr_of::RpPDS_G3_DMorph_PS2AllResEntryAllocCallBack, size + 24, DMORPH_OUTSIDE_ARENA_HINT);
        if (!block) return ret(c, 0);
        st<u32>(c, block + 20, notify);
         st<u32>(c, block + 12, geometry);
        st<u32>(c, block + 8, size);
        st<u32>(c, ref, block);
        st<u32>(c, block, 0);
        st<u32>(c, block + 4, 0);
        st<u32>(c, block + 16, ref);
    } else {
        // The entry belongs to the geometry when P + 36 is 0, and to the object otherwise.
        u32 owner = ld<u32>(c, P + 36) == 0 ? geometry : object;
        st<u32>(c, ref,
                call<u32>(c, addr_of::RpPDS_G3_DMorph_PS2AllResEntryAllocCallBack, addr_of::RwResourcesAllocateResEntry,
                          owner, ref, size, notify));
    }
    u32 entry = ld<u32>(c, ref);
    if (!entry) return ret(c, 0);
    dmorph_layout(c, addr_of::RpPDS_G3_DMorph_PS2AllResEntryAllocCallBack, P, entry + 24);
    ret(c, entry);
}

GAME_FUNC(RpPDS_G3_DMorph_PS2AllMeshInstanceTestCallBack, 0x149D38, 144) {
    enter(c, 0x149D38);
    u32 P = arg(c, 0);
    u32 data = ld<u32>(c, ld<u32>(c, P + 48)) + 24;
    u32 header_flags = ld<u32>(c, ld<u32>(c, P + 12));
    s32 n = ld<s32>(c, ld<u32>(c, P + 44) + 4);
    // Converts n to three indices for each of n - 2 triangles, so 10 becomes 24, to compare it
    // with the count kept in the data.
    if (header_flags & 0x2) n = 3 * n - 6;
    u32 flags = ld<u32>(c, P + 52);
    if (ld<s32>(c, data + 12) != n) flags |= 0x8;
    // The header flags are compared, and P + 56 refreshed, only if nothing has asked for new
    // instancing yet. Flag 0x8 is only ever added here; a request already present stays.
    if (!(flags & 0x8)) {
        st<u32>(c, P + 56, header_flags);
        if (ld<u32>(c, data + 20) != header_flags) flags |= 0x8;
    }
    st<u32>(c, P + 52, flags);
    ret(c, 1);
}
