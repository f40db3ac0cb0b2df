// The game's path as one scripted run on one machine, as a player drives
// it and the game core hands it from mode to mode, on the synthetic images
// of the title, the field map and the battle that the program's own overlay
// loader recognises and links (support/game/main/boot/boot_title.h,
// support/game/fmap/map_leg_fixture.h, support/game/sento/battle_leg_fixture.h,
// support/game/common/save/save_run_fixture.h):
//
//  0. the boot: the game core's top-level task (GAME_Main, a task of the
//     task list) from its first state: the random seed, the system sound
//     bank, the overlay file table, the loaders and the fonts read from the
//     run's disc; then the title's image read into the overlay buffer,
//     linked and started as the boot mode and the title. The title: the
//     card checked, the three logos cut short with START, START on the
//     title picture, the menu's new-game line, the new game's data read
//     from the initial-data file, the hero's name typed on the name
//     keyboard with the pad (a "no" to the question first, then "yes");
//     the title's end, the core letting its image go and asking for the
//     new game's mode, the field map's image read and the map started;
//  1. the map: its boot (its companion overlay, the sub-game menu's image,
//     requested, read by the overlay manager into the block after the field
//     module's and linked; the encounter radar's pictures read into the
//     block memory, the sub-game menu's and the party members' into the
//     block cache, each made a texture; the map's services started), its
//     two entry events and the walk's entry steps; then the player walks
//     with the pad into the event area;
//  2. the area's script shows a message of the map's message file (which
//     the boot read) in the map's message window, which closes once its
//     page has been shown (its options take no pad keys), sets the story
//     variable and asks for a battle with the area's team;
//  3. the map's exit runs to its end and leaves the battle mode as the next
//     mode; the game core's task polls the map's end
//     check, lets the field image go, reads the battle image from the disc
//     into its overlay buffer, has the overlay manager link it and starts
//     the battle through the main executable's start call word;
//  4. the battle: a weapon attack and a technique entered with the pad, the
//     enemy AI's answer, turns until it is won; the core's poll of the end
//     check's call word ends it;
//  5. the results read from the battle's own records (the result, the money
//     and experience paid);
//  6. back on the map: the core unloads the battle image, reads the field
//     image anew and starts the map again through its start call word; the
//     map boots again and walks, the variable kept;
//  7. the player walks back out of the event area and talks to the save
//     point in front of it (CROSS): the field's talk check finds it, the
//     event state runs the subject event, whose save point branch goes on
//     through the talk tables into the map main task's save point state:
//     the party restored through the town module's inn
//     stay, the jingle played, the confirmation answered with the pad, the
//     player's place kept, the save screens through the pad (the card
//     written in the card folder), back to walking;
//  8. the program ended and started again: the machine and the memory
//     fresh, the card folder kept; the game core's task boots into the
//     title again;
//  9. the logos cut short again, the menu's load line, the title's load
//     screen through the pad; the game data compared field by field with
//     what it held at the save; the title's end, the field image read and
//     the map started again where the save was made: its boot, its entry
//     events, the player where the save found it, walking;
// 10. on that map the party, the money and the variable as saved.
//
// The run keeps a log of its steps in game_run/run.log beside the test
// program, and a picture of the displayed frame (the GS drawing in
// software) as game_run/<mode>.ppm, each logged with its lit pixels and
// the cameras drawn: the first logo, the title picture and the name
// keyboard with the name typed; in the battle at the first command menu; on
// the map after the battle and after the load (the map's camera drawn
// over its background colour, the streamed cell's floor in its hue once
// the cell and the player's model are in, see below); at the save and the
// load screens' slot lists.
//
// Functions the path meets whose code the program does not have, each
// stood in for with why (the one list of the path, STAND_INS below, from
// the legs' own).
//
// Seams: code the program has, with a body, that the run does not cross
// and does in its own way (each told in the list below): the boot before
// the core's task (SYS_BootInit: the fixtures' machine and what they
// start), the frame loop (SYS_MainLoop: the run's frame, one vertical
// blank in place of SYS_WaitFrame, the disc layer's blank handler called
// by the run, the turn's passes called in its order) and the event
// machine's start (EvtInit, which the core's state 11 makes as the boot
// mode starts: the run makes it once more at the first map set-up and
// after the restart). The battle runs on the drawing engine started for
// real, its event message window included; the save and the load too
// (the battle's start, then the restart's, as the boot starts it): the
// card screens' textures and cameras are the engine's own.
//
// What the run does in place of code, the program's or not on the path:
// - the machine is the fixtures' (the kernel, the IOP, the pad, the task
//   list, the block memory, the disc layer, the sound driver's handles),
//   with what the boot starts before the core's task that they do not
//   (the card, the sound driver, the movie system, the drawing engine, the
//   font system, the overlay manager); the disc has no sound modules for
//   the IOP to run, so the runtime's stand-in server answers the sound
//   driver, as it does for a disc whose modules cannot run;
// - the frame is the frame loop's turn with one vertical blank in place of
//   its wait (the pad server's record, the disc layer's blank handler, the
//   game's blank count), its passes in the turn's order (see tasks); the
//   drawing engine's passes run when a picture is taken;
// - the executable is the synthetic one of the boot disc of the field map
//   and the battle (support/game/main/boot/boot_disc.h), its bytes written over the
//   fixture's executable where the two differ, as the program loads it: its
//   mode tables (mode 0 the title, modes 1 and 4, the new game's, the
//   field map's, mode 3 the battle's), the overlay file table's numbers,
//   the event variables' definitions and the sound driver's file table,
//   which names one file for every music and streamed sound (a quarter
//   second of silence on the disc, so that each music the path starts
//   plays and ends, the save point's jingle among them); the boot's and
//   the title's files are those of the boot disc (boot_disc_files);
// - the drive's clock, from which the core's state 0 seeds the game's
//   random numbers, is fixed at the date a scripted run of the program
//   reads (1 January 2001, midnight), so that every run draws the same
//   numbers; with the host's time the battle's first turn won or not by
//   the time of day;
// - the story between the new game and this map is the disc's: its
//   initial-data file carries the battle fixture's party and enemy
//   (BattleLegFixture::new_game_records: the units' parts and weapons, the
//   pilots' TP and technique, the weapon's, the part's and the technique's
//   records, the enemy's kind, pilot and unit), which the title's new game
//   copies into the game data and derives the units' HP and charge from.
//   The new game's party is the hero alone, with the new game's money; the
//   second member joins by the story's party command, which the map's plain
//   entry event runs once (support/game/fmap/field_image.h); the area's enemy team is the map's area file's (map_files); the hero
//   keeps the name typed;
// - the title image, which the save code needs beside the field image
//   (see support/game/common/save/save_run_fixture.h), is loaded again once the map has
//   started, in a block of the game's heap the run takes as the title
//   ends (and again after the restart): the overlay buffer holds the field
//   image and the companion overlay its boot requests, with no room for a
//   third image;
// - the overlay manager's pass of the frame loop is made after the task
//   pass of each of the run's frames; in the frame the core's poll ends
//   the battle the run reads the battle's records for its checks before
//   that pass unloads the image;
// - the core's start state calls the field image's boot through the
//   map's start call word as the loader links it: the map main task
//   starts at its boot, on the data the image carries (its companion
//   overlay's file, the map numbers' and the areas' tables, the sub-game
//   menu's pictures, the entry events, the battle read-ahead's jobs, its
//   scene, and what the map's events and its exit read: the event rows,
//   the exit's actions, the talk tables, the event commands, the area's
//   event, the stand-ins' call words: support/game/fmap/field_image.h).
//   Before that call, in the overlay pass that has linked the image
//   (map_set_up), the run lays out none of the map's data: it loads the
//   title and town images beside it (below) and binds the field image's
//   imports to them; the first time, on a new game, it also zeroes the game
//   data's 175 event words (the new game's flag clear has left them zero)
//   and calls EvtInit a second time on the executable's definitions and
//   those words (MapLegSteps::event_variables; the core's state 11 made
//   the first call);
// - the field task's opening, which the event state after the boot makes
//   once the map's plain entry event has run, reads the map's area file
//   and its object file from the disc (see support/game/fmap/map_leg_steps.h:
//   map_files) and sets the area up from them; the run gives the image's
//   data it reads (the map file table's row, the entries' names); the
//   area is one cell of a cell group, whose object file (the floor's
//   world, a crate, the player's record) the field streams in around its
//   camera, which follows the player from the directory's offset;
//   after the battle, on the image the core read anew, the run binds its
//   imports to the title and town images again and lays out nothing;
// - the overlay file table gives the field module's block room for its map
//   data area, which the synthetic image keeps as zeroed data past its
//   bytes, so the companion overlay's block after it stays clear of it;
// - the disc layer's vertical-blank handler, which the boot's start of the
//   layer installs and the fixture's does not, is called once a frame;
// - the town module's image lies beside the field image in a block of the
//   game's heap (taken once each start of the program), the field image's
//   imports from it bound by the loader (again for a field image read
//   anew): the save point restores the party through the town's inn stay;
//   the path enters no town;
// - after the restart, once the core has read the title (its state 11
//   has called EvtInit), before its load screen, the run zeroes the 175
//   event words again and calls EvtInit a second time on the executable's
//   definitions (the save code's data are the images' own, the title's and
//   the field's); the map the load resumes is set up as after the battle
//   (the title and town images loaded, the imports bound), its event words
//   as the load left them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game/sento/battle_leg_fixture.h"
#include "support/game/main/boot/boot_disc.h"
#include "support/game/main/boot/boot_path_disc.h"
#include "support/game/fmap/events/evmf_data.h"
#include "support/runtime/gs/gs_picture.h"
#include "support/tools/host_bytes.h"
#include "support/game/fmap/map_leg_fixture.h"
#include "support/game/fmap/map_leg_steps.h"
#include "support/game/fmap/messages/msf_data.h"
#include "support/game/common/save/save_run_fixture.h"
#include "support/game/sento/sento_image.h"
#include "support/game/sub/sub_image.h"
#include "support/game/tmap/town_image.h"
#include "support/tools/tools.h"
// (after the fixtures: gtest before the game library's names)
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/messages/msf_text.h"
#include "game/main/core/game_boot.h"
#include "game/main/core/game_main.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_dllbuf.h"
#include "game/main/core/disc.h"
#include "game/main/sound/snddrv.h"
#include "game/main/core/sys_random.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/iop/cdvd.h"
#include "game/main/core/sys_task.h"
#include "game/sento/sento_records.h"
#include "game/title/title_layout.h"
#include "game/tmap/town/input_name_layout.h"
#include "game/tmap/town/town_records.h"
#include "support/game/main/boot/boot_title.h"
#include "support/game/main/boot/field_standins.h"
#include "support/game/tmap/town/input_name_data.h"

template class MapLegSteps<BattleLegFixture>;

namespace {
using namespace save_run;
using MW = CMMF_MainWork;

// Functions on the path whose code the program does not have, each with
// what stands in for it and why (the title leg's, the map leg's and the
// battle leg's; the save run needs none).
struct StandIn {
    const char* name;
    const char* why;
};
const std::vector<StandIn> STAND_INS = {
    {"BOOTMODE_Start1, BOOTMODE_Start2", "the boot mode's two start calls (call words 0x1006E0 and 0x1006E8, the "
                                         "core's state 11), registered in the title image: nothing to do on this disc "
                                         "(support/game/main/boot/boot_title_standins.h)"},
    {"BOOTMODE_IsEnd", "the boot mode's end check (0x1006FC, state 12): done at once"},
    {"BOOTMODE_Close, BOOTMODE_Close2", "its two closing calls (0x10070C, and 0x100718 with 0): nothing to close"},
    {"FSTAND_ExitHook", "the routine of another module the map's exit calls through its call word (step 0): which "
                        "routine the relocation binds there is left open; it takes nothing and gives nothing "
                        "(registered in the field image: support/game/main/boot/field_standins.h)"},
    {"FSTAND_SwitchBoot, FSTAND_SwitchGrab, FSTAND_SwitchCover",
     "the three calls of the main executable's screen switch into the overlay (0x100BF0, 0x101A28, 0x1020E8): the "
     "overlay loader binds them to functions of the overlay that nothing here names; registered in the field image, "
     "the grab's leaving the grab quad's prim, linked, in the work's grab prim, and the cover's unlinking it"},
    {"MSF key words A and B", "written by the map's pad reading, whose code the program does not have: each frame puts "
                              "the game's pressed keys of the frame (SYS_PadTrg) in both, the field image's on the map "
                              "and the battle image's in the battle, after the pad read"},
};

// The new game's mode, which the executable's mode table makes the field
// map's (as its mode 1 is): the map runs in it, and the battle and the load
// return to it. The first map the title's new game sets.
constexpr u8 NEW_GAME_MODE = 4;
// The money a new game starts with.
constexpr s32 NEW_GAME_MONEY = 200;
using field_image::MAP_NO;
// The battle's enemy (the battle fixture's enemy record) as the area's team.
constexpr u16 ENEMY = 7;
// The game core's states the run watches: the overlay's request, the poll
// of the title's end, the map's start and the polls of the map's and the
// battle's end checks.
constexpr u8 CORE_REQUEST = 9, CORE_TITLE_POLL = 20, CORE_MAP_START = 15, CORE_MAP_POLL = 22, CORE_BATTLE_POLL = 25;
// The title task's steps the run passes (its work's first word): the three
// logos' holds, the title picture, the menu, the new game's data read and
// the name entry.
constexpr u32 T_LOGO1 = 4, T_LOGO2 = 6, T_LOGO3 = 8, T_TITLE = 11, T_MENU = 16, T_NAME = 19;
// The pad's start key in the game's pad word (the decide key is the save
// run's CROSS).
constexpr u16 START_BUTTON = 0x0800;
// The name keyboard's states: editing the name, the question whether it is
// right.
constexpr u32 KB_EDIT = 6, KB_QUESTION = 7;
// Where the overlay buffer's allocator puts the first block's data.
constexpr u32 OVERLAY_FIRST = SYS_DllBuf + SYS_DllBufHdr::SIZE;
constexpr u32 round128(u32 n) { return (n + 127) & ~127u; }

// The sub-game menu module's image: the field map's companion overlay,
// which the map's boot requests, on the disc as the overlay file table's
// fifth overlay.
sub_image::Rows sub_rows MODULE_IMAGE_FIRST;
// The town module's image, whose inn stay the field map's save point calls
// through an import the loader binds by name: loaded beside the field image
// (see the header).
town_image::Rows town_rows MODULE_IMAGE_FIRST;
module_image::KnownImage town_known{"tmap", &tmap_registry, &dll_tmap_base, town_image::build};
module_image::KnownImage sub_known{"sub", &sub_registry, &dll_sub_base, sub_image::build};
constexpr u32 SUB_FILE = BOOT_OVL_FILE + 4;
static_assert(SUB_FILE == field_image::COMPANION_FILE, "the field image's companion overlay is the sub-game menu's");
// The texture slots the field image gives the sub-game menu's pictures and
// the party members', which the map's boot makes of the files it reads
// (support/game/main/boot/boot_path_disc.h: map_boot_files).
using field_image::MEMBER_TEXTURES, field_image::SUBGAME_PICTURES, field_image::SUBGAME_TEXTURES;
// The message of the map's message file that the area's event shows.
constexpr u16 MAP_MESSAGE = field_image::AREA_MESSAGE;
// The save point's jingle (sound 69, a music stream), whose file the
// executable's sound file table names (support/game/main/boot/boot_disc.h).
constexpr u32 JINGLE_SOUND = 69;

// The disc's files of the core's overlay reads: the overlay file table's
// sizes (file 11, by entry of the executable's table of files from
// BOOT_OVL_FILE on) and the field map's and the battle's images.
std::vector<std::pair<u32, std::string>> overlay_files() {
    const std::string& field = FieldImageFixture::field_image_known().bytes();
    const std::string& battle = BattleLegFixture::image_bytes();
    const std::string& title = title_image_known().bytes();
    std::string sizes(4 * SYS_DLL_FILES, '\0');
    auto size = [&](u32 file, size_t n) {
        for (u32 i = 0; i < 4; i++) sizes[4 * (file - BOOT_OVL_FILE) + i] = (char)(n >> (8 * i));
    };
    size(BOOT_TITLE_FILE, title.size());
    // The field module's block holds its zeroed data past the image's
    // bytes too (the map data area).
    size(BOOT_FIELD_FILE, field_image::memory_end());
    size(BOOT_BATTLE_FILE, battle.size());
    const std::string& sub = sub_known.bytes();
    size(SUB_FILE, sub.size());
    return {{11, sizes},
            {BOOT_TITLE_FILE, title},
            {BOOT_FIELD_FILE, field},
            {BOOT_BATTLE_FILE, battle},
            {SUB_FILE, sub}};
}

class GameRun : public SaveRunSteps<MapLegSteps<BattleLegFixture>> {
protected:
    using Map = MapLegSteps<BattleLegFixture>;
    using Battle = BattleLegFixture;
    static_assert(BATTLE_MODE == BOOT_BATTLE_MODE, "the exit's battle mode is the executable's battle mode");

    void SetUp() override {
        // The drive's clock at the date a scripted run reads (see the header).
        ASSERT_TRUE(cdvd_clock_fix(&CDVD_SCRIPTED_DATE));
        load_image_at_setup = false;
        start_3d_at_setup = false;
        load_field_at_setup = false;
        // The title is the core's first mode: its image lands in the
        // overlay buffer's first block, and the field and battle images the
        // core reads once it has gone land there too (the fixtures' bases
        // are set to that place). The save code's copy of the title is put
        // in a block of the game's heap (see the header).
        title_image_known().bytes();
        title_room = round128(std::max<u32>(title_image::SIZE, title_image::data_end()));
        title_base = OVERLAY_FIRST;
        field_base = field_image_base = battle_base = OVERLAY_FIRST;
        // The battle's two sides, which the new game's data carry.
        sides = {120, 100, false};
        // The disc: the boot's and the title's files, the card screens',
        // the overlay file table and the three images.
        for (auto& f : boot_disc_files(disc_options())) disc_files.push_back(f);
        for (auto& f : card_screen_files()) disc_files.push_back(f);
        for (auto& f : overlay_files()) disc_files.push_back(f);
        for (auto& f : map_boot_files()) disc_files.push_back(f);
        for (auto& f : read_ahead_files()) disc_files.push_back(f);
        // The map's area file and object file, which the field task's
        // opening reads: the encounter area's team is the area's enemy.
        team_enemies[0] = ENEMY;
        for (u32 i = 1; i < 5; i++) team_enemies[i] = 0xFFFF;
        for (auto& f : map_files()) disc_files.push_back(f);
        core_starts_map = true;
        executable_defines_variables = true;
        area_message = MAP_MESSAGE;
        boot();
    }
    // The program's start up to the title: the machine as the boot leaves
    // it, the game data as a fresh start leaves it (zero), the game core's
    // task from its first state into the title.
    void boot() {
        // The machine as the boot leaves it (the battle fixture's: the kernel,
        // the IOP, the pad, the task list, the block memory, the disc, the
        // sound driver, the 3-D layer's pools).
        Battle::SetUp();
        if (HasFatalFailure()) return;
        for (u32 a = GLB_DATA; a < GLB_DATA + GLB_DATA_SIZE; a += 4) wr32(c, a, 0);
        // The second pad port, opened as the boot opens it (no controller
        // on it): the frame reads both.
        ASSERT_EQ(call<s32>(c, 0, scePadPortOpen, 1u, 0u, SYS_PadDmaBuf + 256), 1);
        SYS_VsyncFrameLen.set(c, 1);
        // The run's disc's executable over the one the fixture loaded, where
        // the two differ: its mode tables, the event variables'
        // definitions, the sound driver's file table.
        boot_executable_write_over(boot_executable(), boot_executable(disc_options()));
        // What the boot starts before the game core's task that the fixture
        // has not: the card, the movie system, the drawing engine, the font
        // system, the overlay manager.
        start_card();
        call(c, 0, main_calls.sceSifInitRpc, 0u);
        call(c, 0, MC_Init);
        ASSERT_EQ(call<s32>(c, 0, main_calls.SNDDRV_Init, 0u), 0) << "the sound driver's start";
        call(c, 0, main_calls.MOVIE_InitSystem);
        start_3d();
        ASSERT_FALSE(HasFatalFailure());
        call(c, 0, main_calls.FSF_Init);
        call(c, 0, SYS_InitDLL);
        // The game core's task from its first state: the random seed, the
        // system sound data, the overlay file table, the loaders, the font;
        // then the title's overlay read, linked and started as the boot
        // mode and the title.
        u32 rec = call<u32>(c, 0, SYS_RgstTask, addr_of::GAME_Main, 64u, 255u);
        core = SYS_TaskRec::work.get(c, rec);
        GAME_MainWork::stat.set(c, core, 0);
        int n = 0;
        std::string seen;
        for (u8 last = 0xFF; n < 600 && core_stat() != CORE_TITLE_POLL; n++) {
            game_frame(0);
            if (core_stat() != last) seen += std::to_string(last = core_stat()) + " ";
        }
        ASSERT_EQ(core_stat(), CORE_TITLE_POLL) << "the core did not start the title; states " << seen;
        ASSERT_NE(SYS_DllUseTop.get(c), 0u);
        ASSERT_EQ(SYS_DllRec::addr.get(c, SYS_DllUseTop.get(c)), title_base) << "the title image's place";
        log("boot: the core's states " + seen + "in " + std::to_string(n) + " frames, the title read to " +
            hex(title_base));
    }
    // The disc's executable and files: the title, the field map and the
    // battle; the initial-data file carrying the battle's party and enemy;
    // the party's robots (the bone model, the parts, the robot loader's
    // tables in the executable).
    BootDiscOptions disc_options() const {
        BootDiscOptions opt;
        opt.title = title_image_known().bytes();
        opt.field_and_battle = true;
        opt.initial_records = Battle::new_game_records(sides);
        add_robots(opt);
        return opt;
    }
    // After the title's end, before the core asks for the map: the title's
    // room taken again. (The party's second member joins on the map, by the
    // story's party command in its plain entry event.)
    void after_title() {
        take_title_room();
    }
    // Once the core has started the map: the card screens' pictures, the
    // player's record the save point reads the place from.
    void after_map_start() {
        at_slot_list = [this](const char* screen) { picture(screen); };
        player_rec = Map::global(R.FMAP_PlayerWork_hi);
    }
    // The map set up over the field image the core has read and linked,
    // before the core's start state calls the image's boot through the
    // map's start call word: as the fixture lays it out, the first time with
    // the boot's calls the exit undoes, later on the image the core read
    // anew.
    void map_set_up() {
        if (map_started) {
            link_title();
            link_town();
            map_anew();
            return;
        }
        // The title image beside the field image, its imports bound, before
        // the map's boot, whose picture loader finds its pictures through
        // the window toolkit's merged-file lookup. (A loaded game's event
        // words stay as the load left them; its title image was let go
        // just before, and its room is taken here.)
        if (loaded_game) take_title_room();
        if (HasFatalFailure()) return;
        load_title();
        if (HasFatalFailure()) return;
        load_town();
        if (HasFatalFailure()) return;
        if (loaded_game) {
            map_anew();
        } else {
            map_leg();
        }
        if (HasFatalFailure()) return;
        map_started = true;
    }
    // The map main task's marks for its two entry events, which its boot
    // sets and the event state clears as it starts each: the plain one
    // right after the boot, the faces' once the walk's entry has seen it
    // pending.
    static constexpr u32 ENTRY_EVENT_MARKS = 0x06000000;
    // A block of the game's heap for the save code's copy of the title
    // image, at a multiple of 128 as the overlay buffer's blocks are: the
    // buffer holds the field image and its companion overlay, with no room
    // for a third image beside them.
    // On the map, the field image's message windows take the frame's keys.
    MsfKeyWords msf_key_words() override {
        const DllRange* r = rt_dll_at(field_base);
        if (r && r->module == &FieldImageFixture::field_image_known().module())
            return {field_base + fmap_msf.key_a.off, field_base + fmap_msf.key_b.off};
        return Battle::msf_key_words();
    }
    // The town image in a block of the game's heap (once after each start
    // of the program), the field image's imports from it bound by the
    // loader: again for a field image read anew.
    void load_town() {
        if (town_base == 0) {
            town_known.bytes();  // built: the end of its memory known
            u32 block = call<u32>(c, 0, libc::malloc, town_image::memory_end() + 128u);
            ASSERT_NE(block, 0u) << "no heap block for the town image";
            town_base = round128(block);
            ASSERT_EQ(town_known.load(c, town_base), SN_OK);
        }
        link_town();
    }
    void link_town() {
        const std::vector<std::string> linked =
            FieldImageFixture::field_image_known().imports_bound(c, field_base, "tmap");
        ASSERT_NE(std::find(linked.begin(), linked.end(), "TownNaibu_ShukuhakuShuri"), linked.end());
    }
    u32 town_base = 0;
    void take_title_room() {
        u32 block = call<u32>(c, 0, libc::malloc, title_room + 128u);
        ASSERT_NE(block, 0u) << "no heap block for the title image";
        title_base = round128(block);
    }
    bool map_started = false;
    u32 core = 0, title_room = 0;
    u8 core_stat() { return GAME_MainWork::stat.get(c, core); }
    static std::string hex(u32 v) {
        char b[16];
        std::snprintf(b, sizeof b, "0x%X", v);
        return b;
    }
    void TearDown() override {
        cdvd_clock_fix(nullptr);
        namespace fs = std::filesystem;
        const fs::path keep = fs::path(QORVEL_GAME_RUN_DIR);
        fs::create_directories(keep);
        std::ofstream(keep / "run.log") << run_log;
        end_program();
        Battle::TearDown();
    }

    // The program ends and starts again on fresh memory with the card
    // folder kept and the same disc: the machine started anew and the game
    // core's task from its first state into the title, as at the first
    // start; the event machine started (see map_leg) before the title's
    // load screen, which the title's menu opens.
    void restart_program() {
        end_program();
        Battle::TearDown();
        title_base = OVERLAY_FIRST;
        town_base = 0;
        map_started = false;
        loaded_game = true;
        boot();
        if (HasFatalFailure()) return;
        event_variables();
    }
    // Whether the map the core starts is the one a load resumes (the
    // event words already hold the game's).
    bool loaded_game = false;
    s16 party_hp[2] = {};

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

    // Whether the map's world is in: the streamed cell's object file handed
    // over into the first cell slot, and the player's model read for the
    // player's record of the cell.
    bool world_in() {
        using S = FMAP_ObjSlot;
        using MR = FMAP_ModelRec;
        const u32 fw = fmap_task_work(c, R);
        if (!fw || S::state.get(c, Map::global(R.FMAP_objSlotTbl_hi) + S::SIZE * 2) != 4) return false;
        for (u32 ref = FMAP_AreaDir::modelList.get(c, fmap_area_dir(c, R, 0, fw)); ref != 0;) {
            const u32 e = call<u32>(c, 0, Map::at(R.FMAP_maddressChk), ref);
            if (MR::modelId.get(c, e) == map_leg_world::PLAYER_ID && MR::kind.get(c, e) != 1)
                return MR::modelHandle.get(c, e) >= 0;
            ref = MR::next.get(c, e);
        }
        return false;
    }
    // The displayed picture's pixels of the floor's hue (red over green
    // over blue, lit), all of them and those in the picture's top third,
    // and the picture's size.
    struct FloorPixels {
        size_t floor = 0, high = 0, all = 0;
    };
    FloorPixels floor_pixels() {
        constexpr int MAX = 1024;
        std::vector<u32> px((size_t)MAX * MAX);
        int width = 0, height = 0;
        gs_display(px.data(), MAX, MAX, &width, &height);
        FloorPixels f;
        f.all = (size_t)(width * height);
        for (int i = 0; i < width * height; i++) {
            const u32 p = px[(size_t)i];
            const u8 r = (u8)p, g = (u8)(p >> 8), b = (u8)(p >> 16);
            if (r > g && g > b && r > 20) f.floor++, f.high += i / width < height / 3;
        }
        return f;
    }
    // The map's picture `mode`: the floor drawn in its hue, below the
    // horizon (the cell, seen from the camera's offset behind the player,
    // fills about a fourteenth of it).
    void map_picture(const std::string& mode) {
        picture(mode);
        const FloorPixels f = floor_pixels();
        log("picture: " + mode + ".ppm, " + std::to_string(f.floor) + " pixels of the floor's hue");
        EXPECT_GT(f.floor, f.all / 20) << mode << ": the floor lit in its colour";
        EXPECT_EQ(f.high, 0u) << mode << ": the floor drawn above the horizon";
    }

    // One frame of the game as the frame loop's turn runs it after its
    // wait: tasks, then overlay_pass.
    void game_frame(u16 buttons, u8 stick_x = 0x80) {
        tasks(buttons, stick_x);
        overlay_pass();
    }
    // The vertical blank the turn's wait ends on: the pad (the buttons in
    // the game's pad word, the left stick's x) in the pad server's record,
    // the disc layer's blank handler (which the boot's start of the layer
    // installs and the fixture's does not: it moves the music players' play
    // time on), the game's blank count. Then the turn's passes in its order
    // up to the task list: the middleware's server, the pad reads (the
    // message windows' key words filled after them), the sound driver (the
    // disc has no sound modules for the IOP to run: the runtime's stand-in
    // server answers it, as for a disc whose modules cannot run), the disc
    // layer, the font manager, the task list (the core's task among them).
    // The drawing engine's passes run when a picture is taken.
    void tasks(u16 buttons, u8 stick_x = 0x80) {
        pad_sticks[2].store(stick_x);
        pad_blank(buttons);
        call(c, 0, DISC_VsyncCbFunc, 0u);
        call(c, 0, main_calls.ADXM_ExecMain);
        call(c, 0, SYS_PadRead, 0u);
        call(c, 0, SYS_PadRead, 1u);
        put_key_words();
        call(c, 0, main_calls.SNDDRV_Main);
        call(c, 0, main_calls.DISC_Main);
        call(c, 0, main_calls.FSF_Man);
        call(c, 0, main_calls.SYS_TaskExec);
    }
    // The rest of the turn: the overlay manager's pass (once it has linked
    // a field image, the map is set up over it before the core's start
    // state calls its boot) and the movie pass.
    void overlay_pass() {
        call(c, 0, SYS_DLLMain);
        if (core_stat() != CORE_MAP_START) {
            map_set = false;
        } else if (!map_set) {
            map_set = true;
            map_set_up();
        }
        call(c, 0, main_calls.MOVIE_Main);
    }
    bool map_set = false;
    // The title task's work (through the task record the image's own
    // variable holds), its step and its menu line; the name keyboard's work
    // (through the task word its own relocated pair names).
    u32 title_work() {
        u32 rec = rd32(c, title_base + title_layout.TitleTaskHandle.off);
        return rec ? SYS_TaskRec::work.get(c, rec) : 0;
    }
    u32 title_step() { return title_work() ? rd32(c, title_work()) : ~0u; }
    u32 title_cursor() { return title_work() ? rd32(c, title_work() + 16) : ~0u; }
    u32 keyboard_work() {
        const InputNameLayout& K = title_input_name;
        u32 word = hi_lo(c, title_base + K.INPUTNAME_TaskRec_INPUTNAME_IsEnd_hi.off,
                         title_base + K.INPUTNAME_TaskRec_INPUTNAME_IsEnd_lo.off);
        u32 rec = rd32(c, word);
        return rec ? SYS_TaskRec::work.get(c, rec) : 0;
    }
    u32 keyboard_state() { return keyboard_work() ? INPUTNAME_Work::state.get(c, keyboard_work()) : ~0u; }
    std::string keyboard_name() {
        std::string t;
        const u32 at = keyboard_work() + INPUTNAME_Work::name.off;
        for (u32 i = 0; i < (u32)input_name_data::MAX_LEN[0]; i++) t += (char)rd8(c, at + i);
        return t;
    }
    // Frames with no key until `done`, at most `limit`; whether it came.
    template <class F>
    bool frames_until(F done, int limit = 300) {
        for (int n = 0; n < limit && !done(); n++) game_frame(0);
        return done();
    }
    // A key pressed for two frames, then let go for ten (the save run's
    // press is one frame each, on its own frame).
    void press_key(u16 key) {
        game_frame(key);
        game_frame(key);
        for (int n = 0; n < 10; n++) game_frame(0);
    }
    // The save at the save point, through the pad: CROSS talks to the save
    // point in front of the player; its subject event sends the map main
    // task on to its save point state: the party restored, the jingle
    // played, the confirmation answered yes; the player's place kept; on
    // the save screen port 1, the first slot, yes to the question, the
    // message acknowledged; back to walking. Answers the kept words as the
    // save screen opened.
    std::vector<u32> save_at_the_save_point() {
        std::vector<u32> saved;
        const u32 pw = Map::global(R.FMAP_PlayerWork_hi);
        press_key(CROSS);
        if (!frames_until([&] { return MW::state.get(c, map_work()) == MAP_SAVE_POINT; })) {
            ADD_FAILURE() << "the talk did not reach the save point state: state " << MW::state.get(c, map_work())
                          << ", the player's heading " << FMAP_PlayerWork::rot.get(c, pw, 1) << ", the event subject "
                          << variable(0);
            return saved;
        }
        EXPECT_EQ((s16)MW::talk_id.get(c, map_work()), Map::SAVE_POINT) << "the talk's partner";
        log("save point: talked to at the player's heading " + std::to_string(FMAP_PlayerWork::rot.get(c, pw, 1)) +
            ", the talk's id " + std::to_string(MW::talk_id.get(c, map_work())));
        auto at_step = [&](u16 step) {
            return frames_until([&] {
                return MW::state.get(c, map_work()) == MAP_SAVE_POINT && MW::step.get(c, map_work()) == step;
            });
        };
        if (!at_step(3)) {
            ADD_FAILURE() << "no confirmation: state " << MW::state.get(c, map_work()) << ", step "
                          << MW::step.get(c, map_work()) << ", jingle " << call<s32>(c, 0, SNDDRV_GetStat, JINGLE_SOUND);
            return saved;
        }
        log("save point: the party restored, the jingle played, the confirmation open");
        frames_until([] { return false; }, 5);
        press_key(PAD_UP);
        press_key(CROSS);
        if (!at_step(5)) {
            ADD_FAILURE() << "no save screen: step " << MW::step.get(c, map_work());
            return saved;
        }
        saved = kept_words();
        if (!save_screens(0)) return saved;
        EXPECT_TRUE(frames_until([&] { return MW::state.get(c, map_work()) == 2; }))
            << "not back to walking, step " << MW::step.get(c, map_work());
        return saved;
    }
    static constexpr s16 MAP_SAVE_POINT = 5;
    // The card screens' steps take the run's frames.
    void frame(u16 buttons = 0) override { game_frame(buttons); }
    u32 map_task() { return rd32(c, Map::at(M.CMMF_MainTaskRec)); }
    u32 map_work() { return map_task() ? SYS_TaskRec::work.get(c, map_task()) : 0; }
};

TEST_F(GameRun, FromTheMapThroughABattleToASaveThatLoadsBackAfterARestart) {
    for (const StandIn& k : STAND_INS) RecordProperty(k.name, k.why);

    // 0. The title: the card checked, the three logos each cut short with
    // START, START on the title picture, DOWN to the menu's new-game line
    // and CROSS; the new game's data read and the hero's name entry open.
    ASSERT_TRUE(frames_until([&] { return title_step() == T_LOGO1; })) << "step " << title_step();
    picture("logo");
    for (u32 logo : {T_LOGO1, T_LOGO2, T_LOGO3}) {
        ASSERT_TRUE(frames_until([&] { return title_step() == logo; })) << "logo step " << logo;
        press_key(START_BUTTON);
    }
    ASSERT_TRUE(frames_until([&] { return title_step() == T_TITLE; })) << "step " << title_step();
    picture("title");
    press_key(START_BUTTON);
    ASSERT_TRUE(frames_until([&] { return title_step() == T_MENU; })) << "step " << title_step();
    EXPECT_EQ(title_cursor(), 0u) << "the menu on its first line, the load";
    press_key(PAD_DOWN);
    EXPECT_EQ(title_cursor(), 1u) << "the menu on the new-game line";
    press_key(CROSS);
    ASSERT_TRUE(frames_until([&] { return title_step() == T_NAME && keyboard_state() == KB_EDIT; }))
        << "step " << title_step() << ", keyboard " << keyboard_state();
    EXPECT_EQ(GlbMoney.get(c), NEW_GAME_MONEY) << "the new game's money";
    EXPECT_EQ(guest_text(GlbPilotRec::at(1), 14), BOOT_TITLE_PILOTS[1]);
    log("title: logos passed, new game chosen, name entry open after " + std::to_string(SYS_VsyncCnt.get(c)) +
        " vertical blanks");
    // On the name keyboard: RIGHT three times to D and CROSS; LEFT three
    // times to A and CROSS; LEFT round through the command column to N,
    // CROSS; START; CROSS on the question's "no" (the name kept); START;
    // UP to "yes" and CROSS.
    const std::string BLANKS(12, ' ');
    for (u16 key : {PAD_RIGHT, PAD_RIGHT, PAD_RIGHT, CROSS, PAD_LEFT, PAD_LEFT, PAD_LEFT, CROSS, PAD_LEFT,
                    PAD_LEFT, PAD_LEFT, CROSS})
        press_key(key);
    EXPECT_EQ(keyboard_name(), "DAN" + BLANKS.substr(3));
    picture("name_entry");
    press_key(START_BUTTON);
    EXPECT_EQ(keyboard_state(), KB_QUESTION);
    press_key(CROSS);
    EXPECT_EQ(keyboard_state(), KB_EDIT) << "no: back on the keyboard";
    EXPECT_EQ(keyboard_name(), "DAN" + BLANKS.substr(3)) << "the name kept";
    press_key(START_BUTTON);
    press_key(PAD_UP);
    press_key(CROSS);
    // The name stored, the opening (no movie on this disc) over, the title
    // ended: the core lets its image go and asks for the new game's mode.
    ASSERT_TRUE(frames_until([&] { return core_stat() == CORE_REQUEST; }, 600))
        << "the title did not end: step " << title_step() << ", core state " << (int)core_stat();
    EXPECT_EQ(guest_text(GlbPilotRec::at(0), 14), "DAN");
    EXPECT_EQ(GlbMapNo.get(c), MAP_NO);
    EXPECT_EQ(GAME_ModeNext.get(c), NEW_GAME_MODE);
    EXPECT_EQ(SYS_DllUseTop.get(c), 0u) << "the title image let go";
    log("title: ended, hero " + guest_text(GlbPilotRec::at(0), 14) + ", map " + std::to_string(GlbMapNo.get(c)) +
        ", next mode " + std::to_string(GAME_ModeNext.get(c)));
    // The story's data as the new game took them from the initial-data
    // file: the units' HP and charge derived from their extra part, the
    // second pilot's technique, the hero the party's one member at its
    // unit's HP and its pilot's TP, the area's enemy.
    for (u32 m = 0; m < 2; m++) {
        EXPECT_EQ(GlbVrekRec::maxHp.get(c, GlbVrekRec::at(m)), sides.party_hp) << "unit " << m;
        EXPECT_EQ(GlbVrekRec::charge.get(c, GlbVrekRec::at(m)), 5u) << "unit " << m;
    }
    EXPECT_EQ(GlbPilotRec::techs.get(c, GlbPilotRec::at(1), 0), Battle::TECH);
    EXPECT_EQ(GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(0)), sides.party_hp);
    EXPECT_EQ(GlbPartyMemberRec::tp.get(c, GlbPartyMemberRec::at(0)), 50);
    EXPECT_EQ(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(1)), 0xFF) << "the hero alone";
    EXPECT_EQ(GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(ENEMY)), 1u);
    EXPECT_EQ(GlbEnemyVrekRec::maxHp.get(c, GlbEnemyVrekRec::at(1)), (u32)sides.enemy_hp);
    after_title();
    ASSERT_FALSE(HasFatalFailure());
    // The core reads and links the field image and starts the map.
    ASSERT_TRUE(frames_until([&] { return core_stat() == CORE_MAP_POLL; }, 100)) << "the core did not start the map";
    ASSERT_EQ(SYS_DllRec::addr.get(c, SYS_DllUseTop.get(c)), field_base) << "the field image's place";
    ASSERT_TRUE(map_started);
    EXPECT_EQ(GAME_ModeNow.get(c), NEW_GAME_MODE);
    log("new game: field image read to " + hex(field_base) + ", map " + std::to_string(GlbMapNo.get(c)));
    after_map_start();
    ASSERT_FALSE(HasFatalFailure());

    // 1. The map's boot: its companion overlay requested, read and linked
    // by the overlay manager; the radar's pictures read into the block
    // memory and the sub-game menu's and the members' into the block cache,
    // each made a texture; the map's services started. Then the map's plain
    // entry event, the walk's entry, the faces' entry event the walk finds
    // pending, and the walk's entry steps again.
    int n = 0;
    std::string boot_steps;
    auto walking = [&] { return map_work() && MW::state.get(c, map_work()) == 2 && MW::step.get(c, map_work()) == 5; };
    auto entered = [&] { return walking() && (MW::flags.get(c, map_work()) & ENTRY_EVENT_MARKS) == 0; };
    for (u32 last = ~0u; n < 300 && !entered(); n++) {
        game_frame(0);
        if (!map_work()) break;
        const u32 now = (u32)MW::state.get(c, map_work()) << 16 | MW::step.get(c, map_work());
        if (now != last) boot_steps += std::to_string(now >> 16) + "." + std::to_string(now & 0xFFFF) + " ", last = now;
    }
    log("map boot: " + std::to_string(n) + " frames, states and steps " + boot_steps);
    ASSERT_NE(map_work(), 0u) << "the map main task ended; states and steps " << boot_steps;
    ASSERT_EQ(MW::state.get(c, map_work()), 2) << "not walking; states and steps " << boot_steps;
    ASSERT_EQ(MW::step.get(c, map_work()), 5) << "states and steps " << boot_steps;
    w = map_work();
    // Both entry events ran: the boot's marks for them are gone.
    EXPECT_EQ(MW::flags.get(c, w) & ENTRY_EVENT_MARKS, 0u) << "the entry events' marks";
    // The field task opened through its own opening on the map's area
    // file, and put the player at its entrance.
    const u32 fw = fmap_task_work(c, R), pw = Map::global(R.FMAP_PlayerWork_hi);
    EXPECT_EQ(FMAP_TaskWork::state.get(c, fw), FMAP_TaskWork::ST_RUN) << "the field task's opening";
    EXPECT_EQ(FMAP_TaskWork::areaFileNo.get(c, fw), AREA_FILE);
    const float at_entrance[3] = {5.0f, 0.0f, 10.0f};
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(FMAP_PlayerWork::pos.get(c, pw, k), at_entrance[k]) << "axis " << k;
    log("map boot: the field task opened on area file " + std::to_string(FMAP_TaskWork::areaFileNo.get(c, fw)) +
        ", the player at (" + std::to_string(FMAP_PlayerWork::pos.get(c, pw, 0)) + ", " +
        std::to_string(FMAP_PlayerWork::pos.get(c, pw, 2)) + ")");
    u32 companion = 0;
    for (u32 r = SYS_DllUseTop.get(c); r != 0; r = SYS_DllRec::next.get(c, r))
        if (SYS_DllRec::fileNo.get(c, r) == SUB_FILE) companion = r;
    ASSERT_NE(companion, 0u) << "the companion overlay was not requested";
    EXPECT_EQ(SYS_DllRec::stat.get(c, companion), DLL_LINK);
    const DllRange* sub_range = rt_dll_at(SYS_DllRec::addr.get(c, companion));
    ASSERT_NE(sub_range, nullptr) << "the companion overlay is not linked";
    EXPECT_EQ(sub_range->module, &sub_known.module());
    EXPECT_EQ(SYS_DllRec::addr.get(c, companion), round128(field_base + field_image::memory_end()) + SYS_DllBufHdr::SIZE)
        << "the companion's block follows the field module's";
    EXPECT_EQ(ld<s32>(c, Map::at(fmap_map_screen.ENCRADAR_DataReady)), 1) << "the radar's pictures";
    for (u32 i = 0; i < SUBGAME_PICTURES; i++)
        EXPECT_EQ(ld<s32>(c, Map::at(M.SUBGAMEN_TexIdTbl) + 4 * i), SUBGAME_TEXTURES + (s32)i) << "picture " << i;
    // The new game's one member's pictures (the second joins in the entry
    // event, after the boot).
    EXPECT_EQ(ld<s32>(c, Map::at(M.SUBGAMEN_MemberTexIdTbl)), MEMBER_TEXTURES);
    EXPECT_EQ(ld<s32>(c, Map::at(M.SUBGAMEN_MemberTexIdTbl) + 4 * 6), MEMBER_TEXTURES + 6);
    log("map boot: companion overlay linked at " + hex(SYS_DllRec::addr.get(c, companion)) +
        ", radar and sub-game menu pictures made");

    // The walk into the event area.
    for (; n < 600 && MW::state.get(c, w) == 2; n++) game_frame(0, 0xFF);
    log("walk: " + std::to_string(n) + " frames, x " + std::to_string(FMAP_PlayerWork::pos.get(c, pw, 0)) + ", z " +
        std::to_string(FMAP_PlayerWork::pos.get(c, pw, 2)) + ", map state " + std::to_string(MW::state.get(c, w)));
    EXPECT_GT(FMAP_PlayerWork::pos.get(c, pw, 0), 20.0f) << "the player walked into the event area";
    ASSERT_EQ(MW::state.get(c, w), 7) << "the event state";

    // 2. The script: its message shown in the map's message window, which
    // closes by itself once its page has been shown (the window's options
    // take no pad keys); the variable set, the battle asked for.
    s32 map_shown = -1;
    bool map_closed = false;
    for (n = 0; n < 600 && MW::state.get(c, w) == 7; n++) {
        const u32 wnd = Map::at(fmap_msf.windows);
        const bool open = MSF_MsgWnd::status.get(c, wnd) != 0;
        if (open) {
            EXPECT_FALSE(map_closed) << "the message window opened again";
            map_shown = MSF_MsgWnd::msgNo.get(c, wnd);
        } else if (map_shown >= 0) {
            map_closed = true;
        }
        game_frame(0);
    }
    log("event: message " + std::to_string(map_shown) + (map_closed ? " read" : " not closed") + ", variable " +
        std::to_string(variable(VAR_STORY)) + ", map state " + std::to_string(MW::state.get(c, w)) +
        ", exit reason " + std::to_string(MW::exit_reason.get(c, w)) + " after " + std::to_string(n) + " frames");
    EXPECT_EQ(map_shown, (s32)MAP_MESSAGE) << "the area event's message";
    EXPECT_TRUE(map_closed) << "the message window did not close";
    EXPECT_EQ(variable(VAR_STORY), 7);
    ASSERT_EQ(MW::state.get(c, w), 1) << "the exit state";
    EXPECT_EQ(MW::exit_reason.get(c, w), 7);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), 1u);
    EXPECT_EQ(GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, 0), ENEMY);

    // 3. The exit to its end: the next mode left for the core, the map main
    // task gone; the core's poll of the map's end check answers it ended,
    // and the core lets the field image go and asks for the next mode's.
    u16 exit_step = 0xFFFF;
    // The screen switch's grab quad: the prim the grab's stand-in leaves
    // in the switch's work, spread over the screen by the switch.
    bool grab_placed = false;
    for (n = 0; n < 600 && core_stat() == CORE_MAP_POLL; n++) {
        game_frame(0);
        if (u32 h = SWEF_SwitchHandle.get(c))
            if (u32 p = SWEFSwitchWork::grabPrim.get(c, ld<u32>(c, h + 4)))
                grab_placed |= ld<float>(c, p + 104) == -0.5f && ld<float>(c, p + 128) == 447.5f;
        if (core_stat() == CORE_MAP_POLL && map_task() && MW::step.get(c, map_work()) != exit_step) {
            exit_step = MW::step.get(c, map_work());
            log("exit: frame " + std::to_string(n) + ", step " + std::to_string(exit_step) + ", screen switch " +
                std::to_string(call<s32>(c, 0, addr_of::SWEF_SwEffectState)));
        }
    }
    log("exit: " + std::to_string(n) + " frames, next mode " + std::to_string(GAME_ModeNext.get(c)) +
        ", core state " + std::to_string(core_stat()));
    ASSERT_EQ(core_stat(), CORE_REQUEST) << "the map's exit did not end, step " << MW::step.get(c, map_work());
    EXPECT_TRUE(grab_placed) << "the screen switch's grab quad";
    EXPECT_EQ(map_task(), 0u);
    EXPECT_EQ(GAME_ModeNext.get(c), BATTLE_MODE);
    EXPECT_EQ(GAME_MainWork::dllNo.get(c, core), BOOT_BATTLE_FILE) << "the battle's overlay asked for next";
    EXPECT_EQ(SYS_DllUseTop.get(c), 0u) << "the field image let go";
    EXPECT_EQ(variable(VAR_STORY), 7);

    // The map's exit read the battle animations (its read-ahead's final
    // pass); the core reads and links the battle image and starts the
    // battle through its call word.
    EXPECT_EQ(LDBA_Loaded.get(c), 1) << "the battle animations were not read";
    for (n = 0; n < 100 && core_stat() != CORE_BATTLE_POLL; n++) game_frame(0);
    ASSERT_EQ(core_stat(), CORE_BATTLE_POLL) << "the core did not start the battle";
    ASSERT_NE(SYS_DllUseTop.get(c), 0u);
    EXPECT_EQ(SYS_DllRec::addr.get(c, SYS_DllUseTop.get(c)), battle_base) << "the battle image's place";
    EXPECT_EQ(GAME_ModeNow.get(c), BATTLE_MODE);
    u32 task = ld<u32>(c, f(Battle::F.sento_main_task));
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
        if (!battle_picture && ld<u32>(c, f(Battle::F.sento_main_task)) != 0 && menu_input_work(0))
            battle_picture = picture("battle");
        tasks(player());
        if (ld<u32>(c, f(Battle::F.sento_main_task)) == 0) continue;  // ended: the core's poll took the task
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
    EXPECT_EQ(GlbMoney.get(c), NEW_GAME_MONEY + 50);
    EXPECT_EQ(GlbPilotRec::exp.get(c, GlbPilotRec::at(0)), 30u);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), 255);
    EXPECT_EQ(ld<u32>(c, f(Battle::F.sento_main_task)), 0u);
    log("results: won, money " + std::to_string(GlbMoney.get(c)) + ", leader's experience " +
        std::to_string(GlbPilotRec::exp.get(c, GlbPilotRec::at(0))) + ", next mode " +
        std::to_string(GAME_ModeNext.get(c)));

    // 6. Back on the map: the core unloads the battle image, reads the
    // field image anew and starts the map again through its start call
    // word over the map's data; the variable is kept.
    EXPECT_EQ(GAME_ModeNext.get(c), NEW_GAME_MODE) << "the mode the battle returns to";
    EXPECT_EQ(GAME_MainWork::dllNo.get(c, core), BOOT_FIELD_FILE);
    overlay_pass();
    for (n = 0; n < 100 && core_stat() != CORE_MAP_POLL; n++) game_frame(0);
    ASSERT_EQ(core_stat(), CORE_MAP_POLL) << "the core did not start the map again";
    EXPECT_EQ(SYS_DllRec::addr.get(c, SYS_DllUseTop.get(c)), field_base);
    EXPECT_EQ(GAME_ModeNow.get(c), NEW_GAME_MODE);
    // (The map main task's work is read again each time: the task heap's
    // compaction moves it once the battle's tasks are gone.)
    // The map boots again (its companion overlay requested and read anew),
    // runs its two entry events and walks.
    for (n = 0; n < 300 && !entered(); n++) game_frame(0);
    ASSERT_NE(map_work(), 0u);
    EXPECT_EQ(MW::state.get(c, map_work()), 2) << "the map walks";
    EXPECT_EQ(MW::step.get(c, map_work()), 5);
    EXPECT_EQ(variable(VAR_STORY), 7) << "the variable kept through the battle";
    EXPECT_EQ(GlbMapNo.get(c), MAP_NO);
    log("map again: state " + std::to_string(MW::state.get(c, map_work())) + ", variable " +
        std::to_string(variable(VAR_STORY)));
    // The player walks back out of the event area (the stick left), to the
    // save point, and stands facing it: a map entered inside an event area,
    // as after the load, sets the area's event off again.
    for (n = 0; n < 300 && FMAP_PlayerWork::pos.get(c, pw, 0) > 15.0f; n++) game_frame(0, 0x00);
    for (int k = 0; k < 10; k++) game_frame(0);
    EXPECT_LT(FMAP_PlayerWork::pos.get(c, pw, 0), 20.0f) << "the player is still in the event area";
    EXPECT_EQ(MW::state.get(c, map_work()), 2) << "the map walks";
    log("walk back: " + std::to_string(n) + " frames, x " + std::to_string(FMAP_PlayerWork::pos.get(c, pw, 0)) +
        ", z " + std::to_string(FMAP_PlayerWork::pos.get(c, pw, 2)));
    // The map's scene set-up made the map's camera, which the card screens
    // draw with.
    EXPECT_EQ(FMAP_TaskWork::cameraSlot.get(c, fmap_task_work(c, R)), SCREEN_CAMERA);
    // The map's streamed cell and the player's model in (the player
    // standing), then its picture shows the floor.
    ASSERT_TRUE(frames_until([&] { return world_in(); })) << "the cell or the player's model not in";
    map_picture("map");

    // 7. The save at the save point, through the pad (no fake reached
    // from here on).
    // The save point restores the party through the town's inn stay: the
    // battle left the leader below its maximum HP.
    const u32 leader = GlbPartyMemberRec::at(0);
    EXPECT_LT(GlbPartyMemberRec::hp.get(c, leader), (s16)GlbVrekRec::maxHp.get(c, GlbVrekRec::at(0)));
    calls.clear();
    std::vector<u32> saved = save_at_the_save_point();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(std::filesystem::exists(card_dir + save_dir(0) + save_dir(0)));
    EXPECT_EQ(calls.size(), 0u) << "a fake was reached";
    for (u32 m = 0; m < 2; m++) {
        party_hp[m] = GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(m));
        EXPECT_EQ(party_hp[m], (s16)GlbVrekRec::maxHp.get(c, GlbVrekRec::at(m))) << "member " << m << " restored";
    }
    EXPECT_EQ(MW::state.get(c, map_work()), 2) << "the map walks again";
    EXPECT_LT(GlbMapPos.get(c, 0), 20.0f) << "the place the save point keeps";
    log("save: slot 0 written, " + std::to_string(saved.size()) + " words kept, the party's HP " +
        std::to_string(party_hp[0]) + " and " + std::to_string(party_hp[1]));

    // 8. The program ends and starts again on fresh memory, the card kept:
    // the core's task boots into the title again.
    const float saved_at[3] = {GlbMapPos.get(c, 0), GlbMapPos.get(c, 1), GlbMapPos.get(c, 2)};
    restart_program();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GlbMoney.get(c), 0);
    EXPECT_EQ(variable(VAR_STORY), 0);
    log("restart: memory cleared, money " + std::to_string(GlbMoney.get(c)) + ", the title read to " +
        hex(title_base));

    // 9. The load through the title's menu: the logos cut short, START on
    // the title picture, CROSS on the menu's first line; on the title's
    // load screen CROSS on the port, on the slot and on the loaded notice.
    for (u32 logo : {T_LOGO1, T_LOGO2, T_LOGO3}) {
        ASSERT_TRUE(frames_until([&] { return title_step() == logo; })) << "logo step " << logo;
        press_key(START_BUTTON);
    }
    ASSERT_TRUE(frames_until([&] { return title_step() == T_TITLE; })) << "step " << title_step();
    press_key(START_BUTTON);
    ASSERT_TRUE(frames_until([&] { return title_step() == T_MENU; })) << "step " << title_step();
    EXPECT_EQ(title_cursor(), 0u) << "the menu on its first line, the load";
    press_key(CROSS);
    ASSERT_TRUE(load_screens(0, T)) << "title step " << title_step();
    // The title ends; the core lets its image go and asks for the mode the
    // load resumes.
    ASSERT_TRUE(frames_until([&] { return core_stat() == CORE_REQUEST; }, 600))
        << "the title did not end: step " << title_step() << ", core state " << (int)core_stat();
    EXPECT_EQ(GAME_ModeNext.get(c), NEW_GAME_MODE) << "the load resumes the map's mode";
    EXPECT_EQ(GlbMapEntryNo.get(c), 0xFFFF) << "the map entered where the player stood";
    // The game data as it was at the save, field by field.
    expect_kept(saved);
    log("load: money " + std::to_string(GlbMoney.get(c)) + ", variable " + std::to_string(variable(VAR_STORY)) +
        ", map " + std::to_string(GlbMapNo.get(c)) + ", next mode " + std::to_string(GAME_ModeNext.get(c)));

    // The core reads the field image and starts the map the save was made
    // on; the map boots, runs its entry events and walks, the player where
    // the save found it.
    ASSERT_TRUE(frames_until([&] { return core_stat() == CORE_MAP_POLL; }, 100)) << "the core did not start the map";
    ASSERT_EQ(SYS_DllRec::addr.get(c, SYS_DllUseTop.get(c)), field_base);
    ASSERT_TRUE(map_started);
    after_map_start();
    for (n = 0; n < 300 && !entered(); n++) game_frame(0);
    ASSERT_NE(map_work(), 0u);
    EXPECT_EQ(MW::state.get(c, map_work()), 2) << "the map walks";
    EXPECT_EQ(GlbMapNo.get(c), MAP_NO);
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(FMAP_PlayerWork::pos.get(c, pw, k), saved_at[k]) << "axis " << k;
    log("map after the load: state " + std::to_string(MW::state.get(c, map_work())) + ", the player at (" +
        std::to_string(FMAP_PlayerWork::pos.get(c, pw, 0)) + ", " + std::to_string(FMAP_PlayerWork::pos.get(c, pw, 2)) +
        ") after " + std::to_string(n) + " frames");
    ASSERT_TRUE(frames_until([&] { return world_in(); })) << "the cell or the player's model not in after the load";
    map_picture("map_loaded");

    // 10. On the map, the party, the money and the variable as saved.
    EXPECT_EQ(GlbMoney.get(c), NEW_GAME_MONEY + 50);
    EXPECT_EQ(variable(VAR_STORY), 7);
    for (u32 m = 0; m < 2; m++) {
        EXPECT_EQ(GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(m)), party_hp[m]) << m;
        EXPECT_EQ(rd8(c, GlbPartyMemberRec::at(m)), m) << "member " << m << "'s character";
    }
    EXPECT_EQ(GlbBattleSlot.get(c, 0), 0);
    EXPECT_EQ(GlbBattleSlot.get(c, 1), 1);
}

}  // namespace
