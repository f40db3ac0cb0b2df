// The PS2 side of a tank's life: the plugin globals with the six pipelines,
// the allocation callback that lays out the data format and allocates the
// PS2 record with the particle data, the creation callback that picks the
// tank's pipe, the size and capacity operations, the release of the
// buffers' resource entries and the atomic extension's destructor.
#include "game/guest_memory.h"
#include "game/main/rw/particle/prtstd.h"
#include "game/main/rw/ptank/ptank_sky_data.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using T = RpPTankSkyTemplate;
using E = RpPTankSkyTemplateEntry;
using G = RpPTankSkyGlobals;
using I = RpPTankInstancerSet;

namespace {

// The allocation and creation callbacks receive the address of the format block inside the tank's
// record; subtracting this offset gives the record itself.
constexpr u32 BLK = D::formatBlock;
constexpr u32 HINT_GLOBALS = 0x4012F, HINT_DATA = 0x3012F;
// The flags a chain-mode tank may carry, and every flag the tank names.
constexpr u32 CHAIN_FLAGS = 0x111E01E7, NAMED_FLAGS = 0x311EE1FF;
// One flag outside this set, such as a normal, rules the 2-D sprite pipe out.
constexpr u32 SPR2D_FLAGS = ptankPosition | ptankColor | ptankSize | ptankUV | ptankConstUV | ptankLayoutArrays |
                            ptankLayoutInterleaved;

u32 attr_size(EeCtx* c, u32 k) { return ld<u32>(c, ptankAttributeSizes + 4 * k); }
// Counts the low nine bits only, so layout and other higher flags do not add to the attribute
// count.
u32 popcount9(u32 f) {
    u32 n = 0;
    for (u32 b = 0; b < 9; b++) n += (f >> b) & 1;
    return n;
}
// A template's entries: at most the five the record has room for.
u32 entry_count(EeCtx* c, u32 tpl) {
    u32 n = T::entryCount.get(c, tpl);
    return n < 5 ? n : 5;
}
u32 tpl_entry(u32 tpl, u32 j) { return tpl + T::entries + E::SIZE * j; }

}  // namespace

// Sums separate arrays, each rounded up to a whole quadword. For ten particles, a 4-byte attribute
// takes 40 bytes, rounded to 48; with the 64-byte tail, (40 + 79) & ~15 gives 112. The allocation
// callback repeats these rules in 64 bits, so the two must change together.
u32 ptank_sky_arrays_size(EeCtx* c, u32 n, u32 df) {
    u32 size = (df & ptankPosition) ? n * 16 : 0;
    for (u32 k = 1; k < 9; k++)
        if (df & PTANK_ATTRS[k].flag) {
            u32 pad = (k == 3 || k == 4) ? 79 : 15;  // size and colour get a 64-byte tail
            size += (n * attr_size(c, k) + pad) & ~15u;
        }
    return size;
}

GAME_FUNC(_rpPTankSkyGetArraysSize, 0x15F278, 348) {
    enter(c, 0x15F278);
    ret(c, ptank_sky_arrays_size(c, arg(c, 0), arg(c, 1)));
}

GAME_FUNC(PTankOpen, 0x161EF0, 160) {
    enter(c, 0x161EF0);
    u32 inst = arg(c, 0);
    u32 g = prt_alloc(c, addr_of::PTankOpen, G::SIZE, HINT_GLOBALS);
    if (g == 0) return ret(c, 0u);
    // Clears every field after fastPipe, which is written further down once its pipeline has been
    // made. Fields still 0 at close are skipped there.
    for (u32 off = 4; off < G::SIZE; off += 4) st<u32>(c, g + off, 0);
    // The globals go into the engine before the pipes are built, so ptank_sky_globals already
    // finds them during those calls.
    st<u32>(c, RW_ENGINE + (u32)ptankEngineOffset.get(c), g);
    call(c, addr_of::PTankOpen, addr_of::_rpPTankSkyspr3dgenCreatePipes, g);
    call(c, addr_of::PTankOpen, addr_of::_rpPTankSkyspr2dgenCreatePipes, g);
    G::fastPipe.set(c, g, call<u32>(c, addr_of::PTankOpen, addr_of::_rpPTankSkyCreateFastPipeline));
    G::genericObjPipe.set(c, g, call<u32>(c, addr_of::PTankOpen, addr_of::rpSkyGenCreatePS2AllObjPipeline));
    ret(c, inst);
}

GAME_FUNC(PTankClose, 0x161F90, 208) {
    enter(c, 0x161F90);
    u32 inst = arg(c, 0), g = ptank_sky_globals(c);
    if (g != 0) {
        for (Field<u32> pipe : {G::spr2dObjPipe, G::spr2dGenPipe, G::spr3dObjPipe, G::spr3dGenPipe,
                                G::genericObjPipe, G::fastPipe})
            if (u32 p = pipe.get(c, g)) call(c, addr_of::PTankClose, addr_of::_rxPipelineDestroy, p);
        prt_free(c, addr_of::PTankClose, g);
    }
    ret(c, inst);
}

// Chooses one of three layouts (chain, separate arrays, interleaved), works out its size and
// allocates the PS2 record with the particle data directly behind it. Returns the record, or 0
// when the size does not fit or the allocation fails; strides and attribute count may have been
// changed by then. It must run before the creation callback, which reads the record and its chain
// mode.
GAME_FUNC(_rpPTankSkyAlloc, 0x15F3D8, 2124) {
    enter(c, 0x15F3D8);
    u32 block = arg(c, 0), n = arg(c, 1), pf = arg(c, 3);
    u32 d = block - BLK, df = D::dataFlags.get(c, d);
    D::attributeCount.set(c, d, (s32)popcount9(df));
    // A single flag outside CHAIN_FLAGS, or the generic platform flag, is enough to leave chain
    // mode.
    bool chain = !(pf & ptankSkyGeneric) && (df & ~CHAIN_FLAGS) == 0;
    // Only the chain layout multiplies its size by this. The other layouts hold one copy of the
    // data, although lastBuffer and doubleBuffered still record two.
    u32 buffers = (pf & ptankSkyDoubleBuffer) ? 2 : 1;
    if (pf & ptankSkyAltCallBacks) {
        u32 alloc = RpPTankCallBackSet::allocCallBack.get(c, rpPTankSkyCloneCallBacks);
        return ret(c, call<u32>(c, addr_of::_rpPTankSkyAlloc, alloc, block, n, df, pf));
    }
    // Sizes are summed in 64 bits: a count whose data would not fit the
    // guest's address space fails as out of memory rather than wrapping to
    // a small block that the layout then overruns.
    u64 size;
    // These stay zero outside chain mode; the chain branch fills them and the record set-up below
    // stores them.
    u32 tpl = 0, constant[9] = {}, bc = 0, per_batch = 0, const_bytes = 0, ec = 0;
    if (!chain && !(df & ptankLayoutInterleaved)) {
        D::structureStride.set(c, d, 0);
        for (u32 k = 0; k < 9; k++) st<u32>(c, d + PTANK_ATTRS[k].lock + 4, ld<u32>(c, ptankSkyStrides + 4 * k));
        size = 0;
        if (df & ptankPosition) size = (u64)n * 16;
        for (u32 k = 1; k < 9; k++)
            if (df & PTANK_ATTRS[k].flag) size += ((u64)n * attr_size(c, k) + ((k == 3 || k == 4) ? 79 : 15)) & ~(u64)15;
        // A count that is negative as a signed number is forced past the limit tested below, so
        // the allocation fails unless the no-data-block flag resets the size.
        if ((s32)n < 0) size = ~(u64)0;
    } else if (!chain) {
        u32 stride = (df & ptankPosition) ? 16 : 0;
        for (u32 k = 1; k < 9; k++)
            if (df & PTANK_ATTRS[k].flag) stride += attr_size(c, k);
        // Positions and matrices need quadword alignment in every particle, so the whole stride is
        // rounded: a position with one 4-byte attribute is 20 bytes and becomes 32.
        if (df & (ptankPosition | ptankMatrix)) stride = (stride + 15) & ~15u;
        D::structureStride.set(c, d, (s32)stride);
        for (u32 k = 0; k < 9; k++) st<u32>(c, d + PTANK_ATTRS[k].lock + 4, stride);
        size = (s32)n < 0 ? ~(u64)0 : (u64)n * stride;
    } else {
        D::structureStride.set(c, d, 0);
        for (u32 k = 0; k < 9; k++) st<u32>(c, d + PTANK_ATTRS[k].lock + 4, ld<u32>(c, ptankSkyStrides + 4 * k));
        // Each feature adds one bit, and its constant form picks the same template as its
        // per-particle form. Vertex colour with 2-D rotation gives 1 + 4 = 5, the template at
        // offset 800.
        u32 index = ((df & (ptankVertexColor | ptankConstVertexColor)) ? 1 : 0) +
                    ((df & (ptankVertexUV | ptankConstVertexUV)) ? 2 : 0) +
                    ((df & (ptank2DRotate | ptankConst2DRotate)) ? 4 : 0);
        tpl = ptankSkyTemplates + T::SIZE * index;
        // The first three attributes are never treated as constant. From the fourth on, lacking
        // the per-particle flag is enough, so an attribute that is absent altogether also takes
        // the constant path.
        for (u32 k = 3; k < 9; k++) constant[k] = (df & PTANK_ATTRS[k].flag) ? 0 : 1;
        // Rounds up to whole batches: at 20 particles a batch, 41 particles give 40 / 20 + 1 = 3.
        // The subtraction is unsigned, so n must be at least 1.
        bc = divu_q(c, n - 1, T::batchParticles.get(c, tpl)) + 1;
        ec = entry_count(c, tpl);
        for (u32 j = 0; j < ec; j++) {
            u32 e = tpl_entry(tpl, j), k = E::attributeIndex.get(c, e);
            // Constant data is stored once per buffer, per-particle data once per batch; both are
            // counted in quadwords.
            if (k < 9 && constant[k]) const_bytes += E::qwConstant.get(c, e) * 16;
            else per_batch += E::qwPerBatch.get(c, e) * 16;
        }
        // The 64-byte tails of size and colour are needed once per buffer, not per batch, so they
        // are added to the constant part.
        if (df & ptankSize) const_bytes += 64;
        if (df & ptankColor) const_bytes += 64;
        // Each batch needs its data, one tag per entry and one more tag; each buffer adds the
        // constant data and 64 fixed bytes. With 3 batches of 320 bytes, 4 entries and 128
        // constant bytes, a buffer takes 3 * (320 + 80) + 128 + 64 = 1392 bytes, and two take
        // 2784.
        size = (u64)buffers * ((u64)bc * (per_batch + (ec + 1) * 16) + const_bytes + 64);
    }
    // Only the record is allocated then, but a chain tank still gets its batch counts, sizes and
    // tags.
    if (pf & ptankSkyNoDataBlock) size = 0;
    // Leaves room for the record, so that adding S::SIZE below cannot wrap in 32 bits.
    if (size > 0xFFFFFFFFull - S::SIZE) return ret(c, 0u);
    u32 p = prt_alloc(c, addr_of::_rpPTankSkyAlloc, (u32)size + S::SIZE, HINT_DATA);
    if (p == 0) return ret(c, 0u);
    // Clears the record alone; the particle data behind it starts with whatever the memory held.
    call(c, addr_of::_rpPTankSkyAlloc, addr_of::memset, p, 0u, S::SIZE);
    if (chain) {
        S::constantDataBytes.set(c, p, const_bytes);
        S::batchCount.set(c, p, bc);
        S::chainFixedBytes.set(c, p, 64);
        S::chainBatchBytes.set(c, p, (ec + 1) * 16);
        S::batchDataBytes.set(c, p, per_batch);
        S::chainTemplate.set(c, p, tpl);
        for (u32 k = 0; k < 9; k++) S::attributeConstant.set(c, p, k, constant[k]);
        S::vu1Code.set(c, p, T::vu1CodeChain.get(c, tpl, (pf & ptankSkyAltVU1Code) ? 1 : 0));
        for (u32 j = 0; j < ec; j++) {
            u32 e = tpl_entry(tpl, j), k = E::attributeIndex.get(c, e);
            bool per = !(k < 9 && constant[k]);
            // Entry 0 has no flag, so entries 1 to 4 fill the four slots at j - 1; a constant
            // entry stores 0.
            if (j >= 1)
                S::entryFlag.set(c, p, j - 1, per && k < 9 ? ld<u8>(c, ptankSkyEntryFlags + 4 * k) : 0);
            u32 tag = p + S::chainTag + 16 * j;
            u32 qw = per ? E::qwPerBatch.get(c, e) : E::qwConstant.get(c, e);
            // The high bits make a DMA ref tag and the low bits hold its quadword count: 20
            // quadwords give 0x30000014. Word 1, the address of such a tag, is still 0 from the
            // memset. The two upper words carry VIF codes.
            st<u32>(c, tag, qw | 0x30000000u);
            st<u32>(c, tag + 8, E::vifCode.get(c, e));
            st<u32>(c, tag + 12, per ? E::vifUnpack.get(c, e) : E::vifUnpackConstant.get(c, e));
            // The byte step sits in the upper 32 bits, in line with the tag's address word, so
            // adding it to the tag's low 64 bits moves the address and leaves the count alone. For
            // 20 quadwords it is 320 << 32; constant data gets 0, because every batch refers to
            // the same copy.
            S::batchAdvance.set(c, p, j, per ? (u64)(E::qwPerBatch.get(c, e) * 16) << 32 : 0);
        }
    }
    S::lastBuffer.set(c, p, (s32)buffers - 1);
    S::chainMode.set(c, p, chain ? 1 : 0);
    S::doubleBuffered.set(c, p, buffers == 2 ? 1 : 0);
    S::testReg.set(c, p, 14);
    S::useActiveCount.set(c, p, (pf & ptankSkyUseActiveCount) ? 1 : 0);
    D::platformData.set(c, d, p);
    ret(c, p);
}

// Picks the pipe in a fixed order: the clone callbacks, then chain mode, 2-D sprites, 3-D sprites
// and last the generic pipe. It expects the record from the allocation callback in platformData,
// except on the clone path, which never reads it. A result of 0 means the tank could not be set
// up.
GAME_FUNC(_rpPTankSkyCreate, 0x15FC28, 900) {
    enter(c, 0x15FC28);
    u32 a = arg(c, 0), block = arg(c, 1), n = arg(c, 2), df = arg(c, 3), pf = arg(c, 4);
    u32 d = block - BLK, p = D::platformData.get(c, d), ins = d + D::instancers;
    bool generic = pf & ptankSkyGeneric;
    bool spr2d = !generic && (df & ~SPR2D_FLAGS) == 0;
    // Flags that pass the 2-D test can pass this one too, so the 2-D branch has to come first.
    bool spr3d = !generic && (df & (ptankNormal | ptankConstColor | ptankConstSize)) == 0 && (df & ~NAMED_FLAGS) == 0;
    if ((pf & ptankSkyAltCallBacks) && !generic) {
        // The callbacks are replaced before the creation callback is fetched, so the call goes to
        // the clone set's function and later operations use that set as well.
        copy_words(c, d + D::callBacks, rpPTankSkyCloneCallBacks, 16);
        u32 create = RpPTankCallBackSet::createCallBack.get(c, d + D::callBacks);
        return ret(c, call<u32>(c, addr_of::_rpPTankSkyCreate, create, a, block, n, df, pf));
    }
    // With no data block (platform flag 0x8) the record is all there is:
    // no pipe lays attributes out past its end.
    bool lay_out = !(pf & ptankSkyNoDataBlock);
    // The particle data begins right behind the record, matching the single allocation that holds
    // both.
    u32 data = p + S::SIZE;
    if (S::chainMode.get(c, p)) {
        u32 g = call<u32>(c, addr_of::_rpPTankSkyCreate, addr_of::RpGeometryCreate, 0u, 0u, 0u);
        if (g == 0) return ret(c, 0);
        u32 mt = RpGeometry::morphTarget.get(c, g);
        // Gives the empty geometry a bounding sphere at the origin with radius 1, since it has no
        // vertices to derive one from.
        for (u32 off : {4u, 8u, 12u}) st<float>(c, mt + off, 0.0f);
        st<float>(c, mt + 16, 1.0f);
        if (call<u32>(c, addr_of::_rpPTankSkyCreate, addr_of::RpGeometryUnlock, g) == 0) {
            call(c, addr_of::_rpPTankSkyCreate, addr_of::RpGeometryDestroy, g);  // nothing else holds it yet
            return ret(c, 0);
        }
        call(c, addr_of::_rpPTankSkyCreate, addr_of::RpAtomicSetGeometry, a, g, 0u);
        // The atomic now holds its own reference, so this drops only the one from creation. The
        // geometry remains valid for the material append below.
        call(c, addr_of::_rpPTankSkyCreate, addr_of::RpGeometryDestroy, g);
        u32 m = call<u32>(c, addr_of::_rpPTankSkyCreate, addr_of::RpMaterialCreate);
        if (m == 0) return ret(c, 0);  // the tank needs its one material
        call(c, addr_of::_rpPTankSkyCreate, addr_of::_rpMaterialListAppendMaterial, g + 32, m);
        // The material list keeps its own reference, so the creation reference can go.
        call(c, addr_of::_rpPTankSkyCreate, addr_of::RpMaterialDestroy, m);
        RpPTankCallBackSet::instanceCallBack.set(c, d + D::callBacks, addr_of::_rpPTankSkyFastInstance);
        RpAtomic::pipeline.set(c, a, G::fastPipe.get(c, ptank_sky_globals(c)));
        // Chain tanks are instanced by the fast callback set above, so all six instancers are
        // cleared.
        for (u32 i = 0; i < 24; i += 4) st<u32>(c, ins + i, 0);
        if (lay_out) call(c, addr_of::_rpPTankSkyCreate, addr_of::_rpPTankSkySetData, a, data);
        return ret(c, 1);
    }
    if (spr2d) {
        s32 r = call<s32>(c, addr_of::_rpPTankSkyCreate, addr_of::_rpPTankSkyspr2dgenCreate, a, n, df);
        // The instancers and the data layout are set only when the sprite pipe was created; any
        // other result is passed back unchanged.
        if (r == 1) {
            I::insSetUpCallBack.set(c, ins, addr_of::rpPTankSkyInsSetup_Spr2dGen);
            I::insPositionCallBack.set(c, ins, addr_of::rpPTankSkyInsPos_Spr2dGen);
            // Texture coordinates may be missing altogether, which leaves this callback 0. Colour
            // and size always get one, falling back to the constant variant.
            I::insUVCallBack.set(c, ins,
                                 (df & ptankUV)        ? addr_of::rpPTankSkyInsUV2_Spr2dGen
                                 : (df & ptankConstUV) ? addr_of::rpPTankSkyInsUV2C_Spr2dGen
                                                       : 0u);
            I::insColorCallBack.set(
                c, ins,
                (df & ptankColor) ? addr_of::rpPTankSkyInsColorPP_Spr2dGen : addr_of::rpPTankSkyInsColorPPC_Spr2dGen);
            I::insSizeNormalCallBack.set(
                c, ins,
                (df & ptankSize) ? addr_of::rpPTankSkyInsSizePP_Spr2dGen : addr_of::rpPTankSkyInsSizePC_Spr2dGen);
            I::insEndCallBack.set(c, ins, 0);
            if (lay_out) call(c, addr_of::_rpPTankSkyCreate, addr_of::_rpPTankSkySetData, a, data);
        }
        return ret(c, r);
    }
    if (spr3d) {
        s32 r = call<s32>(c, addr_of::_rpPTankSkyCreate, addr_of::_rpPTankSkyspr3dgenCreate, a, n, df);
        if (r == 1) {
            // The selector runs first, so the set-up and end callbacks written below hold whatever
            // it stored.
            call(c, addr_of::_rpPTankSkyCreate, addr_of::_rpPTankSkyInstanceSelectCB, a);
            I::insSetUpCallBack.set(c, ins, addr_of::rpPTankSkyInsSetup_Spr3dGen);
            I::insEndCallBack.set(c, ins, 0);
            if (lay_out) call(c, addr_of::_rpPTankSkyCreate, addr_of::_rpPTankSkySetData, a, data);
        }
        return ret(c, r);
    }
    // Here the attributes are laid out before the pipe is created, the reverse of the sprite
    // branches, and so also when the creation then fails.
    if (lay_out) call(c, addr_of::_rpPTankSkyCreate, addr_of::_rpPTankSkySetData, a, data);
    s32 r = call<s32>(c, addr_of::_rpPTankSkyCreate, addr_of::_rpPTankGenCreate, a, n, df);
    if (r != 0) {
        RpPTankCallBackSet::renderCallBack.set(c, d + D::callBacks, addr_of::_rpPTankGENRenderCallBack);
        RpAtomic::pipeline.set(c, a, G::genericObjPipe.get(c, ptank_sky_globals(c)));
    }
    ret(c, r);
}

// Rebuilds the particle data size from the stored parts, without the record itself. In chain mode
// it covers all buffers, by the same sum as the allocation; otherwise it depends on the current
// maximum particle count.
GAME_FUNC(_rpPTankSkyGetSize, 0x1621D8, 140) {
    enter(c, 0x1621D8);
    u32 d = ptank_data(c, arg(c, 0)), p = D::platformData.get(c, d);
    u32 n = (u32)D::maxParticles.get(c, d), df = D::dataFlags.get(c, d);
    if (S::chainMode.get(c, p))
        return ret(c, (S::constantDataBytes.get(c, p) + S::chainFixedBytes.get(c, p) +
                       S::batchCount.get(c, p) * (S::chainBatchBytes.get(c, p) + S::batchDataBytes.get(c, p))) *
                          (u32)(S::lastBuffer.get(c, p) + 1));
    if (!(df & ptankLayoutInterleaved)) return ret(c, ptank_sky_arrays_size(c, n, df));
    ret(c, n * (u32)D::structureStride.get(c, d));
}

// Changes the counts only and moves or resizes no memory, so n must lie between 1 and the capacity
// the block was allocated for. The batch count follows the allocation's rounding: at 20 a batch,
// 21 particles need 2.
GAME_FUNC(_rpPTankSkySetMaxParticles, 0x162268, 72) {
    enter(c, 0x162268);
    u32 d = ptank_data(c, arg(c, 0)), n = arg(c, 1), p = D::platformData.get(c, d);
    D::maxParticles.set(c, d, (s32)n);
    if (S::chainMode.get(c, p))
        S::batchCount.set(c, p, divu_q(c, n - 1, T::batchParticles.get(c, S::chainTemplate.get(c, p))) + 1);
}

// Releases only the resource entries of the buffers; the record and the particle data stay for the
// caller to free. Clone tanks are left alone.
GAME_FUNC(_rpPTankSkyDestroy, 0x162548, 132) {
    enter(c, 0x162548);
    u32 d = ptank_data(c, arg(c, 0)), p = D::platformData.get(c, d);
    if (D::platformFlags.get(c, d) & ptankSkyAltCallBacks) return;
    s32 last = S::lastBuffer.get(c, p);
    for (s32 b = 0; b <= last && b < 2; b++)
        if (u32 e = S::bufferResEntry.get(c, p, (u32)b)) {
            call(c, addr_of::_rpPTankSkyDestroy, addr_of::RwResourcesFreeResEntry, e);
            // Clearing the slot keeps a second call from freeing the same entry again.
            S::bufferResEntry.set(c, p, (u32)b, 0);
        }
}

// Tears the tank down from the outside in: texture, queued DMA, resource entries, data block, then
// the tank's own record. An atomic without a tank is returned untouched.
GAME_FUNC(_rpPTankAtomicDestructor, 0x15E8C0, 188) {
    enter(c, 0x15E8C0);
    u32 a = arg(c, 0), slot = a + (u32)ptankAtomicExtOffset.get(c), d = ld<u32>(c, slot);
    if (d == 0) return ret(c, a);
    u32 g = RpAtomic::geometry.get(c, a);
    // The tank's texture sits on the geometry's first material; setting it to null gives up that
    // material's reference. A missing geometry or an empty material list is skipped.
    if (g != 0 && RpGeometry::numMaterials.get(c, g) > 0)
        call(c, addr_of::_rpPTankAtomicDestructor, addr_of::RpMaterialSetTexture,
             ld<u32>(c, RpGeometry::materials.get(c, g)), 0u);
    if (u32 block = D::dataBlock.get(c, d)) {
        // A tank laid out by the built-in builders has no PS2 record: there
        // is no DMA of it to wait for and no buffer entry to release.
        if (D::platformData.get(c, d) != 0) {
            // The wait must come first, because queued chains may still read the tank's buffers.
            // Both calls find the record through the atomic, so they also have to precede the
            // frees.
            call(c, addr_of::_rpPTankAtomicDestructor, addr_of::_rpPTankSkyWaitForDispatch, a);
            call(c, addr_of::_rpPTankAtomicDestructor, addr_of::_rpPTankSkyDestroy, a);
        }
        prt_free(c, addr_of::_rpPTankAtomicDestructor, block);
    }
    prt_free(c, addr_of::_rpPTankAtomicDestructor, d);
    // With the slot at 0, a repeated call ends at the null test above.
    st<u32>(c, slot, 0);
    ret(c, a);
}
