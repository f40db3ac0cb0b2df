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
//     mode; the game core's top-level task (GAME_Main, a task of the task
//     list from its overlay file table's read on) polls the map's end
//     check, lets the field image go, reads the battle image from the disc
//     into its overlay buffer, has the overlay manager link it and starts
//     the battle through the main executable's start call word;
//  4. the battle: a weapon attack and a technique entered with the pad, the
//     enemy AI's answer, turns until it is won; the core's poll of the end
//     check's call word ends it;
//  5. the results read from the battle's own records (the result, the money
//     and experience paid);
//  6. back on the map: the core unloads the battle image, reads the field
//     image anew and starts the map again through its start call word, the
//     variable kept;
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
// Functions the path meets whose code the program does not have, each
// stood in for with why (the one list of the path, STAND_INS below, from
// the legs' own).
//
// Seams the run does not cross yet, though each function has a body:
// none. The battle runs on the drawing engine started for real, its event
// message window included; the save and the load too (the battle's start,
// then the restart's, as the boot starts it): the card screens' textures
// and cameras are the engine's own.
//
// What the run does in place of code that is not on the path:
// - the core's boot states 0 to 2 and 5 to 8 (the random seed from the
//   clock, the system sound data, the loaders' and the font's reads, whose
//   files, the system sound bank, the bone, motion, animation and effect
//   packs and the two fonts, are not on the run's disc) and the title
//   mode: the core starts at its overlay file table's read
//   (state 3, file 11 of the run's disc), and once that is read the run
//   leaves it as the title's end does for a game resumed on the map (the
//   map's mode next, its overlay asked for); the mode tables and the
//   overlay file table's numbers are the synthetic executable's
//   (support/boot_disc.h, its modes 1 and 3 the field map's and the
//   battle's files), the images on the run's disc;
// - the title image, which the save code needs beside the field image (see
//   support/save_run_bench.h), is not a mode here: its room is taken from
//   the overlay buffer first, so the field and battle images the core
//   reads land in the block after it (the benches' bases are set to that
//   place), and it is loaded there directly;
// - the overlay manager's pass of the frame loop is made after the task
//   pass of each of the run's frames; in the frame the core's poll ends
//   the battle the run reads the battle's records for its checks before
//   that pass unloads the image;
// - the map's start call word is pointed, once the core has linked the
//   field image, at the run's map start (MAP_START), which points it back
//   at the image's Boot and lays the map out as below, then calls the Boot
//   through it;
// - the map's boot (its reads of the map's files) is not run: the bench
//   lays the map's data out, and makes the boot's calls the exit undoes
//   (the companion overlay's request, kept as a record the overlay manager
//   does not read, the map's effects, the loaders with the field engine's
//   prefetch, the map's location record); after the battle, on the image
//   the core read anew, it puts the image's data, the map's and the save
//   code's again and links the image into the title image again;
// - the data of the executable the path reads that the run's memory does
//   not hold is put where the executable holds it (the screen blur's
//   steps), and the map image's battle read-ahead table lists one job (see
//   read_ahead_jobs);
// - the 3-D engine is started through its own start (as the battle bench
//   starts it) when the battle starts, not at the boot;
// - the card screens' camera, which the map's scene set-up and the title's
//   task make, is made by the save run's steps (support/save_run_bench.h).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/battle_leg_bench.h"
#include "support/boot_disc.h"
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
#include "game/main/core/game_boot.h"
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

// Functions on the path whose code the program does not have, each with
// what stands in for it and why (the map leg's and the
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
    {"MSF key words A and B", "written by the map's pad reading, whose code the program does not have: each battle frame "
                              "puts the game's pressed keys of the frame (SYS_PadTrg) in both after the pad read"},
};

// The field map's mode (the exit's mode for leaving a map for a map, the
// executable's mode table's field map) and the map's number.
constexpr u8 MAP_MODE_NO = BOOT_FIELD_MODE;
constexpr u16 MAP_NO = 2;
// The screen blur's table of state steps in the executable's data, and
// the screen switch's state call.
constexpr u32 BLUR_STEPS = 0x285BA0, SW_EFFECT_STATE = 0x100C10;
// The battle's enemy (the battle bench's enemy record) as the area's team.
constexpr u16 ENEMY = 7;
// The game core's states the run watches: the overlay file table's read
// and its end, the overlay's request, the map's start and the polls of
// the map's and the battle's end checks.
constexpr u8 CORE_READ_TABLE = 3, CORE_TABLE_READ = 5, CORE_REQUEST = 9, CORE_MAP_START = 15, CORE_MAP_POLL = 22,
             CORE_BATTLE_POLL = 25;
// The stand-in the map's start call word leads to (see the header).
constexpr u32 MAP_START = 0x1E81F40;
// Where the overlay buffer's allocator puts the first block's data.
constexpr u32 OVERLAY_FIRST = SYS_DllBuf + SYS_DllBufHdr::SIZE;
constexpr u32 round128(u32 n) { return (n + 127) & ~127u; }

// The disc's files of the core's overlay reads: the overlay file table's
// sizes (file 11, by entry of the executable's table of files from
// BOOT_OVL_FILE on) and the field map's and the battle's images.
std::vector<std::pair<u32, std::string>> overlay_files() {
    const std::string& field = FieldImageBench::field_image_known().bytes();
    const std::string& battle = BattleLegBench::image_bytes();
    std::string sizes(4 * SYS_DLL_FILES, '\0');
    auto size = [&](u32 file, size_t n) {
        for (u32 i = 0; i < 4; i++) sizes[4 * (file - BOOT_OVL_FILE) + i] = (char)(n >> (8 * i));
    };
    size(BOOT_FIELD_FILE, field.size());
    size(BOOT_BATTLE_FILE, battle.size());
    return {{11, sizes}, {BOOT_FIELD_FILE, field}, {BOOT_BATTLE_FILE, battle}};
}

class GameRun : public SaveRunSteps<MapLegSteps<BattleLegBench>> {
protected:
    using Map = MapLegSteps<BattleLegBench>;
    using Battle = BattleLegBench;
    static_assert(BATTLE_MODE == BOOT_BATTLE_MODE, "the exit's battle mode is the executable's battle mode");

    void SetUp() override {
        load_image_at_setup = false;
        start_3d_at_setup = false;
        load_field_at_setup = false;
        // The images where the core's overlay buffer puts them: the title
        // image's room taken first (see the header), then each mode's
        // image in the block after it, the field's and the battle's in
        // turn.
        title_image_known().bytes();
        title_room = round128(std::max<u32>(title_image::SIZE, title_image::data_end()));
        title_base = OVERLAY_FIRST;
        field_base = field_image_base = battle_base = title_base + title_room + SYS_DllBufHdr::SIZE;
        disc_files = card_screen_files();
        for (auto& f : overlay_files()) disc_files.push_back(f);
        sides = {120, 100, false};
        // The machine as the boot leaves it (the battle bench's: the kernel,
        // the IOP, the pad, the task list, the block memory, the disc with
        // the battle's and the card screens' files and the overlays, the
        // sound driver, the 3-D layer's pools), the party and the enemies'
        // records.
        Battle::SetUp();
        if (HasFatalFailure()) return;
        SYS_VsyncFrameLen.set(c, 1);
        // The screen blur's state steps (its start and its run) as the
        // executable's data holds them: the battle's screen switch starts
        // the blur.
        put_words(BLUR_STEPS, {0x105098, 0x1054B0});
        executable_tables();
        // The overlay manager started as the boot starts it, the title
        // image's room taken.
        call(c, 0, SYS_InitDLL);
        ASSERT_EQ(call<u32>(c, 0, SYS_AllocDLLBuf, title_room), title_base);
        // The area's team the battle's enemy; no battle asked for yet; the
        // map MAP_NO.
        team_enemies[0] = ENEMY;
        for (u32 i = 1; i < 5; i++) team_enemies[i] = 0xFFFF;
        GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 255);
        for (u32 i = 0; i < 5; i++) GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, 0xFFFF);
        GlbMapNo.set(c, MAP_NO);
        fake(MAP_START, [this](EeCtx*) { map_start(); }, "the map's start");
        // The game core's task, from the overlay file table's read.
        u32 rec = call<u32>(c, 0, SYS_RgstTask, GAME_MAIN_ADDR, 64u, 255u);
        core = SYS_TaskRec::work.get(c, rec);
        GAME_MainWork::stat.set(c, core, CORE_READ_TABLE);
        int n = 0;
        for (; n < 100 && core_stat() < CORE_TABLE_READ; n++) game_frame(0);
        ASSERT_EQ(core_stat(), CORE_TABLE_READ) << "the overlay file table was not read";
        ASSERT_EQ(call<u32>(c, 0, SYS_GetDLLFileSize, BOOT_FIELD_FILE), round128(field_image::SIZE));
        // The boot's loaders and font and the title mode, which the run
        // does not hold (see the header): the core as the title's end
        // leaves it for a game resumed on the map, its overlay requested
        // next.
        GAME_ModeNow.set(c, 0);
        GAME_ModeNext.set(c, MAP_MODE_NO);
        GAME_MainWork::dllNo.set(c, core, GAME_ModeDllTbl.get(c, MAP_MODE_NO));
        GAME_MainWork::stat.set(c, core, CORE_REQUEST);
        // The core reads and links the field image and starts the map.
        for (n = 0; n < 100 && core_stat() != CORE_MAP_POLL; n++) game_frame(0);
        ASSERT_EQ(core_stat(), CORE_MAP_POLL) << "the core did not start the map";
        ASSERT_EQ(SYS_DllRec::addr.get(c, SYS_DllUseTop.get(c)), field_base) << "the field image's place";
        log("set up: field image read to " + hex(field_base) + " in " + std::to_string(n) +
            " frames, title image at " + hex(title_base) + ", map " + std::to_string(MAP_NO));
        ASSERT_TRUE(map_started);
        // The card and the title image with the save code's data.
        start_card();
        call(c, 0, main_calls.sceSifInitRpc, 0u);
        call(c, 0, MC_Init);
        load_title();
        if (HasFatalFailure()) return;
        put_desc_table();
        at_slot_list = [this](const char* screen) { picture(screen); };
        player_rec = Map::global(R.FMAP_PlayerWork_hi);
    }
    // The mode tables and the overlay file table's numbers as the
    // synthetic executable holds them.
    void executable_tables() {
        BootDiscOptions opt;
        opt.field_and_battle = true;
        const std::string exe = boot_executable(opt);
        auto copy = [&](u32 from, u32 to) {
            ASSERT_TRUE(rt_copy_to_guest(from, exe.data() + (from - BOOT_EXE_BASE), to - from));
        };
        copy(GAME_ModeDllTbl.addr, GAME_TitleFlag.addr);
        copy(SYS_DLLFileInfo, SYS_DLLFileInfo + 8 * SYS_DLL_FILES);
    }
    // The map's start, which the core's start state calls through the
    // map's start call word: the word pointed back at the image's Boot,
    // then the map set up over it as the bench lays it out, the first
    // time with the boot's calls the exit undoes, later on the image the
    // core read anew.
    void map_start() {
        put_jal(field_image::START_WORD, Map::at(M.FMMF_FMapMainBoot));
        if (map_started) {
            map_anew();
            if (HasFatalFailure()) return;
            link_title();
            put_desc_table();
            return;
        }
        map_leg();
        if (HasFatalFailure()) return;
        // The map's boot requests its companion overlay, which the exit lets
        // go (the companion is not part of the run: the request is its
        // record only, in a mode the manager keeps without reading).
        call(c, 0, SYS_RgstDLL, Map::at(M.CMMF_DllList), 1u, COMPANION_MODE);
        // The boot also starts the map's effects and the loaders (their
        // opening opens the field engine's prefetch), which the exit ends
        // and closes.
        call(c, 0, Map::at(M.MeffectRows::init));
        call(c, 0, Map::at(M.CMMF_LoaderOpen));
        read_ahead_jobs();
        // The boot's location record of the map, kept by the field engine:
        // where a battle returns to.
        u32 loc = w + CMMF_MainWork::location;
        call(c, 0, Map::at(M.CMMF_MakeLocationRec), loc, rd32(c, Map::at(M.CMMF_MapKind)));
        call(c, 0, Map::at(M.FMAP_ChengSet), loc);
        map_started = true;
    }
    static constexpr u32 COMPANION_MODE = 2;
    bool map_started = false;
    u32 core = 0, title_room = 0;
    u8 core_stat() { return GAME_MainWork::stat.get(c, core); }
    static std::string hex(u32 v) {
        char b[16];
        std::snprintf(b, sizeof b, "0x%X", v);
        return b;
    }
    void TearDown() override {
        namespace fs = std::filesystem;
        const fs::path keep = fs::path(QORVEL_GAME_RUN_DIR);
        fs::create_directories(keep);
        std::ofstream(keep / "run.log") << run_log;
        end_program();
        Battle::TearDown();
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

    // One frame of the game: its tasks, then the overlay manager's pass.
    void game_frame(u16 buttons, u8 stick_x = 0x80) {
        tasks(buttons, stick_x);
        overlay_pass();
    }
    // The pad (the buttons in the game's pad word, the left stick's x), the
    // disc layer, the pad read, the vsync count, the task list (the core's
    // task among them).
    void tasks(u16 buttons, u8 stick_x = 0x80) {
        pad_sticks[2].store(stick_x);
        pad_frame(buttons);
    }
    // The overlay manager's pass of the frame loop; a field image the pass
    // has linked has its start call word led to the run's map start
    // (MAP_START) before the core's start state calls it.
    void overlay_pass() {
        call(c, 0, SYS_DLLMain);
        if (core_stat() == CORE_MAP_START) put_jal(field_image::START_WORD, MAP_START);
    }
    u32 map_task() { return rd32(c, Map::at(M.CMMF_MainTaskRec)); }
    u32 map_work() { return map_task() ? SYS_TaskRec::work.get(c, map_task()) : 0; }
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
    // task gone; the core's poll of the map's end check answers it ended,
    // and the core lets the field image go and asks for the next mode's.
    u16 exit_step = 0xFFFF;
    for (n = 0; n < 600 && core_stat() == CORE_MAP_POLL; n++) {
        game_frame(0);
        if (core_stat() == CORE_MAP_POLL && map_task() && MW::step.get(c, map_work()) != exit_step) {
            exit_step = MW::step.get(c, map_work());
            log("exit: frame " + std::to_string(n) + ", step " + std::to_string(exit_step) + ", screen switch " +
                std::to_string(call<s32>(c, 0, SW_EFFECT_STATE)));
        }
    }
    log("exit: " + std::to_string(n) + " frames, next mode " + std::to_string(GAME_ModeNext.get(c)) +
        ", core state " + std::to_string(core_stat()));
    ASSERT_EQ(core_stat(), CORE_REQUEST) << "the map's exit did not end, step " << MW::step.get(c, map_work());
    EXPECT_EQ(map_task(), 0u);
    EXPECT_EQ(GAME_ModeNext.get(c), BATTLE_MODE);
    EXPECT_EQ(GAME_MainWork::dllNo.get(c, core), BOOT_BATTLE_FILE) << "the battle's overlay asked for next";
    EXPECT_EQ(SYS_DllUseTop.get(c), 0u) << "the field image let go";
    EXPECT_EQ(variable(VAR_STORY), 7);

    // The 3-D engine started and the battle animations read as the battle
    // bench has them (see the header); the core reads and links the battle
    // image and starts the battle through its call word.
    start_3d();
    ASSERT_FALSE(HasFatalFailure());
    battle_animations();
    ASSERT_FALSE(HasFatalFailure());
    bind_main_functions();
    for (n = 0; n < 100 && core_stat() != CORE_BATTLE_POLL; n++) game_frame(0);
    ASSERT_EQ(core_stat(), CORE_BATTLE_POLL) << "the core did not start the battle";
    ASSERT_NE(SYS_DllUseTop.get(c), 0u);
    EXPECT_EQ(SYS_DllRec::addr.get(c, SYS_DllUseTop.get(c)), battle_base) << "the battle image's place";
    EXPECT_EQ(GAME_ModeNow.get(c), BATTLE_MODE);
    u32 task = ld<u32>(c, f(Battle::F.main_task));
    ASSERT_NE(task, 0u) << "the battle's main task";
    log("battle: image read to " + hex(battle_base) + " in " + std::to_string(n) + " frames, enemies " + std::to_string(GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, 0)));

    // 4. The battle's frames until the core's poll of its end check
    // answers; the commands of the first turn taken when its calculation
    // has run (state 13). The frame the core leaves the battle stops
    // before the overlay manager's pass, which unloads the image.
    std::vector<u8> states{state()};
    struct Act {
        u8 unit, kind;
        u16 id;
        u8 target;
    };
    std::vector<Act> commands;
    // The battle's opening event shows its message in the event message
    // window, which the player closes with the decide key.
    s32 shown = -1;
    bool closed = false, battle_picture = false;
    for (n = 0; n < 1000 && core_stat() == CORE_BATTLE_POLL; n++) {
        if (!battle_picture && ld<u32>(c, f(Battle::F.main_task)) != 0 && menu_input_work(0))
            battle_picture = picture("battle");
        tasks(player());
        if (ld<u32>(c, f(Battle::F.main_task)) == 0) continue;  // ended: the core's poll took the task
        const u32 wnd = f(sento_msf.windows);
        if (MSF_MsgWnd::status.get(c, wnd) != 0) {
            EXPECT_FALSE(closed) << "the message window opened again";
            shown = MSF_MsgWnd::msgNo.get(c, wnd);
        } else if (shown >= 0) {
            closed = true;
        }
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
        if (core_stat() == CORE_BATTLE_POLL) overlay_pass();
    }
    std::string seen;
    for (u8 s : states) seen += std::to_string(s) + " ";
    log("battle: " + std::to_string(n) + " frames, states " + seen + ", core state " + std::to_string(core_stat()));
    ASSERT_EQ(core_stat(), CORE_REQUEST) << "states: " << seen;
    log("battle: the event message window showed message " + std::to_string(shown));
    EXPECT_EQ(shown, (s32)EVENT_MESSAGE) << "the opening event's message";
    EXPECT_TRUE(closed) << "the message window did not close";
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, CMD_WEAPON);
    EXPECT_EQ(commands[0].id, WEAPON);
    EXPECT_EQ(commands[1].kind, CMD_TECH);
    EXPECT_EQ(commands[1].id, TECH);
    EXPECT_EQ(commands[2].unit, 6) << "the enemy AI's command";
    EXPECT_EQ(commands[2].kind, CMD_WEAPON);
    // The end check answers on the finished state (254) alone, which the
    // core's poll meets in the frame the battle reaches it, after the
    // battle's tasks: the last state the run sees is the one before.
    EXPECT_EQ(states.back(), 48);

    // 5. The results from the battle's records (before the core's unload):
    // won, the enemy's money and experience paid, the set-up cleared, the
    // task gone.
    EXPECT_EQ(call<s32>(c, 0, f(Battle::F.Sento_GetSentoKekka)), 1);
    EXPECT_EQ(GlbMoney.get(c), 1000 + 50);
    EXPECT_EQ(GlbPilotRec::exp.get(c, GlbPilotRec::at(0)), 30u);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), 255);
    EXPECT_EQ(ld<u32>(c, f(Battle::F.main_task)), 0u);
    log("results: won, money " + std::to_string(GlbMoney.get(c)) + ", leader's experience " +
        std::to_string(GlbPilotRec::exp.get(c, GlbPilotRec::at(0))) + ", next mode " +
        std::to_string(GAME_ModeNext.get(c)));

    // 6. Back on the map: the core unloads the battle image, reads the
    // field image anew and starts the map again through its start call
    // word over the map's data; the variable is kept.
    EXPECT_EQ(GAME_ModeNext.get(c), MAP_MODE_NO) << "the mode the battle returns to";
    EXPECT_EQ(GAME_MainWork::dllNo.get(c, core), BOOT_FIELD_FILE);
    overlay_pass();
    for (n = 0; n < 100 && core_stat() != CORE_MAP_POLL; n++) game_frame(0);
    ASSERT_EQ(core_stat(), CORE_MAP_POLL) << "the core did not start the map again";
    EXPECT_EQ(SYS_DllRec::addr.get(c, SYS_DllUseTop.get(c)), field_base);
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
