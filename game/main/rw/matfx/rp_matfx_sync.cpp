// The effect matrix of the environment and bump passes: object space into
// the space of the effect's frame (the camera's when the pass has none),
// kept in a one-entry cache keyed on object, frame and the engine's frame
// counter.
#include "game/guest_memory.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {
constexpr u32 MatFXEffectMatrix = 0x4F0130;
constexpr Global<u32> MatFXSyncFrame{0x3C9008};
constexpr Global<u32> MatFXSyncObject{0x3C900C};
constexpr Global<u64> MatFXSyncCounter{0x3C9010};
}  // namespace

GAME_FUNC(_rpMatFXSyncEffectMatrix, 0x14A138, 304) {
    enter(c, 0x14A138);
    u32 frame = arg(c, 0), dst = arg(c, 1), data = arg(c, 2);
    if (!frame) frame = RwCamera::frame.get(c, rwCurrentCamera.get(c));
    u32 object = ld<u32>(c, data + 8);
    u64 counter = rwRenderFrame.get(c);
    bool hit = MatFXSyncObject.get(c) == object && MatFXSyncFrame.get(c) == frame && MatFXSyncCounter.get(c) == counter;
    if (!hit) {
        u32 ltm = call<u32>(c, addr_of::_rpMatFXSyncEffectMatrix, addr_of::RwFrameGetLTM, frame);
        if (ld<u8>(c, object) == 0xFF) {
            call(c, addr_of::_rpMatFXSyncEffectMatrix, RwMatrixInvert, MatFXEffectMatrix, ltm);
        } else {
            GuestFrame f(c, 64, 16);
            call(c, addr_of::_rpMatFXSyncEffectMatrix, RwMatrixInvert, f.addr(), ltm);
            u32 o = call<u32>(c, addr_of::_rpMatFXSyncEffectMatrix, addr_of::RwFrameGetLTM, ld<u32>(c, object + 4));
            call(c, addr_of::_rpMatFXSyncEffectMatrix, addr_of::RwMatrixMultiply, MatFXEffectMatrix, o, f.addr());
        }
        if ((ld<u32>(c, MatFXEffectMatrix + 12) & 3) != 3)
            call(c, addr_of::_rpMatFXSyncEffectMatrix, addr_of::RwMatrixOrthoNormalize, MatFXEffectMatrix,
                 MatFXEffectMatrix);
        MatFXSyncObject.set(c, object);
        MatFXSyncCounter.set(c, counter);
        MatFXSyncFrame.set(c, frame);
    }
    for (u32 k = 0; k < 64; k += 16) copy_qw(c, (dst & ~15u) + k, MatFXEffectMatrix + k);
    ret(c, frame);
}
