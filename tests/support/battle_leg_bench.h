// The battle as the game runs it from the start the map gives it, as the
// battle leg's test and the frame benchmark drive it: the real main task on
// the landed task list, the battle windows, the unit data, the calculation
// and the enemy AI running their bodies on the flow bench's battle image
// (real_battle), their call words reaching one another, the game's own
// random draws, and the pad read through the pad layer and the game's pad
// read each frame. The main executable's call table is the program's
// default one.
//
// The battle: the party's members 0 and 1 on characters 0 and 1 in the
// front line, their Vreks holding weapon WEAPON, character 1's pilot
// knowing technique TECH; one enemy (number 7, Vrek and pilot record 1)
// holding the same weapon, whose AI weighs only the weapon class and aims
// at the player unit of lowest HP. `sides` (set before SetUp) gives the
// HP and whether the second unit uses the technique every turn.
//
// Not yet run as built on this bench, though their bodies exist: the
// stage, the presentation, the playback and the action sequences (the
// presentation's answers: the data loaded at once, each playback two
// polls), the map modules' message check and the results' picture loader,
// the fanfare's stream registration (the disc layer's streams need a
// disc), the disc read of the battle's event data (its contents are put
// where the read leaves them) and the window toolkit's 2-D prims and
// cameras (the toolkit bench's).
//
//     class TurnTest : public BattleLegBench {};
//     TEST_F(TurnTest, Starts) {
//         call(c, 0, f(F.SentoMain_Init));
//         for (int n = 0; n < 100; n++) pad_frame(player());
//     }
#pragma once
#include <initializer_list>
#include <utility>

#include "support/battle_flow_bench.h"

// The two sides of a battle: the enemy's HP, the party's, and whether the
// second unit uses the technique every turn (else only in the first, then
// attacks).
struct BattleLegSides {
    s32 enemy_hp = 120;
    s16 party_hp = 100;
    bool tech_every_turn = false;
};

class BattleLegBench : public FlowBench {
public:
    static constexpr u16 WEAPON = 412;  // an equipment piece
    static constexpr u16 TECH = 3;

protected:
    bool real_battle() const override { return true; }

    void SetUp() override;
    void TearDown() override;

    // One frame as the main loop runs it for the battle: the pad read, then
    // the task pass. `buttons` is in the game's pad word.
    void pad_frame(u16 buttons);
    // The main flow's state.
    u8 state();
    // The player: in the first turn's command menu of front-line slot 0
    // the attack (row 0), of slot 1 the technique (row 2), moving the
    // cursor down to it, in later turns the attack for both (the technique
    // every turn with sides.tech_every_turn); in the lists and the target
    // selection the first entry. A key is pressed for one frame and let go
    // the next. Gives the buttons of this frame.
    u16 player();
    // The work of the command menu of front-line slot `slot` (0..2) when it
    // is open and taking input, else 0.
    u32 menu_input_work(u32 slot);

    BattleLegSides sides;

    static constexpr u32 EVENTS = 16;

private:
    u16 held = 0;
};
