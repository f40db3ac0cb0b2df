// The tank's material: the first material of the tank's geometry replaced,
// and every triangle (or, without triangles, the one mesh) given the new one.
#include "game/main/rw/ptank/ptank_sky_data.h"


GAME_FUNC(RpPTankAtomicSetMaterial, 0x15E6D8, 420) {
    enter(c, 0x15E6D8);
    u32 a = arg(c, 0), m = arg(c, 1), g = RpAtomic::geometry.get(c, a);
    u32 list = RpGeometry::materials.get(c, g);
    if (RpGeometry::numMaterials.get(c, g) > 0) {
        // The list entry is overwritten without touching either reference count.
        if (m != 0) RpMaterial::pipeline.set(c, m, RpMaterial::pipeline.get(c, ld<u32>(c, list)));
        st<u32>(c, list, m);
    }
    s32 tris = RpGeometry::numTriangles.get(c, g);
    if (tris > 0) {
        call(c, addr_of::RpPTankAtomicSetMaterial, addr_of::RpGeometryLock, g, 1u);
        u32 t = RpGeometry::triangles.get(c, g);
        for (s32 i = 0; i < tris; i++) {
            call(c, addr_of::RpPTankAtomicSetMaterial, addr_of::RpGeometryTriangleSetMaterial, g, t + 8 * (u32)i, m);
            preempt(c);
        }
        call(c, addr_of::RpPTankAtomicSetMaterial, addr_of::RpGeometryUnlock, g);
        return ret(c, a);
    }
    u32 mh = RpGeometry::mesh.get(c, g);
    if (mh != 0 && ld<u16>(c, mh + 4) >= 1) {
        u32 slot = mh + 16 + 8;  // the first mesh's material
        if (u32 old = ld<u32>(c, slot)) call(c, addr_of::RpPTankAtomicSetMaterial, addr_of::RpMaterialDestroy, old);
        st<u32>(c, slot, m);
        if (m != 0) RpMaterial::refCount.set(c, m, (u16)(RpMaterial::refCount.get(c, m) + 1));
    }
    ret(c, 0u);
}
