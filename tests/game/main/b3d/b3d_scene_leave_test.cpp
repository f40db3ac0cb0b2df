// The scene's members leaving its world after a camera's draw: the 3-D
// layer's clump and light callbacks, handed (member, world) by the world's
// walks, take each member out of that world through the world's own remove
// functions.
#include <gtest/gtest.h>

#include "support/game/main/rw/world/world_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/own_addresses.h"

namespace {

class SceneLeaveTest : public WorldFixture {};

TEST_F(SceneLeaveTest, TheWalksTakeEveryClumpAndLightOutOfTheWorld) {
    u32 world = create_world({-10, -10, -10, 10, 10, 10});
    ASSERT_NE(world, 0u);
    u32 clumps[2], lights[2];
    for (u32 i = 0; i < 2; i++) {
        clumps[i] = call<u32>(c, 0, RpClumpCreate);
        RpClump::frame.set(c, clumps[i], make_frame());
        u32 a = call<u32>(c, 0, RpAtomicCreate);
        call(c, 0, RpAtomicSetFrame, a, make_frame());
        call(c, 0, RpAtomicSetGeometry, a, make_geometry(), 0u);
        call(c, 0, RpClumpAddAtomic, clumps[i], a);
        call(c, 0, RpWorldAddClump, world, clumps[i]);
        lights[i] = call<u32>(c, 0, RpLightCreate, 2u);  // ambient: no frame needed
        call(c, 0, RpWorldAddLight, world, lights[i]);
    }
    ASSERT_EQ(RpWorld::numClumpsInWorld.get(c, world), 2);
    call(c, 0, RpWorldForAllClumps, world, addr_of::B3D_ClumpRemoveCB, world);
    call(c, 0, RpWorldForAllLights, world, addr_of::B3D_LightRemoveCB, world);
    EXPECT_EQ(error(), NO_ERROR);
    EXPECT_EQ(RpWorld::numClumpsInWorld.get(c, world), 0);
    for (u32 i = 0; i < 2; i++) {
        EXPECT_EQ(call<u32>(c, 0, RpClumpGetWorld, clumps[i]), 0u) << i;
        EXPECT_EQ(call<u32>(c, 0, RpLightGetWorld, lights[i]), 0u) << i;
    }
    // Nothing is left for a second walk to find.
    u32 seen = 0;
    fake(0x000F5400, [&](EeCtx* c) {
        seen++;
        ret(c, arg(c, 0));
    });
    call(c, 0, RpWorldForAllClumps, world, 0x000F5400u, 0u);
    call(c, 0, RpWorldForAllLights, world, 0x000F5400u, 0u);
    EXPECT_EQ(seen, 0u);
}

}  // namespace
