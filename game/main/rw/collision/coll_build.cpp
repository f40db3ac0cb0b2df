// Collision build parameters and the build of every world sector's tree.
#include "game/main/rw/collision/rpcollision.h"

using namespace rw_collision_ext;

GAME_FUNC(RpCollisionBuildParamInitDefaults, 0x25F778, 20) {
    enter(c, 0x25F778);
    u32 p = arg(c, 0);
    RpCollisionBuildParam::flags.set(c, p, 0);
    RpCollisionBuildParam::sortCallBack.set(c, p, 0);
    RpCollisionBuildParam::sortData.set(c, p, 0);
    ret(c, p);
}

// The sector callback at 0x25F7D8 gets the record {parameters, failure
// flag} and sets the flag when a sector's build fails.
GAME_FUNC(RpCollisionWorldBuildData, 0x25F790, 68) {
    enter(c, 0x25F790);
    u32 world = arg(c, 0), param = arg(c, 1);
    GuestFrame f(c, 8);
    st<u32>(c, f.addr(0), param);
    st<s32>(c, f.addr(4), 0);
    call(c, 0x25F790, RP_WORLD_FOR_ALL_WORLD_SECTORS, world, RP_COLLISION_WORLD_SECTOR_BUILD_CB, f.addr(0));
    ret(c, ld<s32>(c, f.addr(4)) ? 0u : world);
}
