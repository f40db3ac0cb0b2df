// The world-sector pipeline node that culls sectors by their own
// visibility bit and counts their triangles.
#include "game/main/rw/pvs/rppvs.h"


GAME_FUNC(RxNodeDefinitionGetPVSWorldSectorCSL, 0x184DA8, 12) {
    enter(c, 0x184DA8);
    ret(c, rpPVSNodeDefinition);
}

// An index outside the sector's own map counts as visible.
GAME_FUNC(_rpPVSWorldSectorCSLNodeBody, 0x185730, 268) {
    enter(c, 0x185730);
    u32 node = arg(c, 0), params = arg(c, 1);
    u32 sector = ld<u32>(c, params);
    u32 T = RpWorldSector::numTriangles.get(c, sector);
    u32 e = pvs_sector_ext(c, sector);
    u32 w = pvs_world_ext(c, PG::world.get(c));
    int vis = 1;
    if (T != 0 && RpPVSSectorExt::map.get(c, e) != 0) {
        RpPVSWorldExt::statAll.set(c, w, RpPVSWorldExt::statAll.get(c, w) + T);
        int b = pvs_map_bit(c, e, RpPVSSectorExt::index.get(c, e));
        vis = b < 0 ? 1 : b;
    }
    if (!vis) return ret(c, 1);
    RpPVSWorldExt::statVisible.set(c, w, RpPVSWorldExt::statVisible.get(c, w) + T);
    const u32 ctx = rxExecution;
    u32 pipeline = ld<u32>(c, ctx);
    if (ld<s32>(c, ctx + 8) != 0) {
        u32 next = call<u32>(c, addr_of::_rpPVSWorldSectorCSLNodeBody, addr_of::_rxEmbeddedPacketBetweenNodes, pipeline,
                             node, 0u);
        if (next) {
            u32 body = ld<u32>(c, ld<u32>(c, next) + 4);
            if (!call<u32>(c, addr_of::_rpPVSWorldSectorCSLNodeBody, body, next, ctx + 16)) st<s32>(c, ctx + 8, 0);
        }
    }
    if (ld<u32>(c, pipeline + 16) >= 2) {
        st<u32>(c, pipeline + 16, 2);
        call(c, addr_of::_rpPVSWorldSectorCSLNodeBody, addr_of::_rxPacketDestroy,
             pipeline + 20);  // the packet embedded in the pipeline
    }
    ret(c, 1);
}
