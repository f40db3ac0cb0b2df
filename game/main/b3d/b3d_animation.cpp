// Animation slots: key-frame and delta-morph animations read from memory,
// and their deletion, which first takes a key-frame animation off every
// interpolator of the listed models, particle systems and cameras.
#include "game/main/b3d/b3d.h"
#include "game/main/rw/core/rwcore.h"

namespace {

// The cell a set fills in a pool of `count` cells at `base`, or -1.
s32 choose(EeCtx* c, u32 base, s32 count, s32 n) {
    if (n >= count) return -1;
    if (n < 0) {
        for (n = 0; n < count && ld<u32>(c, base + 4 * (u32)n); n++) {}
        if (n >= count) return -1;
    }
    return ld<u32>(c, base + 4 * (u32)n) ? -1 : n;
}

// Reads the first chunk at data, of type `type`, with `reader` into the
// cell; false when the stream or the chunk is missing.
bool read_into(EeCtx* c, u32 data, u32 type, u32 reader, u32 cellp) {
    GuestFrame f(c, 16);
    u32 s = b3d_open_memory_stream(c, data, f.addr());
    if (!s) return false;
    if (!call<u32>(c, 0, addr_of::RwStreamFindChunk, s, type, 0, 0)) {
        call(c, 0, RwStreamClose, s, f.addr());
        return false;
    }
    st<u32>(c, cellp, call<u32>(c, 0, reader, s));
    call(c, 0, RwStreamClose, s, f.addr());
    return true;
}

void stop_playing(EeCtx* c, u32 h, u32 anim) {
    if (!h) return;
    u32 ip = ld<u32>(c, h + 32);
    if (ld<u32>(c, ip) == anim) st<u32>(c, ip, 0);
}
}  // namespace

// (animation data, slot or negative) -> the slot, or -1.
void B3D_SetAnimation(EeCtx* c) {
    u32 data = arg(c, 0), base = B3D_AnimPool.get(c);
    s32 n = choose(c, base, B3D_AnimCount.get(c), arg<s32>(c, 1));
    if (n < 0) return ret(c, -1);
    u32 cellp = base + 4 * (u32)n;
    if (!read_into(c, data, 0x1B, addr_of::RtAnimAnimationStreamRead, cellp) || !ld<u32>(c, cellp)) return ret(c, -1);
    ret(c, n);
}

// (slot) -> 1 (freed, or already free), or -1.
void B3D_DelAnimation(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (n < 0 || n >= B3D_AnimCount.get(c)) return ret(c, -1);
    u32 cellp = B3D_AnimPool.get(c) + 4 * (u32)n, anim = ld<u32>(c, cellp);
    if (!anim) return ret(c, 1);
    for (u32 m = B3D_ModelHead.get(c); m; m = B3DModel::next.get(c, m))
        for (u32 off : {28u, 32u, 36u}) stop_playing(c, ld<u32>(c, m + off), anim);
    for (u32 p = B3D_ParticleHead.get(c); p; p = B3DParticle::next.get(c, p))
        for (u32 off : {16u, 20u, 24u}) stop_playing(c, ld<u32>(c, p + off), anim);
    for (u32 k = B3D_CameraHead.get(c); k; k = B3DCamera::next.get(c, k))
        stop_playing(c, B3DCamera::hierarchy.get(c, k), anim);
    if (!call<u32>(c, 0, addr_of::RtAnimAnimationDestroy, anim)) return ret(c, -1);
    st<u32>(c, cellp, 0);
    ret(c, 1);
}

// (slot) -> the duration in the float result, or 0.
GAME_FUNC(B3D_GetAnimationDuration, 0x119490, 88) {
    enter(c, 0x119490);
    s32 n = arg<s32>(c, 0);
    u32 anim = (n >= 0 && n < B3D_AnimCount.get(c)) ? ld<u32>(c, B3D_AnimPool.get(c) + 4 * (u32)n) : 0;
    ret(c, anim ? ld<float>(c, anim + 12) : 0.0f);
}

// (slot) -> the cell, or 0 outside the pool.
void B3D_GetAnimation(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    ret(c, (n >= 0 && n < B3D_AnimCount.get(c)) ? B3D_AnimPool.get(c) + 4 * (u32)n : 0u);
}

// (delta-morph data, slot or negative) -> the slot (also after a read that
// gave nothing), or -1.
void B3D_SetDMorphAnim(EeCtx* c) {
    u32 data = arg(c, 0), base = B3D_DMorphPool.get(c);
    s32 n = choose(c, base, B3D_DMorphCount.get(c), arg<s32>(c, 1));
    if (n < 0) return ret(c, -1);
    if (!read_into(c, data, 0x1E, addr_of::RpDMorphAnimationStreamRead, base + 4 * (u32)n)) return ret(c, -1);
    ret(c, n);
}

// (slot) -> 1, or -1 outside the pool or free.
void B3D_DelDMorphAnim(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (n < 0 || n >= B3D_DMorphCount.get(c)) return ret(c, -1);
    u32 cellp = B3D_DMorphPool.get(c) + 4 * (u32)n;
    if (!ld<u32>(c, cellp)) return ret(c, -1);
    call(c, 0, addr_of::RpDMorphAnimationDestroy, ld<u32>(c, cellp));
    st<u32>(c, cellp, 0);
    ret(c, 1);
}
