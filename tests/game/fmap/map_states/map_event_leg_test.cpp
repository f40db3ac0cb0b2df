// The map leg of a game as a player drives it, on the field-map module's
// synthetic image, loaded and linked by the program's own overlay loader
// and entered through the main executable's field call word: the pad read
// through the pad layer each frame, the task list running the field task
// and the map main task the image's Boot registered, every function of the
// image its own registered body at the image's offsets, every call of the
// overlay into the main executable through the default call table. The
// player walks into an event area; the map's event state runs the area's
// script, which sets a variable and asks for a battle; the map leaves for
// the battle with its team, booting the battle's screen switch, with the
// variable kept in the global work area.
//
// Stand-ins for functions the program has no body for, each with why (the
// fixture's set-up puts them in place, for the frame benchmark too):
//   - EXIT_HOOK, the routine of another module that the exit state calls
//     through its call word (CMMF_StateExit, step 0): which routine the
//     relocation binds there is left open; it takes nothing and gives
//     nothing.
//   - SWITCH_CALLS, the three calls of the main executable's screen switch
//     into the overlay (at SWITCH_CALL_WORDS: 0x100BF0 with the battle
//     stage, 0x101A28 and 0x1020E8): the overlay loader binds them to
//     functions of the overlay that nothing here names.
#include <gtest/gtest.h>

#include "game/fmap/field/field_records.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_leg_fixture.h"
#include "support/game/main/fsf/swef_fixture.h"

namespace {
using W = CMMF_MainWork;
using PW = FMAP_PlayerWork;

class MapEventLegTest : public MapLegFixture {};

TEST_F(MapEventLegTest, WalkingIntoAnEventAreaStartsItsBattle) {
    u32 pw = global(R.FMAP_PlayerWork_hi);
    int f = 0;
    for (; f < 600 && W::state.get(c, w) == 2; f++) game_frame(0, 0xFF);  // the left stick pushed right
    EXPECT_GT(PW::pos.get(c, pw, 0), 20.0f) << "the player walked into the event area";
    ASSERT_EQ(W::state.get(c, w), 7) << "after " << f << " frames";
    for (f = 0; f < 10 && W::state.get(c, w) == 7; f++) game_frame(0);
    EXPECT_EQ(variable(VAR_STORY), 7);
    ASSERT_EQ(W::state.get(c, w), 1);
    EXPECT_EQ(W::exit_reason.get(c, w), 7);
    // The event's battle: team TEAM's enemies, no escape.
    using BS = GlbBattleSetup;
    EXPECT_EQ(BS::kind.get(c, BS::ADDR), 1u);
    EXPECT_EQ(BS::escapeLock.get(c, BS::ADDR), 1u);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(BS::enemyNo.get(c, BS::ADDR, i), i < 3 ? 300 + i : 0xFFFF) << i;
    // The exit stops the map's effects and boots the battle's screen
    // switch with the entry the enemies choose.
    game_frame(0);
    EXPECT_EQ(W::step.get(c, w), 2);
    EXPECT_NE(SWEF_SwitchHandle.get(c), 0u);
    EXPECT_EQ(variable(VAR_STORY), 7) << "the variable stays through the exit";
}

}  // namespace
