// The synthetic image of the field-map module: its real size; the code
// rows its offsets table knows at their offsets and the others numbered
// past them (one offset per row name across the image's layouts: the map
// main state machine, the save and load code, the map event system, the
// message windows, the map and screen effects, the NPC code and the map
// screens; the field engine's rows are all known); its module data with
// the table and variable sizes the piece fixtures give them; the event
// message window's data and the text engine's (support/game/fmap/messages/event_window_image.h),
// which the map's boot opens the window over; the map's own data (what
// its boot and its scene read, below) and the save code's
// (support/game/common/save/save_image_data.h); the globals
// its relocated pairs carry, each pair written and linked (a lui several
// pairs share is relocated once); its call words; and the main
// executable's field call words entering its Boot and Query entries. A
// program that carries it:
//
//     static field_image::Rows field_rows MODULE_IMAGE_FIRST;
//     static module_image::KnownImage field_known{"fmap", &fmap_registry, &dll_fmap_base, field_image::build};
#pragma once
#include <string>
#include <vector>

#include "support/tools/module_image.h"

namespace field_image {

constexpr u32 SIZE = 0x161678;
// The main executable's call words of the field-map mode: its start (state
// 15) and its end check (state 22, left when it answers 0).
constexpr u32 START_WORD = 0x10084C, QUERY_WORD = 0x100860;

// The image's map data that the map's boot and the field task's set-up
// read (put by build): the companion overlay's file (the sub-game menu's
// image, the overlay file table's fifth overlay), which the boot requests;
// the map numbers' table, which puts map MAP_NO in the field map kind's
// second area, whose row names the map's message file MAP_MESSAGE_FILE
// (no files of the area's own, no NPC messages); the sub-game menu's
// pictures (the numbers 0 to SUBGAME_PICTURES - 1 of its picture file)
// and the texture slots they and the party members' pictures take; the
// two entry events the entry row names (common events ENTRY_EVENT and
// FACE_EVENT: the faces' a script that ends, at ENTRY_SCRIPTS + 0x10 n of
// the common event block, the plain one's below); the battle read-ahead's
// job table (every job of the game's table) and the battle menu's
// pictures it registers (menu_texture_slots; the party members' first
// pictures from slot MENU_MEMBER_TEXTURES on, their second from
// MENU_MEMBER_TEXTURES_2 + 6 on);
// the descriptors of the map's 3-D scene; the entry row; the map file
// table's row and the entries' names; the characters' model loader and the
// camera's up vector.
constexpr u32 COMPANION_FILE = 24;
constexpr u16 MAP_NO = 722;
constexpr u32 MAP_MESSAGE_FILE = 1400;
constexpr u32 SUBGAME_PICTURES = 43;
constexpr s32 SUBGAME_TEXTURES = 100, MEMBER_TEXTURES = 150;
constexpr u32 MENU_PICTURE_FILE = 674, MENU_PICTURES = 57;
constexpr s32 MENU_TEXTURES = 30, MENU_MEMBER_TEXTURES = 92, MENU_MEMBER_TEXTURES_2 = 137;
// The texture slots of the battle menu's pictures, by entry of their file:
// from MENU_TEXTURES on, past the card screens' backdrop (64-66), the
// battle-end picture (70) and the screen switch's grab (75), which the
// path registers while they are held.
std::vector<s32> menu_texture_slots();
constexpr u32 ENTRY_EVENT = 1, FACE_EVENT = 2, ENTRY_SCRIPTS = 0x300;
// The entry row: the common event numbers by common event index (plain,
// faces, subject, effect), the same row for every map kind (the common
// event number table's three words name it, in the table's own row): the
// entry events, and the numbers a map gives its subject and effect events'
// scripts (SUBJECT_EVENT and EFFECT_EVENT, which the image does not carry).
constexpr u32 SUBJECT_EVENT = 5, EFFECT_EVENT = 4;
// What the field task's opening reads of the image: the map file table's
// row of map MAP_NO, which names the map's area file AREA_FILE, and the
// names the area set-up knows the object file's entries by
// (field_entry_names).
constexpr u32 AREA_FILE = 16722;
// What the field's running frames read of the image: the NPC step's loader
// for the ids of characters (kind 0: the model file by id, from the model
// file table, whose first row, the on-foot player's, names
// PLAYER_MODEL_FILE; the other kinds' loaders name no file), and the field
// camera's up vector, (0, -1, 0) in the sense the look-at turn takes it
// (crossed with the view direction for the camera's right), so that the
// camera's up is the world's +y.
constexpr u32 PLAYER_MODEL_FILE = 17400;

// What the map's events and its exit read of the image: the subject
// event's script (at SCRIPT in the common event block), which every touch,
// examine and talk runs: for the save point (an NPC of id SAVE_POINT, its
// id the event's subject, variable 0) the subject made -1 and the request
// that goes on into the talk tables (command CMD_TALK_ON), whose row in
// table 4 (the save points') takes it to the save point state; for the
// event area the message AREA_MESSAGE of the map's message file, waited
// on until it is read (CMD_MESSAGE), the story variable VAR_STORY set to
// 7 and a battle asked for with team TEAM on the terrain under the player
// (CMD_BATTLE). The event command table names the map's three commands;
// the exit's final actions by exit reason ask for the battle mode
// (BATTLE_MODE) after a battle (reasons 0 and 7), for mode 1 after the
// others; the battle's screen switch is of kind 1 for every enemy kind;
// the previous map is none.
constexpr u32 SCRIPT = 0x200;
constexpr s16 SAVE_POINT = 2700, TEAM = 1;
constexpr u32 AREA_MESSAGE = 7, VAR_STORY = 40;
constexpr u32 CMD_BATTLE = 60, CMD_MESSAGE = 61, CMD_TALK_ON = 62;
// The plain entry event's script (at JOIN_SCRIPT in the common event
// block): the story's party command (CMD_PARTY_ADD), which joins character
// JOIN_CHARA as the party's second member (its pilot's flags left as they
// are) and waits while its faces load, once: the variable VAR_JOINED
// marks it done.
constexpr u32 JOIN_SCRIPT = 0x280, CMD_PARTY_ADD = 63, VAR_JOINED = 41;
constexpr s32 JOIN_CHARA = 1;
constexpr u32 BATTLE_MODE = 3;
// The subject event's script's bytes, with the message `message` shown
// first (none when negative): the image's with AREA_MESSAGE.
std::vector<u8> subject_event_script(s32 message);
// The image's stand-ins, each a function of the image at a row of its own
// (stand_ins()): the routine of another module the exit state calls
// through its call word, and the three functions of the overlay the main
// executable's screen switch calls through its call words 0x100BF0,
// 0x101A28 and 0x1020E8. A program whose path meets them registers their
// bodies (support/game/main/boot/field_standins.h); the image's call words lead to them.
// Beside them, the town module's load beside the map: a constructor and a
// destructor that a program's build of the image may list in its link
// records, and the one-entry overlay list they hand the overlay manager
// (the town image's file, TOWN_FILE).
struct StandInRows : DllLayout {
    Off exit_hook{"FSTAND_ExitHook"};
    Off switch_boot{"FSTAND_SwitchBoot"};
    Off switch_grab{"FSTAND_SwitchGrab"};
    Off switch_cover{"FSTAND_SwitchCover"};
    Off town_request{"FSTAND_TownRequest"};
    Off town_release{"FSTAND_TownRelease"};
    Off town_files{"FSTAND_TownFiles"};
};
// The town image's overlay file, after the companion's.
constexpr u32 TOWN_FILE = 25;
extern StandInRows stand_ins;
constexpr u32 SWITCH_CALL_WORDS[3] = {0x100BF0, 0x101A28, 0x1020E8};

// Numbers the unknown rows of the image's layouts once, past the last
// known row; stops the program with the reason when they do not fit.
struct Rows {
    Rows();
};
const module_image::ImageRows& rows();
// Where the numbered rows begin (past the farthest known row).
u32 rows_from();

// The image (after Rows).
module_image::ModuleImage build();
// Where the module's memory ends (after build): past its globals, the map
// data area last, which may run past the image's bytes as zeroed data, and
// never before the image's end. An overlay buffer block for the module
// takes this much.
u32 memory_end();

// The image offset of the global a relocated pair carries, by the global's
// name ("FMAP_taskRecPtr"), or of its row ("FMAP_taskRecPtr lui");
// OFF_UNKNOWN for a pair of the main executable's or no pair at all.
u32 global(const std::string& name);

}  // namespace field_image
