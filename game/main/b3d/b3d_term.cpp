// The layer's end before a soft reset: every object still held deleted
// through its owner's deletion, the display and Z rasters destroyed, the
// engine stopped, the vertical-blank handler removed and the pass stopped.
#include "game/main/b3d/b3d.h"
#include "game/main/lib/sce.h"

namespace {
u32 pool_base(EeCtx* c, u32 i) { return ld<u32>(c, B3D_POOLS + 4 * i); }
s32 pool_count(EeCtx* c, u32 i) { return ld<s32>(c, B3D_POOL_COUNTS + 4 * i); }

// Calls `del` (slot) for every slot of pool i whose word at `off` is set.
void delete_used(EeCtx* c, u32 i, u32 off, GuestFn del) {
    for (s32 n = 0; n < pool_count(c, i); n++) {
        u32 a = pool_base(c, i) + B3D_POOL_SLOT_SIZE[i] * (u32)n;
        if (ld<u32>(c, a + off)) call(c, 0, del, n);
    }
}
}  // namespace

// () -> 1
void B3D_TermSystem(EeCtx* c) {
    MainCalls& l = main_calls;
    delete_used(c, 0, 0, l.B3D_DelScene);
    delete_used(c, 7, 0, l.B3D_DelCamera);
    delete_used(c, 6, 0, l.B3D_DelLight);
    delete_used(c, 9, 0, l.B3D_DelParticle);
    for (s32 n = 0; n < pool_count(c, 1); n++) {
        u32 m = pool_base(c, 1) + B3D_MODEL_SIZE * (u32)n;
        if (B3DModel::clump.get(c, m) && B3DModel::parentModel.get(c, m) != -1) call(c, 0, l.B3D_RemoveChildModel, n);
    }
    delete_used(c, 1, 4, l.B3D_DelModel);
    delete_used(c, 2, 0, l.B3D_DelAnimation);
    delete_used(c, 3, 0, l.B3D_DelDMorphAnim);
    for (s32 n = 0; n < pool_count(c, 4); n++) {
        u32 t = call<u32>(c, 0, addr_of::B3D_GetTexture, n);
        if (B3DTexture::raster.get(c, t)) call(c, 0, addr_of::B3D_DelTexture, n);
    }
    delete_used(c, 5, 0, l.B3D_DelTextureDictionary);
    for (Global<u32> r : {B3DDisplayRaster, B3DZRaster}) {
        if (r.get(c)) call(c, 0, addr_of::RwRasterDestroy, r.get(c));
        r.set(c, 0);
    }
    call(c, 0, addr_of::RwEngineStop);
    call(c, 0, addr_of::RwEngineClose);
    call(c, 0, addr_of::RwEngineTerm);
    call(c, 0, RemoveIntcHandler, 2, B3D_IntcId.get(c));
    B3D_Stopped.set(c, 1);
    ret(c, 1);
}
