// Tank atomics: the plugin, creation with the flag normalisation and the two
// built-in data layouts, the render callback, destruction and the queries.
#include "game/main/rw/particle/prtstd.h"
#include "game/main/rw/ptank/ptank.h"

using D = RpPTankData;
using CB = RpPTankCallBackSet;

// Reserves the engine data first and then the 4-byte word in each atomic. A negative offset means
// failure; if the first registration fails, the second is not tried.
GAME_FUNC(RpPTankPluginAttach, 0x15E5B8, 108) {
    enter(c, 0x15E5B8);
    s32 eo = call<s32>(c, addr_of::RpPTankPluginAttach, addr_of::RwEngineRegisterPlugin, 4u, rwID_PTANKPLUGIN,
                       addr_of::PTankOpen, addr_of::PTankClose);
    ptankEngineOffset.set(c, eo);
    if (eo < 0) return ret(c, 0);
    s32 ao = call<s32>(c, addr_of::RpPTankPluginAttach, addr_of::RpAtomicRegisterPlugin, 4u, rwID_PTANKPLUGIN,
                       addr_of::_rpPTankAtomicConstructor, addr_of::_rpPTankAtomicDestructor, 0u);
    ptankAtomicExtOffset.set(c, ao);
    ret(c, ao >= 0 ? 1 : 0);
}

GAME_FUNC(_rpPTankAtomicConstructor, 0x15E8A8, 20) {
    enter(c, 0x15E8A8);
    u32 a = arg(c, 0);
    // Zero marks an atomic that is not a tank. RpAtomicIsPTank depends on this word being cleared
    // for every new atomic.
    st<u32>(c, a + (u32)ptankAtomicExtOffset.get(c), 0);
    ret(c, a);
}

// A request naming an attribute together with its constant keeps the
// attribute: the constant flag of such a pair is dropped first.
u32 ptank_normalize(u32 req) {
    u32 f = req;
    // Each of these constant flags is its attribute flag shifted left by 12, for example 0x8 and
    // 0x8000 for the matrix.
    for (u32 attr : {ptankMatrix, ptank2DRotate, ptankVertexColor, ptankUV, ptankVertexUV})
        if ((f & attr) && (f & (attr << 12))) f &= ~(attr << 12);
    u32 r = f;
    // A matrix already holds position, size and rotation, so those are dropped. A request of
    // 0x802D first loses 0x8000, then becomes 0x8, and ends as 0x10000008 with the default layout.
    if (f & ptankMatrix) r &= ~(ptankPosition | ptankSize | ptank2DRotate);
    // A tank needs a place for its particles: with neither matrix nor position asked for, position
    // is added. A constant matrix does not count, so 0x8000 gives 0x10008001.
    if (!(f & (ptankMatrix | ptankPosition))) r |= ptankPosition;
    if (!(r & (ptankLayoutArrays | ptankLayoutInterleaved))) r |= ptankLayoutArrays;
    return r;
}

GAME_FUNC(_rpPTankNormalizeDataFlags, 0x15DF08, 336) {
    enter(c, 0x15DF08);
    ret(c, ptank_normalize(arg(c, 0)));
}

// Normalisation happens here and not in _rpPTankAtomicCreateCustom, so a direct caller of that
// function must pass flags already in normal form.
GAME_FUNC(RpPTankAtomicCreate, 0x15E628, 76) {
    enter(c, 0x15E628);
    s32 n = arg<s32>(c, 0);
    u32 flags = ptank_normalize(arg(c, 1)), plat = arg(c, 2);
    ret(c, call<u32>(c, addr_of::RpPTankAtomicCreate, addr_of::_rpPTankAtomicCreateCustom, n, flags, plat,
                     ptankDefaultCallBacks));
}

namespace {

// The size table is indexed in the order of PTANK_ATTRS; the two must be kept in step.
u32 element_size(EeCtx* c, u32 order) { return ld<u32>(c, ptankAttributeSizes + 4 * order); }

// Both builders: the attribute bits of the record rebuilt from the flags.
void count_attributes(EeCtx* c, u32 d, u32 flags) {
    // Only the nine attribute bits are cleared and rebuilt; layout and constant flags stay as they
    // were.
    D::dataFlags.set(c, d, D::dataFlags.get(c, d) & ~0x1FFu);
    D::attributeCount.set(c, d, 0);
    for (const PTankAttr& a : PTANK_ATTRS)
        if (flags & a.flag) {
            D::dataFlags.set(c, d, D::dataFlags.get(c, d) | a.flag);
            D::attributeCount.set(c, d, D::attributeCount.get(c, d) + 1);
        }
}

}  // namespace

GAME_FUNC(_rpPTankAllocSeparateArrays, 0x15D6E0, 1100) {
    enter(c, 0x15D6E0);
    u32 d = arg(c, 0), flags = arg(c, 1);
    u32 n = (u32)D::maxParticles.get(c, d);
    count_attributes(c, d, flags);
    D::lockFlags.set(c, d, 0);
    u32 total = 0;
    for (u32 i = 0; i < 9; i++)
        if (flags & PTANK_ATTRS[i].flag) total += element_size(c, i) * n;
    // The 16 spare bytes leave room to round the start up to a 16-byte boundary, for example from
    // 0x1008 to 0x1010.
    u32 block = prt_alloc(c, addr_of::_rpPTankAllocSeparateArrays, total + 16, PTANK_HINT);
    if (block == 0) return ret(c, 0);
    u32 base = (block + 15) & ~15u, off = 0;
    for (u32 i = 0; i < 9; i++) {
        const PTankAttr& a = PTANK_ATTRS[i];
        if (!(flags & a.flag)) continue;
        st<u32>(c, d + a.lock, base + off);
        st<u32>(c, d + a.lock + 4, a.stride);
        // The arrays follow one another. If the table gives 12 and 4 for position and colour, 100
        // particles put the colours at base + 1200. The size here and the stride in PTANK_ATTRS
        // must agree, or neighbouring arrays would overlap.
        off += element_size(c, i) * n;
    }
    // The pointer as allocated is kept, not the rounded one, since the allocator knows no other.
    D::dataBlock.set(c, d, block);
    D::structureStride.set(c, d, 0);
    ret(c, 1);
}

GAME_FUNC(_rpPTankAllocInterleaved, 0x15DB30, 980) {
    enter(c, 0x15DB30);
    u32 d = arg(c, 0), flags = arg(c, 1);
    u32 n = (u32)D::maxParticles.get(c, d);
    count_attributes(c, d, flags);
    u32 stride = 0;
    for (u32 i = 0; i < 9; i++)
        if (flags & PTANK_ATTRS[i].flag) stride += element_size(c, i);
    // Once flags are normalised the matrix comes first in a particle, so a stride that is a
    // multiple of 16 keeps every matrix aligned. A matrix with a colour takes 68 bytes and is
    // rounded to 80.
    if (flags & ptankMatrix) stride = (stride + 15) & ~15u;
    D::structureStride.set(c, d, (s32)stride);
    u32 block = prt_alloc(c, addr_of::_rpPTankAllocInterleaved, stride * n + 16, 0x30000);
    if (block == 0) return ret(c, 0);
    u32 base = (block + 15) & ~15u, off = 0;
    for (u32 i = 0; i < 9; i++) {
        const PTankAttr& a = PTANK_ATTRS[i];
        if (!(flags & a.flag)) continue;
        st<u32>(c, d + a.lock, base + off);
        // All attributes share the whole particle's stride and differ in their start offset alone.
        st<u32>(c, d + a.lock + 4, stride);
        off += element_size(c, i);
    }
    D::dataBlock.set(c, d, block);
    ret(c, 1);
}

GAME_FUNC(_rpPTankAtomicCreateCustom, 0x15E058, 912) {
    enter(c, 0x15E058);
    s32 n = arg<s32>(c, 0);
    u32 flags = arg(c, 1), plat = arg(c, 2), set = arg(c, 3);
    u32 a = call<u32>(c, addr_of::_rpPTankAtomicCreateCustom, addr_of::RpAtomicCreate);
    if (a == 0) return ret(c, 0u);
    u32 d = prt_alloc(c, addr_of::_rpPTankAtomicCreateCustom, D::SIZE, PTANK_HINT);
    if (d == 0) {
        call(c, addr_of::_rpPTankAtomicCreateCustom, addr_of::RpAtomicDestroy, a);
        return ret(c, 0u);
    }
    // The atomic's own callback must be saved before it is replaced, because the tank's render
    // callback ends by calling it.
    D::defaultRenderCallBack.set(c, d, RpAtomic::renderCallBack.get(c, a));
    RpAtomic::renderCallBack.set(c, a, addr_of::_rpPTankAtomicRenderCallBack);
    D::maxParticles.set(c, d, n);
    // All bits set make the first instance callback treat everything as changed.
    D::instanceFlags.set(c, d, 0xFFFFFFFFu);
    // Once the record is hooked to the atomic, the later failure paths need to destroy just the
    // atomic.
    st<u32>(c, a + (u32)ptankAtomicExtOffset.get(c), d);
    D::activeParticles.set(c, d, 0);
    D::dataFlags.set(c, d, flags);
    D::platformFlags.set(c, d, plat);
    D::lockFlags.set(c, d, 0);
    D::dataBlock.set(c, d, 0);
    for (u32 i = 0; i < 16; i++) st<u8>(c, d + D::callBacks + i, ld<u8>(c, set + i));
    u32 cbs = d + D::callBacks, block = d + D::formatBlock;
    bool ok;
    // An allocation callback gets the format block and returns the data block, where 0 means
    // failure. The built-in builders get the whole record instead and must return 1.
    if (u32 alloc = CB::allocCallBack.get(c, cbs)) {
        D::dataBlock.set(c, d, call<u32>(c, addr_of::_rpPTankAtomicCreateCustom, alloc, block, n, flags, plat));
        ok = D::dataBlock.get(c, d) != 0;
    } else {
        u32 builder =
            (flags & ptankLayoutInterleaved) ? addr_of::_rpPTankAllocInterleaved : addr_of::_rpPTankAllocSeparateArrays;
        ok = call<s32>(c, addr_of::_rpPTankAtomicCreateCustom, builder, d, flags, plat) == 1;
    }
    // The create callback runs only after a successful allocation. It has no null test, so the set
    // must supply one.
    if (!ok || call<s32>(c, addr_of::_rpPTankAtomicCreateCustom, CB::createCallBack.get(c, cbs), a, block, n, flags,
                         plat) != 1) {
        call(c, addr_of::_rpPTankAtomicCreateCustom, addr_of::RpAtomicDestroy, a);
        return ret(c, 0u);
    }
    u32 g = RpAtomic::geometry.get(c, a);
    // The create callback must have given the atomic a geometry with at least one material, since
    // the first is used here.
    call(c, addr_of::_rpPTankAtomicCreateCustom, addr_of::RpMaterialSetTexture,
         ld<u32>(c, RpGeometry::materials.get(c, g)), 0u);
    for (u32 i = 0; i < 2; i++) D::constSize.set(c, d, i, ld<float>(c, ptankDefaultConstSize + 4 * i));
    D::const2DRotate.set(c, d, 0.0f);
    D::constCenter.set(c, d, 0, 0.0f);
    D::constCenter.set(c, d, 1, 0.0f);
    u32 m = d + D::constMatrix;
    const float id[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (u32 r = 0; r < 4; r++)
        for (u32 k = 0; k < 3; k++) st<float>(c, m + 16 * r + 4 * k, id[r][k]);
    // The fourth word of the first row holds the matrix flags, which is why the loop writes three
    // floats per row. These bits mark an orthonormal identity in RenderWare.
    st<u32>(c, m + 12, ld<u32>(c, m + 12) | 0x20003u);
    const u32 black = 0xFF000000u;  // (0, 0, 0, 255)
    D::constColor.set(c, d, black);
    for (u32 i = 0; i < 4; i++) D::constVertexColors.set(c, d, i, black);
    for (u32 i = 0; i < 8; i++) st<u32>(c, D::constUVs.at(d, i), ld<u32>(c, ptankDefaultUVs + 4 * i));
    u32 get = ld<u32>(c, RW_DEVICE_GET_RENDER_STATE_SLOT);
    // The tank takes over the source blend, destination blend and vertex alpha states in force
    // when it is created.
    call(c, addr_of::_rpPTankAtomicCreateCustom, get, 10u, D::srcBlendMode.at(d));
    call(c, addr_of::_rpPTankAtomicCreateCustom, get, 11u, D::destBlendMode.at(d));
    call(c, addr_of::_rpPTankAtomicCreateCustom, get, 12u, D::vertexAlphaEnable.at(d));
    ret(c, a);
}

GAME_FUNC(_rpPTankAtomicRenderCallBack, 0x15E980, 156) {
    enter(c, 0x15E980);
    u32 a = arg(c, 0), d = ptank_data(c, a);
    s32 n = D::activeParticles.get(c, d);
    // An empty tank returns before the dirty flags are cleared, so changes pile up until there is
    // something to draw.
    if (n <= 0) return ret(c, a);
    u32 cbs = d + D::callBacks, block = d + D::formatBlock;
    if (u32 inst = CB::instanceCallBack.get(c, cbs)) {
        call(c, addr_of::_rpPTankAtomicRenderCallBack, inst, a, block, n, D::instanceFlags.get(c, d));
        D::instanceFlags.set(c, d, 0);
    }
    // Starting from 1 means that a tank without a render callback is drawn by the saved one. A
    // render callback returning anything else has done the drawing itself.
    s32 r = 1;
    if (u32 rend = CB::renderCallBack.get(c, cbs))
        r = call<s32>(c, addr_of::_rpPTankAtomicRenderCallBack, rend, a, block, n);
    if (r == 1) call(c, addr_of::_rpPTankAtomicRenderCallBack, D::defaultRenderCallBack.get(c, d), a);
    ret(c, a);
}

GAME_FUNC(RpPTankAtomicDestroy, 0x15E678, 28) {
    enter(c, 0x15E678);
    ret(c, call<u32>(c, addr_of::RpPTankAtomicDestroy, addr_of::RpAtomicDestroy, arg(c, 0)));
}

GAME_FUNC(RpAtomicIsPTank, 0x15E698, 36) {
    enter(c, 0x15E698);
    u32 a = arg(c, 0);
    ret(c, a != 0 && ptank_data(c, a) != 0 ? 1 : 0);
}

GAME_FUNC(RpPTankAtomicGetDataFormat, 0x15E6C0, 20) {
    enter(c, 0x15E6C0);
    // The caller gets an address inside the live record, not a copy. It is valid as long as the
    // tank is.
    ret(c, ptank_data(c, arg(c, 0)) + D::format);
}
