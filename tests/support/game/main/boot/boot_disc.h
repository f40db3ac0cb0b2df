// A synthetic game disc for the boot's end-to-end tests: an executable with
// the game's data layout where the boot reads it (the IOP paths, the
// overlay file table, the mode tables, the fatal messages, the block
// memory's strategy tables, the disc layer's tables) and a game archive
// holding the files the boot loads, the synthetic overlay among them.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/tools/tools.h"

constexpr unsigned BOOT_EXE_BASE = 0x100000;   // where the executable's one segment loads
constexpr unsigned BOOT_ENTRY = 0x100008;      // the executable's entry (_start)
constexpr unsigned BOOT_OVL_FILE = 20;         // the overlay's file number
constexpr unsigned BOOT_TITLE_FILE = 21;       // the title image's, when the disc carries it
// The field map's and the battle's images, when the executable's mode
// tables name them (BootDiscOptions::field_and_battle).
constexpr unsigned BOOT_FIELD_FILE = 22, BOOT_BATTLE_FILE = 23;
constexpr unsigned BOOT_FIELD_MODE = 1, BOOT_BATTLE_MODE = 3;
// The field map's companion overlay, the sub-game menu's image: the
// overlay file table's fifth overlay.
constexpr unsigned BOOT_SUB_FILE = 24;
// The town module's image, which the field map's save point reaches
// through imports: the overlay file table's sixth overlay.
constexpr unsigned BOOT_TOWN_FILE = 25;
// The title's opening movie's entry in the movie archive.
constexpr unsigned BOOT_OPENING_MOVIE = 25753;
// The battle's background, which the executable's background table names
// for every stage (with the field map and the battle).
constexpr unsigned BOOT_BATTLE_BG_FILE = 700;
constexpr unsigned BOOT_TITLE_PICTURE_FILE = 25752, BOOT_TITLE_PICTURES = 10;  // the title's pictures
constexpr unsigned BOOT_CARD_PICTURE_FILE = 0x6489;  // the load and save screens' backdrop
// The initial-data file's pilots' names and starting inventory.
inline const std::vector<std::string> BOOT_TITLE_PILOTS = {"Hero", "Second"};
inline const std::vector<std::pair<uint16_t, int16_t>> BOOT_TITLE_INVENTORY = {{3, 2}, {7, 1}};
// The fonts' single-byte character cells, each printed as a solid white
// rectangle of this size.
constexpr unsigned BOOT_FONT_GLYPH_W = 12, BOOT_FONT_GLYPH_H = 20;
constexpr unsigned BOOT_BANK_HD_FILE = 30, BOOT_BANK_BD_FILE = 31;  // the system sound bank
constexpr unsigned BOOT_MODE0_CALL_START = 0x10080C, BOOT_MODE0_CALL_CHECK = 0x100820;
// With the field map and the battle (BootDiscOptions::field_and_battle):
// the one file the sound driver's file table names for every music and
// streamed sound, a quarter second of stereo silence, so that each music
// the game's path starts plays and ends.
constexpr unsigned BOOT_MUSIC_FILE = 1401;

// The event variables' definitions in the executable's data, up to the
// top-level task's mode tables (0x285720), which follow them: six bytes a
// variable (its attributes, then the word of the game data's event words
// it lives in, byte by byte). Scalars 0..105 (as many as the room holds)
// take a word each, 32 bits unsigned; arrays 92 and 102 (the event's
// sounds and their keep flags) two words each after the first 128. The
// table's bytes, which the executable of the field map and the battle
// (BootDiscOptions::field_and_battle) holds.
constexpr unsigned BOOT_EVENT_VARIABLE_DEFS = 0x2854A0;
std::string boot_event_variable_defs();

// The twelve IOP module paths of the executable, in load order.
extern const char* const BOOT_MODULE_PATHS[12];

struct BootDiscOptions {
    bool change_overlay_byte = false;  // one byte of the overlay image changed
    std::string movie;                 // a clip for the movie archive's entry 0, when not empty
    // The title's opening movie, when not empty: the movie archive's entry
    // BOOT_OPENING_MOVIE.
    std::string opening_movie;
    // The title image, when not empty: mode 0 is then the title, started as
    // the boot mode (state 11), and the mode a new game chooses (4) the
    // synthetic overlay.
    std::string title;
    // Modes 1 and 3 the field map's and the battle's overlays (files
    // BOOT_FIELD_FILE and BOOT_BATTLE_FILE), started in states 15 and 18;
    // the disc carries the field map's and the battle's images when given
    // (field and battle, below; an in-process test that reads them puts
    // them on its own disc). With the title, the new game's mode (4) is the field
    // map's too. The sound driver's file table then names
    // BOOT_MUSIC_FILE for every sound, and the disc's files carry it; the
    // executable holds the event variables' definitions and the event
    // machine's tables (the command handlers by the numbers of
    // support/game/main/core/evt_script.h, the driver's states), the screen switch's
    // tables and the battle's end effect's steps.
    bool field_and_battle = false;
    // The field map's image and its companion overlay's, when not empty:
    // on the disc as files BOOT_FIELD_FILE and BOOT_SUB_FILE, each with its
    // size in the overlay file table. The field module's block takes
    // field_room bytes (when more than the image's: its zeroed data past
    // the image's bytes).
    std::string field, sub;
    uint32_t field_room = 0;
    // The town's image, when not empty: on the disc as file BOOT_TOWN_FILE,
    // its size in the overlay file table.
    std::string town;
    // The battle's image, when not empty: on the disc as file
    // BOOT_BATTLE_FILE, its size in the overlay file table.
    std::string battle;
    // More of the game archive's files by number (a map's own files).
    std::vector<std::pair<uint32_t, std::string>> files;
    // More of the executable's data: {guest address, bytes} each (a
    // loader's tables for those files).
    std::vector<std::pair<uint32_t, std::string>> executable_data;
    // With the title: records the initial-data file carries in place of its
    // zeroed ones, for a new game that starts further on in the story. Each
    // is {guest address, bytes} within one of the eleven global tables the
    // file's sections fill, which the title's new game copies them into.
    std::vector<std::pair<uint32_t, std::string>> initial_records;
};

// The executable's loaded bytes, from BOOT_EXE_BASE on: what the disc's
// executable file loads (the start-up clears the memory past them). An
// in-process test writes them into its guest memory with
// boot_executable_write, to run the program's code on the data the boot
// disc's program runs on.
std::string boot_executable(const BootDiscOptions& opt = {});
void boot_executable_write(const std::string& bytes);
// The executable `bytes` written over `loaded`, an executable of other
// options that guest memory already holds (a fixture's): only the bytes in
// which the two differ are written, so that what the set-up has changed
// since in the executable's data (the running game's variables) is kept.
void boot_executable_write_over(const std::string& loaded, const std::string& bytes);

// The game archive's files the boot and the title read, by number: with
// the title, its image, its pictures, the name keyboard's, the card
// screens' backdrop and the initial-data file (BOOT_TITLE_PILOTS' names,
// BOOT_TITLE_INVENTORY and the option's records); with the field map and the
// battle, the music file BOOT_MUSIC_FILE; the field map's and its
// companion's images and the further files, when given; always the two
// fonts and the system sound bank. An in-process test puts them on its own
// disc.
std::vector<std::pair<uint32_t, std::string>> boot_disc_files(const BootDiscOptions& opt);

// A 16x16 32-bit image stream of pattern `shade`, the form of every picture
// the engine makes a texture of; a merged picture file of `count` of them,
// each of a pattern of its own from `shade` on, their offsets at +12.
std::string boot_picture(uint32_t shade);
std::string boot_merged_pictures(uint32_t count, uint32_t shade);

// Writes the disc image to `dir`/boot.iso (by write_iso, no outside tool);
// false with the reason in `log` when it cannot.
bool make_boot_disc(const TempDir& dir, const BootDiscOptions& opt, std::string* iso, std::string* log);
