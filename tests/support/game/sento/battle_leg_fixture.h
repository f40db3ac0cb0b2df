// The battle as the game runs it from the start the map gives it, as the
// battle leg's test and the frame benchmark drive it, on the battle
// module's synthetic image (support/game/sento/sento_image.h): the image loaded and
// linked by the program's own overlay loader, the battle started through
// the main executable's start call word and its end read through the end
// check's call word; every function of the image its own registered body
// at the image's offsets, every call of the image into the main executable
// through the default call tables; the real main task on the landed task
// list, the game's own random draws, the 3-D engine started by the 3-D
// layer's own start on the boot disc's executable data (B3DFixture's
// real_engine), the block manager started as the boot starts it, and the pad
// read through the pad layer and the game's pad read each frame. A program
// that carries the fixture carries the battle image (it declares no image
// rows of its own). What the fixture puts in place (the message windows' key
// words, which the map's pad reading fills) is named, with why, in the
// leg's test (tests/game/sento/flow/battle_leg_test.cpp).
//
// The battle: the party's members 0 and 1 on characters 0 and 1 in the
// front line, their Vreks holding weapon WEAPON and the extra part
// EXTRA_PART, character 1's pilot knowing technique TECH; one
// enemy (number 7, Vrek and pilot record 1) of a one-piece body holding the
// same weapon, whose AI weighs only the weapon class and aims at the player
// unit of lowest HP (the image's pattern list 0). `sides` (set before
// SetUp) gives the HP, whether the second unit uses the technique every
// turn and the enemy's model type. The disc holds the files the image's
// presentation tables name (support/game/sento/sento_files.h). The opening event
// shows message EVENT_MESSAGE of the battle's message file in the event
// message window, which waits for the decide key.
//
//     class TurnTest : public BattleLegFixture {};
//     TEST_F(TurnTest, Starts) {
//         start();
//         for (int n = 0; n < 100; n++) pad_frame(player());
//     }
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/sento/flow/flow_layout.h"
#include "game/sento/flow/main_work.h"
#include "support/game/main/b3d/b3d_fixture.h"

// The two sides of a battle: the enemy's HP, the party's, whether the
// second unit uses the technique every turn (else only in the first, then
// attacks), and the enemy's one-piece model type (the image's class table
// makes 268 a fixed model, 269 a special model).
struct BattleLegSides {
    s32 enemy_hp = 120;
    s16 party_hp = 100;
    bool tech_every_turn = false;
    u16 enemy_type = FIXED_ENEMY_TYPE;
    static constexpr u16 FIXED_ENEMY_TYPE = 268, SPECIAL_ENEMY_TYPE = 269;
};

class BattleLegFixture : public B3DFixture {
public:
    static constexpr u16 WEAPON = 412;  // an equipment piece
    static constexpr u16 TECH = 3;      // the image's technique aimed at an opponent
    static constexpr u16 EXTRA_PART = 351;  // the first extra part item
    static constexpr u16 EXTRA_PART_REC = 1;  // its part record
    // The message the opening event shows, from the battle's message file.
    static constexpr u16 EVENT_MESSAGE = 120;
    static constexpr const char* EVENT_TEXT = "Enemy Vrek ahead!";
    static const SentoFlowLayout& F;
    // The image's bytes, as the mode switch reads them.
    static const std::string& image_bytes();

protected:
    // Where the image is loaded (set before SetUp): clear of the 3-D
    // fixture's work and configuration areas; a run whose game core reads the
    // image into its overlay buffer sets it where the core puts it.
    u32 battle_base = 0x00C00000;
    void SetUp() override;
    void TearDown() override;

    // The guest address of an image row.
    u32 f(const Off& row) const { return battle_base + row.off; }
    // The map starts the battle through the main executable's start call
    // word; the map's poll of the end check through its call word.
    void start();
    s32 end_check();
    // One frame as the main loop runs it for the battle: the pad read (and
    // the frame's pressed keys put in the message windows' key words), then
    // the task pass (after advancing the vsync count by the frame
    // interval). `buttons` is in the game's pad word.
    void pad_frame(u16 buttons);
    // Its parts that a run with a frame of its own calls: the vertical blank
    // (the buttons in the pad server's record, the vsync count advanced by
    // the frame interval), and, after the pad read, the frame's pressed
    // keys put in the message windows' key words.
    void pad_blank(u16 buttons);
    void put_key_words();
    // The message windows' key words the frame fills, of the module whose
    // message windows run now: the battle image's while it is linked at
    // battle_base, else none (a run that carries more images gives
    // theirs).
    struct MsfKeyWords {
        u32 a = 0, b = 0;
    };
    virtual MsfKeyWords msf_key_words();
    // The main flow's state.
    u8 state();
    // The player: in the first turn's command menu of front-line slot 0
    // the attack (row 0), of slot 1 the technique (row 2), moving the
    // cursor down to it, in later turns the attack for both (the technique
    // every turn with sides.tech_every_turn); in the lists and the target
    // selection the first entry; outside the command input (the opening's
    // message, the results) the decide key. A key is pressed for one frame
    // and let go the next. Gives the buttons of this frame.
    u16 player();
    // The work of the command menu of front-line slot `slot` (0..2) when it
    // is open and taking input, else 0.
    u32 menu_input_work(u32 slot);

    BattleLegSides sides;
    // Set before SetUp: whether the set-up loads the image (else the run
    // loads it with load_battle_image, as the map's exit asks for it), and
    // more files of the disc by number.
    bool load_image_at_setup = true;
    // The same for the 3-D engine's start (start_3d) and the battle
    // animations the map has read before a battle (battle_animations, which
    // needs the engine started).
    bool start_3d_at_setup = true;
    void start_3d();
    void battle_animations();
    std::vector<std::pair<u32, std::string>> disc_files;
    // The image, as the mode switch reads and links it.
    void load_battle_image();
    // The disc of the program's battle legs, with `more` (made once).
    static std::string disc(const std::vector<std::pair<u32, std::string>>& more);
    // The battle's files by number, as that disc holds them (a disc of the
    // whole game's path carries them too): its event data and message
    // file, the common pack and animations, the battle animations, the
    // files the image's presentation tables name.
    static std::vector<std::pair<u32, std::string>> battle_files();
    // The party's and the enemy's records as the battle reads them (see
    // the header), written by SetUp.
    void party_data();
    void enemy_data();
    // Their records as a new game's initial-data file carries them, for a
    // run that starts a new game before the battle: {guest address, bytes}
    // of the tables the file fills (the options' records of
    // support/game/main/boot/boot_disc.h), which party_data and enemy_data write too. A new
    // game derives each unit's maximum HP and charge from its parts: the
    // extra part EXTRA_PART (part record EXTRA_PART_REC) gives the party's
    // HP and a charge of 5. What the file cannot carry the game sets: a new
    // game's party is member 0 alone with the new game's money (200); the
    // second member joins through the map's party command, and the
    // battle's set-up comes from the map's encounter.
    static std::vector<std::pair<u32, std::string>> new_game_records(const BattleLegSides& sides);

private:
    u16 held = 0;
};
