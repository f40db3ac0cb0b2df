// The field-map image of EventFixture with the map main state machine, the
// map menu's entries, the save and load code, the screen effects, the
// message windows and the map effects: no image knows the offsets of all
// their code, so the fixture gives every function row of their
// registered bodies an offset inside the image (labels at their distance),
// so that they enter the image's table and run from there, and every other
// row of their own (module variables, tables, texts, call words) a zeroed
// stretch of memory outside it, for the length of a test. The state
// machine's layout takes the fixture offsets of the other map modules and of
// the save code, and the other map modules' copies of its rows take its
// offsets, and every area's copy of the screen effects', the message
// windows' and the map effects' rows takes theirs, so every area calls the
// real bodies.
//
// A function that is not registered (another body on a branch of its own,
// say) is a data row here: `fake(at(M.X), body)` takes its place all the
// same, and after registration too. An import (the window toolkit, the
// information window, a routine of another module) is reached through its
// call word: `put_jal(at(SV.X_jal), target)` points it at a fake or a body.
//
//     class WalkTest : public MapStateFixture {};
//     TEST_F(WalkTest, OpensTheSubMenu) {
//         init_tasks();
//         fake(at(M.CMMF_WalkEventChk), [](EeCtx* c) { ret(c, 1u); });
//         u32 w = main_work();
//         run(M.CMMF_StateWalk, {w});
//         EXPECT_EQ(rd16(c, w), 3);
//     }
#pragma once
#include <array>
#include <map>
#include <utility>

#include "game/common/save/save_layout.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "support/game/fmap/events/event_fixture.h"

// The state machine's, the save code's, the message windows' and the effects' rows that need more than the default 0x100 bytes.
std::span<const FieldRowSize> map_state_row_sizes();

// The map main task's fourteen state routines in the order of its state
// table, and the labels of the event state's continuations by request kind
// (1 plain, 2 and 3 a map change, 4 a battle, 5 and 6 the others) in the
// order of its post-event table: the words those tables of the image hold.
std::array<const Off*, 14> map_state_routines(const MapStateLayout& M);
std::array<const Off*, 7> map_post_event_labels(const MapStateLayout& M);

class MapStateFixture : public EventFixture {
public:
    // The field-map image's layouts of the map main state machine and of
    // the save and load code.
    static const MapStateLayout& M;
    static const SaveLayout& SV;

protected:
    // Where the fixture puts the code's functions (inside the image, above
    // the event code's) and its module data (outside it).
    static constexpr u32 MAP_STATE_FUNCS = 0x161000, MAP_STATE_FUNCS_END = 0x16A000;
    static constexpr u32 SAVE_FUNCS = 0x16A000, SAVE_FUNCS_END = 0x170000;
    static constexpr u32 SEFF_FUNCS = 0x170000, SEFF_FUNCS_END = 0x172000;
    static constexpr u32 MSF_FUNCS = 0x172000, MSF_FUNCS_END = 0x17C000;
    static constexpr u32 MEFFECT_FUNCS = 0x17C000, MEFFECT_FUNCS_END = 0x180000;
    static constexpr u32 MAP_STATE_DATA = 0x1D80000, MAP_STATE_DATA_END = 0x1DC0000;
    static constexpr u32 SAVE_DATA = 0x1DC0000, SAVE_DATA_END = 0x1DD8000;
    static constexpr u32 SEFF_DATA = 0x1DD8000, SEFF_DATA_END = 0x1DE0000;
    static constexpr u32 MSF_DATA = 0x1DE0000, MSF_DATA_END = 0x1DF0000;
    static constexpr u32 MEFFECT_DATA = 0x1DF0000, MEFFECT_DATA_END = 0x1E00000;
    // The map-menu task cell the map menu's relocated pair carries.
    static constexpr u32 MAP_MENU_CELL = 0x1DBFFF0;
    // The map main task's 148-byte work record, for `main_work`.
    static constexpr u32 MAIN_WORK = 0x1DBFE00;

    void fill_rows() override;
    void SetUp() override;
    void TearDown() override;

    // A zeroed work record of the map main task.
    u32 main_work();
    // Makes FMAP_getMapAreaNo report this area (1-based), map in the area
    // and kind for every map number, writing only the outputs asked for.
    void map_area(u16 area, u16 no, u16 kind);

    // Event variables held on the host, any number and element, 0 until
    // set: the four variable routines read and write `vars` and `arrays`.
    void host_event_vars();
    std::map<u32, s32> vars;
    std::map<std::pair<u32, u32>, s32> arrays;

    // Logging fakes of the main executable's screen fades, blur and sounds
    // that the states call: SWEF_FadeSync answers `fade_busy`,
    // SNDDRV_GetStat `sound_stat`.
    void fake_screen_calls();
    bool fade_busy = false;
    s32 sound_stat = 0;

private:
    MapStateLayout saved_map_state_{};
    SeffLayout saved_seff_{};
    MsfLayout saved_msf_{};
    MeffectLayout saved_meffect_{};
    SaveLayout saved_save_{};
    MapMainRows saved_npc_main_{}, saved_screen_main_{};
};
