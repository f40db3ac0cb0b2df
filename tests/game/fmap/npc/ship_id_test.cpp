// The party's ship by the vehicle byte.
#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "support/game/fmap/npc/npc_fixture.h"

// Runs the ship lookup over eight vehicle bytes: 1 gives 741, 2 gives 740 and the rest -1, and
// setting bit 7 changes none of the answers.
class ShipIdTest : public NpcFixture {};

TEST_F(ShipIdTest, TheVehicleByteNamesShipOneOrTwoAboardOrNot) {
    const std::pair<u8, s32> cases[] = {{0, -1},    {1, 741},   {2, 740},   {3, -1},
                                        {128, -1},  {129, 741}, {130, 740}, {131, -1}};
    for (auto [v, id] : cases) {
        GlbVehicle.set(c, v);
        EXPECT_EQ(run(N.FMAP_getShipID), id) << (int)v;
    }
}
