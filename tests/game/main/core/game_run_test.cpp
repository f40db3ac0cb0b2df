// The game's path as one scripted run on one machine, as a player drives
// it and the game core hands it from mode to mode, on the synthetic images
// of the field map, the battle and the title that the program's own overlay
// loader recognises and links (support/map_leg_bench.h,
// support/battle_leg_bench.h, support/save_run_bench.h):
//
//  1. the map: the player walks with the pad into the event area;
//  2. the area's script sets the story variable and asks for a battle with
//     the area's team;
//  3. the map's exit runs to its end and leaves the battle mode as the next
//     mode; the battle image is linked by the overlay loader and started
//     through the main executable's start call word;
//  4. the battle: a weapon attack and a technique entered with the pad, the
//     enemy AI's answer, turns until it is won; the end read through the
//     end check's call word;
//  5. the results read from the battle's own records (the result, the money
//     and experience paid);
//  6. back on the map: the map started again through its start call word,
//     the variable kept;
//  7. a save at the save point through the pad (the card written in the
//     card folder);
//  8. the program's memory cleared as on a new start, the card folder kept;
//  9. the load from the card through the title image's load screen;
// 10. the game data compared field by field with what it held at the save:
//     the party, the money, the variable, the map number.
//
// The run keeps a log of its steps in game_run/run.log beside the test
// program, and a picture of the displayed frame (the GS drawing in
// software) as game_run/<mode>.ppm, each logged with its lit pixels and
// the cameras drawn: in the battle at the first command menu; on the map
// after the battle (the 3-D engine starts with the battle, and the map's
// scene set-up, which makes the map's cameras, is not run: the display
// keeps the battle's last frame); at the save and the load screens' slot
// lists.
//
// Functions the path meets that no part of the game's description gives a
// body, each stood in for with why (the one list of the path, STAND_INS
// below, from the legs' own).
//
// Seams the run does not cross yet, though each function has a body:
// none. The battle runs on the drawing engine started for real, its event
// message window included; the save and the load too (the battle's start,
// then the restart's, as the boot starts it): the card screens' textures
// and cameras are the engine's own.
//
// What the run does in place of code that is not on the path:
// - the game core's top-level task reads each mode's overlay into its
//   overlay buffer from the disc, where the benches' images lie at fixed
//   bases of their own: so the images are handed to the loader at those
//   bases (the field image stays linked through the battle), the map's end
//   check and the battle's start and end call words are called as the
//   core's mode states call them, and the core's exchange of the current
//   and next mode is made here as its start states make it;
// - the map's boot (its reads of the map's files) is not run: the bench
//   lays the map's data out, and makes the boot's calls the exit undoes
//   (the companion overlay's request, the field engine's prefetch, the
//   map's effects, the loaders, the map's location record), and again
//   after the battle, where the map's boot would read the map anew;
// - the data of the executable the path reads that the run's memory does
//   not hold is put where the executable holds it (the screen blur's
//   steps), and the map image's battle read-ahead table lists one job (see
//   read_ahead_jobs);
// - the 3-D engine is started through its own start (as the battle bench
//   starts it) when the battle starts, not at the boot;
// - the card screens' camera, which the map's scene set-up and the title's
//   task make, is made by the save run's steps (support/save_run_bench.h).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/battle_leg_bench.h"
#include "support/gs_picture.h"
#include "support/map_leg_bench.h"
#include "support/map_leg_steps.h"
#include "support/save_run_bench.h"
#include "support/sento_image.h"
#include "support/tools.h"
// (after the benches: gtest before the game library's names)
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/messages/msf_text.h"
#include "game/main/core/game_main.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_dllbuf.h"
#include "game/main/core/sys_task.h"
#include "game/sento/sento_records.h"

template class MapLegSteps<BattleLegBench>;

namespace {
using namespace save_run;
using MW = CMMF_MainWork;

// Functions on the path that no part of the game's description gives a
// body, each with what stands in for it and why (the map leg's and the
// battle leg's; the save run needs none).
struct StandIn {
    const char* name;
    const char* why;
};
const std::vector<StandIn> STAND_INS = {
    {"EXIT_HOOK", "the routine of another module the map's exit calls through its call word (step 0): which "
                  "routine the relocation binds there is left open; it takes nothing and gives nothing"},
    {"SWITCH_CALLS", "the three calls of the main executable's screen switch into the overlay (0x100BF0, "
                     "0x101A28, 0x1020E8): the overlay loader binds them to functions of the overlay that "
                     "nothing here names"},
    {"MSF key words A and B", "written by the map's pad reading, which no part describes: each battle frame "
                              "puts the game's pressed keys of the frame (SYS_PadTrg) in both after the pad read"},
};

// The field map's mode (the exit's mode for leaving a map for a map) and
// the map's number.
constexpr u8 MAP_MODE_NO = 1;
constexpr u16 MAP_NO = 2;
// The screen blur's table of state steps in the executable's data, and
// the screen switch's state call.
constexpr u32 BLUR_STEPS = 0x285BA0, SW_EFFECT_STATE = 0x100C10;
// The battle's enemy (the battle bench's enemy record) as the area's team.
constexpr u16 ENEMY = 7;

class GameRun : public SaveRunSteps<MapLegSteps<BattleLegBench>> {
protected:
    using Map = MapLegSteps<BattleLegBench>;
    using Battle = BattleLegBench;

    void SetUp() override {
        load_image_at_setup = false;
        start_3d_at_setup = false;
        disc_files = card_screen_files();
        sides = {120, 100, false};
        // The machine as the boot leaves it (the battle bench's: the kernel,
        // the IOP, the pad, the task list, the block memory, the disc with
        // the battle's and the card screens' files, the sound driver, the
        // 3-D layer's pools), the party and the enemies' records.
        Battle::SetUp();
        if (HasFatalFailure()) return;
        SYS_VsyncFrameLen.set(c, 1);
        // The screen blur's state steps (its start and its run) as the
        // executable's data holds them: the battle's screen switch starts
        // the blur.
        put_words(BLUR_STEPS, {0x105098, 0x1054B0});
        // The overlay manager started as the boot starts it.
        call(c, 0, SYS_InitDLL);
        // The map: the field image linked, its data, the event; the area's
        // team the battle's enemy.
        team_enemies[0] = ENEMY;
        for (u32 i = 1; i < 5; i++) team_enemies[i] = 0xFFFF;
        map_leg();
        if (HasFatalFailure()) return;
        // The map's boot requests its companion overlay, which the exit lets
        // go (the companion is not part of the run: the request is its
        // record only).
        call(c, 0, SYS_RgstDLL, Map::at(M.CMMF_DllList), 1u, 0u);
        // The boot also opens the field engine's prefetch and starts the
        // map's effects, which the exit closes and ends.
        call(c, 0, Map::at(R.FMAP_sakiyomi_open));
        call(c, 0, Map::at(M.MeffectRows::init));
        call(c, 0, Map::at(M.CMMF_LoaderOpen));
        read_ahead_jobs();
        // No battle asked for yet; the game on map MAP_NO in the map mode.
        GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 255);
        for (u32 i = 0; i < 5; i++) GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, 0xFFFF);
        GlbMapNo.set(c, MAP_NO);
        // The boot's location record of the map, kept by the field engine:
        // where a battle returns to.
        u32 loc = w + CMMF_MainWork::location;
        call(c, 0, Map::at(M.CMMF_MakeLocationRec), loc, rd32(c, Map::at(M.CMMF_MapKind)));
        call(c, 0, Map::at(M.FMAP_ChengSet), loc);
        GAME_ModeNow.set(c, MAP_MODE_NO);
        GAME_ModeNext.set(c, 0);
        // The card and the title image with the save code's data.
        start_card();
        call(c, 0, main_calls.sceSifInitRpc, 0u);
        call(c, 0, MC_Init);
        load_title();
        if (HasFatalFailure()) return;
        put_desc_table();
        at_slot_list = [this](const char* screen) { picture(screen); };
        player_rec = Map::global(R.FMAP_PlayerWork_hi);
        log("set up: field image at 0x800000, title image at 0x600000, map " + std::to_string(MAP_NO));
    }
    void TearDown() override {
        namespace fs = std::filesystem;
        const fs::path keep = fs::path(QORVEL_GAME_RUN_DIR);
        fs::create_directories(keep);
        std::ofstream(keep / "run.log") << run_log;
        end_program();
        Battle::TearDown();
    }

    // The core starts the map's mode again over the map's data, which the
    // bench lays out as the map's boot reads it: the map main task walking.
    void map_again() {
        u8 now = GAME_ModeNow.get(c);
        GAME_ModeNow.set(c, GAME_ModeNext.get(c));
        GAME_ModeNext.set(c, now);
        map_data();
    }
    // The program ends and starts again on fresh memory with the card
    // folder kept, as the save run's restart: the executable's data, the
    // same disc, the drawing engine started, the field and title images,
    // the card.
    void restart_program() {
        end_program();
        rt_dll_reset();
        dll_main_calls = dll_main_call_defaults;
        B3DBench::TearDown();
        B3DBench::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        iso = disc(disc_files);
        start_program();
        ASSERT_FALSE(HasFatalFailure());
        put_desc_table();
    }
    s16 party_hp[2] = {};

    // The battle read-ahead's job table, a constant table of the map
    // module's image that lists the background, camera, three robot,
    // battle-animation, battle-effect, menu-picture and file-4 jobs. The
    // run's image lists the file-4 job alone (then the end): the robot
    // job's loader takes its part cases from a jump table of the main
    // executable's data that the run's memory does not hold (it stops at a
    // call through an empty word), and the other jobs are left out with it,
    // not yet tried.
    void read_ahead_jobs() {
        put_words(Map::at(M.CMMF_BtlSakiyomiJob), {Map::at(M.CMMF_SakiFileStart), Map::at(M.CMMF_SakiFileIsEnd),
                                                   Map::at(M.CMMF_SakiFileEnd), Map::at(M.CMMF_SakiFileCancel), 0,
                                                   0, 0, 0});
    }

    void log(const std::string& line) { run_log += line + "\n"; }
    std::string run_log;
    // A picture of the frame the engine draws now, kept beside the log.
    SoftwareGs software_gs;
    // (With no camera drawn the display keeps the last frame drawn.)
    bool picture(const std::string& mode) {
        std::filesystem::create_directories(QORVEL_GAME_RUN_DIR);
        int cameras = 0;
        for (u32 k = B3D_CameraHead.get(c); k; k = B3DCamera::next.get(c, k)) cameras += B3DCamera::flags.get(c, k) & 1;
        show_frames();
        GsPicture p = gs_picture((std::filesystem::path(QORVEL_GAME_RUN_DIR) / (mode + ".ppm")).string());
        log("picture: " + mode + ".ppm, " + std::to_string(p.width) + " x " + std::to_string(p.height) + ", " +
            std::to_string(p.lit) + " lit pixels, " + std::to_string(cameras) + " cameras drawn" +
            (p.written ? "" : " (not written)"));
        return true;
    }

    // One frame of the game: the pad (the buttons in the game's pad word,
    // the left stick's x), the disc layer, the pad read, the vsync count,
    // the task list.
    void game_frame(u16 buttons, u8 stick_x = 0x80) {
        pad_sticks[2].store(stick_x);
        pad_frame(buttons);
    }
    u32 map_task() { return rd32(c, Map::at(M.CMMF_MainTaskRec)); }
    u32 map_work() { return map_task() ? SYS_TaskRec::work.get(c, map_task()) : 0; }
    // The core's start of a mode: the current and the next mode exchanged
    // (the next the one the last mode left), then the start call word.
    void core_start(u32 call_word) {
        u8 now = GAME_ModeNow.get(c);
        GAME_ModeNow.set(c, GAME_ModeNext.get(c));
        GAME_ModeNext.set(c, now);
        call(c, call_word, jal_target(c, call_word));
    }
};

TEST_F(GameRun, FromTheMapThroughABattleToASaveThatLoadsBackAfterARestart) {
    for (const StandIn& k : STAND_INS) RecordProperty(k.name, k.why);

    // 1. The walk into the event area.
    u32 pw = Map::global(R.FMAP_PlayerWork_hi);
    int n = 0;
    for (; n < 600 && MW::state.get(c, w) == 2; n++) game_frame(0, 0xFF);
    log("walk: " + std::to_string(n) + " frames, x " + std::to_string(FMAP_PlayerWork::pos.get(c, pw, 0)) +
        ", map state " + std::to_string(MW::state.get(c, w)));
    EXPECT_GT(FMAP_PlayerWork::pos.get(c, pw, 0), 20.0f) << "the player walked into the event area";
    ASSERT_EQ(MW::state.get(c, w), 7) << "the event state";

    // 2. The script: the variable set, the battle asked for.
    for (n = 0; n < 10 && MW::state.get(c, w) == 7; n++) game_frame(0);
    log("event: variable " + std::to_string(variable(VAR_STORY)) + ", map state " +
        std::to_string(MW::state.get(c, w)) + ", exit reason " + std::to_string(MW::exit_reason.get(c, w)));
    EXPECT_EQ(variable(VAR_STORY), 7);
    ASSERT_EQ(MW::state.get(c, w), 1) << "the exit state";
    EXPECT_EQ(MW::exit_reason.get(c, w), 7);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), 1u);
    EXPECT_EQ(GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, 0), ENEMY);

    // 3. The exit to its end: the next mode left for the core, the map main
    // task gone; the core's poll of the map's end check answers it ended.
    u16 exit_step = 0xFFFF;
    for (n = 0; n < 600 && map_task() != 0; n++) {
        game_frame(0);
        if (map_task() && MW::step.get(c, map_work()) != exit_step) {
            exit_step = MW::step.get(c, map_work());
            log("exit: frame " + std::to_string(n) + ", step " + std::to_string(exit_step) + ", screen switch " +
                std::to_string(call<s32>(c, 0, SW_EFFECT_STATE)));
        }
    }
    log("exit: " + std::to_string(n) + " frames, next mode " + std::to_string(GAME_ModeNext.get(c)));
    ASSERT_EQ(map_task(), 0u) << "the map's exit did not end, step " << MW::step.get(c, map_work());
    EXPECT_EQ(GAME_ModeNext.get(c), BATTLE_MODE);
    EXPECT_EQ(call<s32>(c, 0, jal_target(c, field_image::QUERY_WORD)), 0) << "the map's end check";
    EXPECT_EQ(variable(VAR_STORY), 7);

    // The battle image linked and the battle started through its call word
    // (the 3-D engine started and the battle animations read as the battle
    // bench has them: see the header).
    start_3d();
    ASSERT_FALSE(HasFatalFailure());
    battle_animations();
    load_battle_image();
    ASSERT_FALSE(HasFatalFailure());
    core_start(sento_image::CALL_START);
    EXPECT_EQ(GAME_ModeNow.get(c), BATTLE_MODE);
    u32 task = ld<u32>(c, f(Battle::F.main_task));
    ASSERT_NE(task, 0u) << "the battle's main task";
    log("battle: started, enemies " + std::to_string(GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, 0)));

    // 4. The battle's frames until its end check answers; the commands of
    // the first turn taken when its calculation has run (state 13).
    std::vector<u8> states{state()};
    struct Act {
        u8 unit, kind;
        u16 id;
        u8 target;
    };
    std::vector<Act> commands;
    s32 code = -1;
    // The battle's opening event shows its message in the event message
    // window, which the player closes with the decide key.
    s32 shown = -1;
    bool battle_picture = false;
    for (n = 0; n < 1000 && code < 0; n++) {
        if (!battle_picture && menu_input_work(0)) battle_picture = picture("battle");
        pad_frame(player());
        const u32 wnd = f(sento_msf.windows);
        if (MSF_MsgWnd::status.get(c, wnd) != 0) shown = MSF_MsgWnd::msgNo.get(c, wnd);
        u8 s = state();
        if (s != states.back()) {
            states.push_back(s);
            if (s == 13 && commands.empty())
                for (u32 u = 0; u < 11; u++) {
                    u32 r = SentoCommandRec::at(f(Battle::F.commands), u);
                    if (SentoCommandRec::unit.get(c, r) != 0xFF)
                        commands.push_back({SentoCommandRec::unit.get(c, r), SentoCommandRec::kind.get(c, r),
                                            SentoCommandRec::id.get(c, r), SentoCommandRec::targets.get(c, r, 0)});
                }
        }
        code = end_check();
    }
    std::string seen;
    for (u8 s : states) seen += std::to_string(s) + " ";
    log("battle: " + std::to_string(n) + " frames, states " + seen + ", end check " + std::to_string(code));
    ASSERT_EQ(code, 1) << "states: " << seen;
    log("battle: the event message window showed message " + std::to_string(shown));
    EXPECT_EQ(shown, 120) << "the opening event's message";
    EXPECT_EQ(MSF_MsgWnd::status.get(c, f(sento_msf.windows)), 0u) << "the message window is still open";
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, CMD_WEAPON);
    EXPECT_EQ(commands[0].id, WEAPON);
    EXPECT_EQ(commands[1].kind, CMD_TECH);
    EXPECT_EQ(commands[1].id, TECH);
    EXPECT_EQ(commands[2].unit, 6) << "the enemy AI's command";
    EXPECT_EQ(commands[2].kind, CMD_WEAPON);
    EXPECT_EQ(states.back(), 254);

    // 5. The results from the battle's records: won, the enemy's money and
    // experience paid, the set-up cleared, the task gone.
    EXPECT_EQ(call<s32>(c, 0, f(Battle::F.Sento_GetSentoKekka)), 1);
    EXPECT_EQ(GlbMoney.get(c), 1000 + 50);
    EXPECT_EQ(GlbPilotRec::exp.get(c, GlbPilotRec::at(0)), 30u);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), 255);
    EXPECT_EQ(ld<u32>(c, f(Battle::F.main_task)), 0u);
    log("results: won, money " + std::to_string(GlbMoney.get(c)) + ", leader's experience " +
        std::to_string(GlbPilotRec::exp.get(c, GlbPilotRec::at(0))) + ", next mode " +
        std::to_string(GAME_ModeNext.get(c)));

    // 6. Back on the map: the core starts the map again through its start
    // call word over the map's data; the variable is kept.
    EXPECT_EQ(GAME_ModeNext.get(c), MAP_MODE_NO) << "the mode the battle returns to";
    ASSERT_NO_FATAL_FAILURE(map_again());
    EXPECT_EQ(GAME_ModeNow.get(c), MAP_MODE_NO);
    // (The map main task's work is read again each time: the task heap's
    // compaction moves it once the battle's tasks are gone.)
    for (n = 0; n < 10; n++) game_frame(0);
    EXPECT_EQ(MW::state.get(c, map_work()), 2) << "the map walks";
    EXPECT_EQ(variable(VAR_STORY), 7) << "the variable kept through the battle";
    EXPECT_EQ(GlbMapNo.get(c), MAP_NO);
    for (u32 m = 0; m < 2; m++) party_hp[m] = GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(m));
    log("map again: state " + std::to_string(MW::state.get(c, map_work())) + ", variable " +
        std::to_string(variable(VAR_STORY)));
    picture("map");

    // 7. The save at the save point, through the pad (no fake reached
    // from here on).
    calls.clear();
    std::vector<u32> saved = save_at_save_point();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(std::filesystem::exists(card_dir + save_dir(0) + save_dir(0)));
    log("save: slot 0 written, " + std::to_string(saved.size()) + " words kept");

    // 8. The program ends and starts again on fresh memory, the card kept.
    restart_program();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GlbMoney.get(c), 0);
    EXPECT_EQ(call<u32>(c, 0, dll_main_calls.EvtGetHensu, VAR_STORY), 0u);
    log("restart: memory cleared, money " + std::to_string(GlbMoney.get(c)));

    // 9. The load from the card through the title's load screen.
    load_from_title();
    ASSERT_FALSE(HasFailure());

    // 10. The game data as it was at the save, field by field.
    expect_kept(saved);
    EXPECT_EQ(GlbMoney.get(c), 1000 + 50);
    EXPECT_EQ(call<u32>(c, 0, dll_main_calls.EvtGetHensu, VAR_STORY), 7u);
    EXPECT_EQ(GlbMapNo.get(c), MAP_NO);
    for (u32 m = 0; m < 2; m++) {
        EXPECT_EQ(GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(m)), party_hp[m]) << m;
        EXPECT_EQ(rd8(c, GlbPartyMemberRec::at(m)), m) << "member " << m << "'s character";
    }
    EXPECT_EQ(GlbBattleSlot.get(c, 0), 0);
    EXPECT_EQ(GlbBattleSlot.get(c, 1), 1);
    EXPECT_EQ(GAME_ModeNext.get(c), MAP_MODE_NO) << "the load resumes the map's mode";
    log("load: money " + std::to_string(GlbMoney.get(c)) + ", variable " +
        std::to_string(call<u32>(c, 0, dll_main_calls.EvtGetHensu, VAR_STORY)) + ", map " +
        std::to_string(GlbMapNo.get(c)) + ", next mode " + std::to_string(GAME_ModeNext.get(c)));
}

}  // namespace
