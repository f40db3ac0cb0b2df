/*
 * Lays out a miniature map data heap in guest memory: a table of handle words, then blocks of a
 * 12-byte header (previous offset, next offset, owning handle) and a payload. SetUp writes the
 * empty table and the end sentinel, so it has to run before any builder. Chunks are then only
 * added at the end, and the area, collision and NPC builders fill them and join them into lists by
 * handle. The resolvers put in place of the image's own read that same table, so the code under
 * test reaches the chunks by the handles stored here.
 */
#include "support/game/fmap/field/field_map_fixture.h"

#include <algorithm>
#include <cmath>

#include "support/tools/host_bytes.h"

namespace {
// The blocks follow the table of 64 words, so they start at 0x1D00100. SetUp fills the table
// through MAP_DATA, which has to be the 0x1D00000 used here and in resolve.
constexpr u32 BLOCK_BASE = 0x1D00000 + 4 * FIELD_MAP_HANDLES;
constexpr u32 VECS = 0x1C70000;

// Gives 0xFFFFFFFF for a handle out of range and for a free table entry. Otherwise it adds the 12
// header bytes to the stored offset: offset 0 resolves to 0x1D0010C.
u32 resolve(EeCtx* c, s16 h) {
    if (h < 0 || (u32)h >= FIELD_MAP_HANDLES) return 0xFFFFFFFFu;
    u32 t = rd32(c, 0x1D00000 + 4u * (u32)h);
    return t == 0xFFFFFFFFu ? t : BLOCK_BASE + t + 12;
}
// The heap's resolvers by its rules: a handle's payload, and a chunk
// reference (0 and addresses above 0xFFFFF unchanged).
void maddress(EeCtx* c) { ret(c, resolve(c, arg<s16>(c, 0))); }
// The unsigned subtraction covers both ends in one test: 0 wraps to 0xFFFFFFFF and is returned as
// it is, 1 to 0xFFFFF are resolved. Only the low 16 bits count as the handle, so 0x10001 resolves
// as handle 1.
void maddress_chk(EeCtx* c) {
    u32 ref = arg(c, 0);
    ret(c, ref - 1 > 0xFFFFEu ? ref : resolve(c, (s16)(ref & 0xFFFF)));
}
}  // namespace

void FieldMapFixture::SetUp() {
    FieldFixture::SetUp();
    make_task();
    FMAP_TaskWork::chunkHandleCount.set(c, work(), (u16)HANDLES);
    for (u32 h = 0; h < HANDLES; h++) wr32(c, MAP_DATA + 4 * h, 0xFFFFFFFFu);
    next_ = 0;
    vecs_ = 0;
    chunks_.clear();
    // The sentinel closes the block area until the first chunk.
    put_words(BLOCK_BASE, {0xFFFFFFFFu, 0xFFFFFFFFu, HANDLES});
    if (!quiet_heap) {
        fake(fn(R.FMAP_maddress), maddress);
        fake(fn(R.FMAP_maddressChk), maddress_chk);
        return;
    }
    // They take the place of the registered bodies at the same offsets.
    std::erase_if(image->table, [](const FuncTabEntry& e) {
        // The old entries go first, so that the table does not hold two bodies for one offset.
        return e.addr == R.FMAP_maddress.off || e.addr == R.FMAP_maddressChk.off;
    });
    image->table.push_back({R.FMAP_maddress.off, SIZE_UNKNOWN, maddress, "FMAP_maddress"});
    image->table.push_back({R.FMAP_maddressChk.off, SIZE_UNKNOWN, maddress_chk, "FMAP_maddressChk"});
    ASSERT_EQ(rt_functab_sort(image->table.data(), (int)image->table.size()), -1);
    // The push_backs may have moved the vector's storage, so the module takes its pointer and
    // count again, after the sort.
    image->module.functab = image->table.data();
    image->module.count = (u32)image->table.size();
    // The image is already registered at BASE; it is taken out before it is loaded there again
    // with the new table.
    rt_dll_unregister(BASE);
    load_module(*image, BASE);
}

// Handles start at 1, since a 0 in a list link means no chunk; that leaves 63 for use. The new
// header overwrites the sentinel, which is written again behind the new block.
u32 FieldMapFixture::add_chunk(u32 size) {
    u32 handle = (u32)chunks_.size() + 1;
    EXPECT_LT(handle, HANDLES) << "the fixture's handles are all taken";
    // The header plus the size rounded up to 4: a size of 10 gives 24, which is 12 + 12.
    u32 off = next_, extent = (size + 15) & ~3u;
    u32 hdr = BLOCK_BASE + off;
    // From the last payload address back to its header's offset; the first block has no previous
    // one and takes 0xFFFFFFFF.
    u32 prev = chunks_.empty() ? 0xFFFFFFFFu : chunks_.back() - 12 - BLOCK_BASE;
    put_words(hdr, {prev, off + extent, handle});
    for (u32 k = 0; k < extent - 12; k += 4) wr32(c, hdr + 12 + k, 0);
    wr32(c, MAP_DATA + 4 * handle, off);
    next_ = off + extent;
    put_words(BLOCK_BASE + next_, {off, 0xFFFFFFFFu, HANDLES});
    chunks_.push_back(hdr + 12);
    return hdr + 12;
}

u32 FieldMapFixture::handle_of(u32 payload) const {
    for (size_t i = 0; i < chunks_.size(); i++)
        if (chunks_[i] == payload) return (u32)i + 1;
    ADD_FAILURE() << "no chunk at " << std::hex << payload;
    return 0;
}

u32 FieldMapFixture::make_area(s8 kind, u32 size) {
    u32 area = add_chunk(size);
    FMAP_AreaDir::areaKind.set(c, area, kind);
    FMAP_TaskWork::areaHandle.set(c, work(), handle_of(area));
    return area;
}

// Payloads keep the previous handle at +4 and the next at +8. With handle 2 alone in the list,
// appending 3 writes 3 at +8 of chunk 2 and 2 at +4 of chunk 3. The new chunk's own next link is
// not written: it relies on the zeroes from add_chunk to end the list.
void FieldMapFixture::append(u32 head_word, u32 payload) {
    u32 h = handle_of(payload);
    u32 ref = rd32(c, head_word);
    if (!ref) return wr32(c, head_word, h);
    for (;;) {
        u32 e = resolve(c, (s16)ref);
        u32 next = rd32(c, e + 8);
        if (!next) {
            wr32(c, e + 8, h);
            wr32(c, payload + 4, ref);
            return;
        }
        ref = next;
    }
}

u32 atari_block_bytes(size_t tris) { return FMAP_AtariBlock::polys + FMAP_AtariPoly::SIZE * (u32)tris; }

std::string atari_block_image(BoxSpec b, const std::vector<TriSpec>& tris, u16 cond_flags) {
    using B = FMAP_AtariBlock;
    using P = FMAP_AtariPoly;
    HostBytes o(atari_block_bytes(tris.size()));
    o.set(FMAP_EventCond::flags, B::cond, cond_flags);
    o.set(B::top, 0, b.top);
    o.set(B::bottom, 0, b.bottom);
    o.set(B::x0, 0, b.x0);
    o.set(B::z0, 0, b.z0);
    o.set(B::xExt, 0, b.xs);
    o.set(B::zExt, 0, b.zs);
    o.set(B::polyCount, 0, (u16)tris.size());
    for (size_t i = 0; i < tris.size(); i++) {
        const TriSpec& t = tris[i];
        u32 p = B::polys + P::SIZE * (u32)i;
        o.set(P::kind, p, t.kind);
        o.set(P::layer, p, t.layer);
        o.set(P::attr, p, t.attr);
        // Rounding outward keeps the whole triangle inside its integer bounds: x from -0.5 to 10.2
        // is stored as -1 to 11.
        auto lo = [](const float* v) { return (s16)std::floor(std::min({v[0], v[1], v[2]})); };
        auto hi = [](const float* v) { return (s16)std::ceil(std::max({v[0], v[1], v[2]})); };
        o.set(P::minX, p, lo(t.vx));
        o.set(P::minZ, p, lo(t.vz));
        o.set(P::maxX, p, hi(t.vx));
        o.set(P::maxZ, p, hi(t.vz));
        // The corners are (x, z) pairs of floats, 8 bytes apart from +12; heights come from the
        // plane below.
        for (u32 v = 0; v < 3; v++) {
            o.put<float>(p + 12 + 8 * v, t.vx[v]);
            o.put<float>(p + 16 + 8 * v, t.vz[v]);
        }
        o.set(P::nx, p, t.nx);
        o.set(P::ny, p, t.ny);
        o.set(P::nz, p, t.nz);
        o.set(P::d, p, t.d);
    }
    return o.bytes();
}

void write_atari_block(EeCtx* c, u32 blk, BoxSpec b, const std::vector<TriSpec>& tris, u16 cond_flags) {
    // From the condition on: the chunk's first bytes (its name and its list
    // links) stay as they are.
    const std::string img = atari_block_image(b, tris, cond_flags);
    const u32 from = FMAP_AtariBlock::cond;
    ASSERT_TRUE(rt_copy_to_guest(blk + from, img.data() + from, img.size() - from));
}

u32 FieldMapFixture::add_block(u32 area, BoxSpec b, const std::vector<TriSpec>& tris, u16 cond_flags) {
    u32 blk = add_chunk(atari_block_bytes(tris.size()));
    write_atari_block(c, blk, b, tris, cond_flags);
    append(area + FMAP_AreaDir::atariList.off, blk);
    return blk;
}

// Records have two lengths, so the sum taken for the chunk's size and the step at the end of the
// loop must choose the length by the same test.
u32 FieldMapFixture::add_npcs(u32 area, const std::vector<NpcSpec>& recs, u16 cond_flags) {
    using N = FMAP_NpcRec;
    u32 bytes = 0;
    for (const NpcSpec& r : recs) bytes += r.kind == 3 ? N::SHORT_SIZE : N::SIZE;
    u32 chunk = add_chunk(FMAP_NpcChunk::records + bytes);
    FMAP_EventCond::flags.set(c, chunk + FMAP_NpcChunk::cond, cond_flags);
    FMAP_NpcChunk::count.set(c, chunk, (s16)recs.size());
    u32 rec = chunk + FMAP_NpcChunk::records;
    for (const NpcSpec& r : recs) {
        N::kind.set(c, rec, r.kind);
        // A kind 3 record is too short for these fields; writing them would run into the next
        // record.
        if (r.kind != 3) {
            FMAP_EventCond::flags.set(c, rec + N::cond, r.cond_flags);
            N::id.set(c, rec, r.id);
            N::bodyRadius.set(c, rec, r.radius);
            N::x.set(c, rec, r.x);
            N::y.set(c, rec, r.y);
            N::z.set(c, rec, r.z);
            N::offX.set(c, rec, r.offx);
            N::offZ.set(c, rec, r.offz);
        }
        rec += r.kind == 3 ? N::SHORT_SIZE : N::SIZE;
    }
    append(area + FMAP_AreaDir::npcList.off, chunk);
    return chunk;
}

// The legs are 2 * s long so that the slanted side just reaches the square's far corner: from (0,
// 0) with s = 50 it runs from (0, 100) to (100, 0) through (50, 50). With the default normal (0,
// 1, 0) the plane is y + d = 0, hence d = -h.
TriSpec FieldMapFixture::floor_tri(float x0, float z0, float s, float h, u8 kind, u8 layer) {
    TriSpec t;
    t.kind = kind, t.layer = layer;
    t.vx[0] = x0, t.vz[0] = z0;
    t.vx[1] = x0, t.vz[1] = z0 + 2 * s;
    t.vx[2] = x0 + 2 * s, t.vz[2] = z0;
    t.d = -h;
    return t;
}

// The two triangles share the diagonal from (x0, z1) to (x1, z0) and turn the same way round.
std::vector<TriSpec> FieldMapFixture::rect_tris(float x0, float z0, float x1, float z1, float h, u8 kind, u8 layer) {
    TriSpec a, b;
    a.kind = b.kind = kind, a.layer = b.layer = layer, a.d = b.d = -h;
    const float ax[3] = {x0, x0, x1}, az[3] = {z0, z1, z0};
    const float bx[3] = {x1, x1, x0}, bz[3] = {z1, z0, z1};
    for (int v = 0; v < 3; v++) a.vx[v] = ax[v], a.vz[v] = az[v], b.vx[v] = bx[v], b.vz[v] = bz[v];
    return {a, b};
}

// Each call takes the next 16 bytes, so earlier vectors stay valid until SetUp resets the count.
u32 FieldMapFixture::vec(float x, float y, float z) {
    u32 a = VECS + 16 * vecs_++;
    st<float>(c, a, x);
    st<float>(c, a + 4, y);
    st<float>(c, a + 8, z);
    st<float>(c, a + 12, 1.0f);
    return a;
}
