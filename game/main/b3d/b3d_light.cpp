// Light slots: ambient, directional, point and spot lights, each but the
// ambient one on a frame of its own, linked in slot order.
#include "game/main/b3d/b3d.h"

namespace {
using L = B3DLight;
constexpr u32 LIGHT_TYPES[4] = {2, 1, 128, 129};

u32 record(EeCtx* c, s32 n) { return B3D_LightPool.get(c) + B3D_LIGHT_SIZE * (u32)n; }
bool valid(EeCtx* c, s32 n) { return n >= 0 && n < B3D_LightCount.get(c); }
}  // namespace

// (kind 0-3, slot or negative) -> the slot, or 0 on failure.
void B3D_MakeLight(EeCtx* c) {
    u32 kind = arg(c, 0);
    s32 n = arg<s32>(c, 1), count = B3D_LightCount.get(c);
    if (n >= count) return ret(c, 0);
    if (n < 0) {
        for (n = 0; n < count && L::light.get(c, record(c, n)); n++) {}
        if (n >= count) return ret(c, 0);
    }
    u32 l = record(c, n);
    if (L::light.get(c, l)) return ret(c, 0);
    u32 light = kind < 4 ? call<u32>(c, 0, addr_of::RpLightCreate, LIGHT_TYPES[kind]) : 0;
    L::light.set(c, l, light);
    if (!light) return ret(c, 0);
    if (kind != 0) {
        u32 frame = call<u32>(c, 0, addr_of::RwFrameCreate);
        call(c, 0, addr_of::_rwObjectHasFrameSetFrame, light, frame);
        st<u32>(c, l + 20, frame + 16);
    } else {
        st<u32>(c, l + 20, 0);
    }
    L::scene.set(c, l, -1);
    st<u32>(c, l + L::color, 0xFFFFFFFFu);
    L::flags.set(c, l, 0);
    L::callback.set(c, l, 0);
    s32 m = n - 1;
    while (m >= 0 && !L::light.get(c, record(c, m))) m--;
    if (m >= 0) {
        L::next.set(c, l, L::next.get(c, record(c, m)));
        L::next.set(c, record(c, m), l);
    } else {
        L::next.set(c, l, B3D_LightHead.get(c));
        B3D_LightHead.set(c, l);
    }
    ret(c, n);
}

// (slot) -> 1; 0 for a bad or free slot; -1 when a destroy fails.
void B3D_DelLight(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (!valid(c, n) || !L::light.get(c, record(c, n))) return ret(c, 0);
    u32 l = record(c, n), light = L::light.get(c, l);
    if (u32 frame = ld<u32>(c, light + 4)) {
        call(c, 0, addr_of::_rwObjectHasFrameSetFrame, light, 0);
        if (!call<u32>(c, 0, addr_of::RwFrameDestroy, frame)) return ret(c, -1);
    }
    if (call<s32>(c, 0, addr_of::RpLightDestroy, light) != 1) return ret(c, -1);
    L::light.set(c, l, 0);
    if (B3D_LightHead.get(c) == l) {
        B3D_LightHead.set(c, L::next.get(c, l));
    } else {
        for (u32 p = B3D_LightHead.get(c); p; p = L::next.get(c, p)) {
            if (L::next.get(c, p) == l) {
                L::next.set(c, p, L::next.get(c, l));
                break;
            }
        }
    }
    ret(c, 1);
}

// (slot) -> the record, or 0 outside the pool.
void B3D_GetLight(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    ret(c, valid(c, n) ? record(c, n) : 0u);
}
