// The map leg of a game on the field-map module's synthetic image
// (support/game/fmap/field_image.h), as the map leg's test and the frame benchmark
// drive it: the image loaded and linked by the program's own overlay
// loader (FieldImageFixture) and entered through the main executable's field
// call word; the
// pad read through the pad layer each frame; the task list running the
// field task and the map main task the image's Boot registered, every
// function of the image its own registered body at the image's offsets;
// every call of the overlay into the main executable through the default
// call table. A program that carries the fixture carries the field image (it
// declares no image rows of its own). The stand-ins the set-up puts in
// place are named, each with why, in the leg's test
// (tests/game/fmap/map_states/map_event_leg_test.cpp).
//
// The map: an area on foot, a floor over x 0..40, z 0..20 at height 0 with
// an event area (AREA_EVENT) over x 20..30 on it, and one encounter area
// over all of it whose team TEAM is three enemies; the player at (5, 0,
// 10), the camera looking along -z at it (the stick pushed right walks
// towards +x), the map main task walking; a save point (SAVE_POINT) beside
// the floor's middle. The event area's script sets VAR_STORY to 7 and asks
// for a battle with team TEAM; talking to the save point takes the map to
// its save point state.
//
//     class WalkTest : public MapLegFixture {};
//     TEST_F(WalkTest, Walks) {
//         for (int f = 0; f < 30; f++) game_frame(0, 0xFF);  // the stick right
//     }
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/field/field_rows.h"
#include "support/game/fmap/field_image.h"
#include "support/game/fmap/field_image_fixture.h"

// The map leg's set-up steps and frame, on the machine of any fixture `Fixture`
// (a GameFixture): the field fixture's for the map leg, a fixture that carries
// more legs for a run that joins them. The field image is loaded at
// field_base (set before SetUp): a run whose game core reads the image
// into its overlay buffer sets it where the core puts it and clears
// load_field_at_setup.
template <class Fixture>
class MapLegSteps : public Fixture {
protected:
    using Fixture::c;
    using Fixture::fake;
    using Fixture::put;
    using Fixture::put_jal;

    u32 field_base = 0x00800000;
    bool load_field_at_setup = true;
    // The map main task left at its first state, the map's boot, which
    // reads the map's files and requests its companion overlay, instead of
    // walking; the game core's start state calls the image's boot through
    // the main executable's start call word itself (a run whose core
    // starts the map and carries the map's files), on the data the image
    // carries (its event script and tables, its stand-ins' call words):
    // the leg puts none of its own and calls neither the boot nor the end
    // check.
    bool core_starts_map = false;
    // The executable written holds the event variables' definitions (the
    // boot disc's of the field map and the battle): the leg starts the
    // event machine on them without putting them.
    bool executable_defines_variables = false;
    const MapStateLayout& M = fmap_map_state;
    const EventLayout& E = fmap_event;
    const FieldLayout& R = fmap_field;
    // The pad area the pad library hands the pad server (as the boot does).
    static constexpr u32 PAD_AREA = 0x4386C0;
    // Where the script of the area's event lies in the common event block.
    static constexpr u32 SCRIPT = field_image::SCRIPT;
    // The common event numbers by common event index (plain, faces,
    // subject, effect), the same row for every map kind; outside the image
    // (and clear of the block memory the battle fixture gives the game).
    static constexpr u32 EVENT_ROW = 0x1E82040;
    // The map's talk table rows (the save point's, and the end row), which
    // the image's talk tables point at: outside the image, as EVENT_ROW.
    static constexpr u32 TALK_ROWS = 0x1E82060;
    static constexpr u8 SUBJECT_EVENT = 5;
    // The event area's id and the team the script asks for.
    static constexpr s16 AREA_EVENT = 4000;
    static constexpr s16 TEAM = field_image::TEAM;
    static constexpr u32 VAR_STORY = field_image::VAR_STORY;
    // Command numbers of the handler table: the battle, and the message
    // with no speaker.
    static constexpr u32 CMD_BATTLE = field_image::CMD_BATTLE, CMD_MESSAGE = field_image::CMD_MESSAGE;
    // The save point that stands beside the walk (an NPC record of the
    // object file, id SAVE_POINT, no model): out of the way of the walk
    // (which bends round the fixed camera's eye: the stick moves the
    // player across the camera's view), within talking reach of a player
    // who has walked back to x 15 and faces -x. Talking to it runs the
    // subject event, whose save
    // point branch sends it on to the save point state (its talk entry
    // in the map's talk tables). The command number of the event's
    // request that continues into the talk tables.
    static constexpr s16 SAVE_POINT = field_image::SAVE_POINT;
    static constexpr float SAVE_POINT_X = 12.75f, SAVE_POINT_Z = 12.5f;
    static constexpr u32 CMD_TALK_ON = field_image::CMD_TALK_ON;
    // Set before the leg: a message the area's event shows first (its
    // number in the map's message files), and waits until it is read.
    s32 area_message = -1;
    // The next-mode code of the battle (the top-level task's tables give
    // each code its mode).
    static constexpr u32 BATTLE_MODE = field_image::BATTLE_MODE;
    // The stand-ins' places (see the leg's test): the exit state's call of
    // another module's routine, and the main executable's screen switch's
    // three calls into the overlay at its call words.
    static constexpr u32 EXIT_HOOK = 0x1E81F00, SWITCH_CALLS = 0x1E81F10;
    static constexpr const u32 (&SWITCH_CALL_WORDS)[3] = field_image::SWITCH_CALL_WORDS;

    // The guest address of a row of the field image, and of the global a
    // pair row carries.
    u32 at(const Off& row) const { return field_base + row.off; }
    u32 global(const Off& pair_row) const;

    // The machine as the boot leaves it for the map: the kernel, the IOP,
    // the pad (port 0 opened), the default call table, the task list.
    void map_machine();
    // The field image loaded and linked, the event variables, the image's
    // data, the map, the area's event: the map main task walking.
    void map_leg();

    // An event variable, read through the call table.
    s32 variable(u32 n);
    // One frame as the game's frame loop runs it: the pad read (the buttons
    // in the game's pad word, the left stick's x), then the tasks.
    void game_frame(u16 buttons, u8 stick_x = 0x80);

    u32 fw = 0, area = 0, w = 0;  // the field task's work, the area, the map main task's work
    // The encounter team TEAM's enemies.
    u16 team_enemies[5] = {300, 301, 302, 0xFFFF, 0xFFFF};

    // The map's area as the field task's opening reads it from the disc
    // (a run that runs the map's boot puts these files on its disc): the
    // area file, whose directory gives the camera's offset from the
    // player, the player's entrance, the object file and the one cell's
    // cell group; the object file (the file the directory names, counted
    // from the object files' first), whose entries are the collision
    // block, the encounter area and the NPC chunk of the save point; the
    // cell's object file, which the field streams in (the floor's world, a
    // crate, the player's record), and the player's model file
    // (map_leg_world in support/game/fmap/map_leg_steps.h).
    static constexpr u32 AREA_FILE = 16722, OBJECT_FILE_NO = 1, OBJECT_FILE = 17355 + OBJECT_FILE_NO;
    std::vector<std::pair<u32, std::string>> map_files() const;
    // The map's data and the map main task started on it through the
    // start call word: walking, over the map data laid out here with the
    // field task open (a part of map_leg; again for a map started anew,
    // unless the game core starts the map: core_starts_map).
    void map_data();
    // The map started again on a fresh copy of the image, as after a mode
    // that unloaded it: the image's data and the area's event put again,
    // the map's data laid out and the map main task walking; the event
    // variables kept.
    void map_anew();
    // The event variables' definitions put (unless the executable holds
    // them: executable_defines_variables) and the event machine started on
    // the game data's event words, cleared (as the boot starts it; a part
    // of map_leg).
    void event_variables();

private:
    // The object file's entries, each as its chunk holds it.
    std::string atari_entry() const;
    std::string encounter_entry() const;
    std::string save_point_entry() const;
    void laid_out_map();
    void image_data();
    void area_event();
};

class MapLegFixture : public MapLegSteps<FieldImageFixture> {
protected:
    using MapLegSteps<FieldImageFixture>::at;
    using MapLegSteps<FieldImageFixture>::global;
    void SetUp() override;
    void TearDown() override;
};
