// The camera data registry: the choice of each step's camera, the enemies'
// camera look-ups and the loading task against the disc.
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/stage/stage_fixture.h"

namespace {
using E = SecRgstEntry;
using R = StageCameraDataRows;

// A draw whose chance value ((v >> 8) x 10) >> 24 is k.
constexpr u32 chance(u32 k) { return (k * 1677722u) << 8; }
// The draw's top two bits choose one of four: r4(2) is 0x80000000 and gives 2. r2 does the same
// with the top bit alone, so the argument must stay below 4 here and below 2 there, or the shift
// drops it.
constexpr u32 r4(u32 k) { return k << 30; }
constexpr u32 r2(u32 k) { return k << 31; }

// The base of both suites. Each definition gets a file number of its own, so a wrong pairing of
// definition and file shows up, and each test starts from a cleared registry. Handler tables are
// filled by the tests themselves, one word for each kind, unit or class they use.
class CameraDataTest : public StageFixture {
protected:
    static constexpr u32 FILE_BASE = 1000;  // definition d's animation is file 1000 + d
    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        // Definition 83 gets file 1083 and so on, which lets def_of work out the expected file
        // from the definition alone.
        for (u32 d = 0; d < 400; d++)
            SecCameraDef::file.set(c, at(S.SecCameraDef) + SecCameraDef::SIZE * d, (s16)(FILE_BASE + d));
        run(S.SEC_ClearRgstCamera);
    }
    u32 work() const { return at(S.SecWork); }
    u32 entry(u32 i) const { return SecWork::entry(work(), i); }
    // The table holds one code address for each kind. A test writes the word before it registers
    // that kind.
    void kind_handler(u32 kind, const Off& handler) { wr32(c, at(S.SecRgstKindTable) + 4 * kind, fn(handler)); }
    // The special-enemy test and the enemy camera, faked.
    void special(bool on) {
        // The answer is the same whatever mode and unit are asked, so a case sets it once for both
        // sides. The suite's last tests call the real routine instead.
        fake(fn(S.SEC_CheckSpecialEnemy), [on](EeCtx* c) { ret(c, on ? 1 : 0); }, "SEC_CheckSpecialEnemy");
    }
    void enemy_camera(s32 d) {
        fake(fn(S.SEC_GetEnemyCameraDef), [d](EeCtx* c) { ret(c, d); }, "SEC_GetEnemyCameraDef");
    }
    void rgst(u32 kind, u32 actor, u32 target, u32 command, s32 gate) {
        run(S.SEC_RgstCameraData, {kind, actor, target, command, (u32)gate});
    }
    // The camera of the entry just taken (-1 none), its file checked.
    s32 def_of(u32 i) {
        // Definition and file must be -1 together. An entry with the fixed file 862 would fail
        // this check, so the tests read such entries field by field.
        s32 d = E::def.get(c, entry(i));
        EXPECT_EQ(E::file.get(c, entry(i)), d == -1 ? -1 : (s32)(FILE_BASE + (u32)d)) << "entry " << i;
        return d;
    }
    // An enemy in slot e (unit 6 + e) whose unit record has class key `key`.
    void enemy_with_key(u32 e, u16 key, u16 kind_word = 0) {
        // The record numbers follow the slot: slot 1 gets kind record 21, unit record 31 and pilot
        // record 41. Tests that fill in more of an enemy's data rely on these numbers.
        enemy(e, (u16)(20 + e), 1000, (u16)(30 + e), (u16)(40 + e));
        GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(30 + e), 0, key);
        GlbEnemyKindRec::kind.set(c, GlbEnemyKindRec::at(20 + e), kind_word);
    }
};

TEST_F(CameraDataTest, ClearFreesEveryEntryAndTheIndexFindsTheFirstMatch) {
    for (u32 i = 0; i < 20; i++) {
        EXPECT_EQ(E::file.get(c, entry(i)), -1);
        EXPECT_EQ(E::kind.get(c, entry(i)), -1);
        EXPECT_EQ(E::loaded.get(c, entry(i)), 0xFF);
    }
    E::kind.set(c, entry(0), 5);
    E::kind.set(c, entry(3), 7);
    E::kind.set(c, entry(4), 7);
    // Entries 3 and 4 both hold kind 7, and the lower index is the answer.
    EXPECT_EQ(run(S.SEC_GetRgstCameraIdx, {7}), 3);
    // The kind is compared as a signed byte, so this asks for -1, the mark of a free entry. Entry
    // 0 is taken, which makes entry 1 the first free one.
    EXPECT_EQ(run(S.SEC_GetRgstCameraIdx, {0xFFFFFFFF}), 1);
    // A kind that is not registered stops the game; no index is returned for it.
    EXPECT_THROW(run(S.SEC_GetRgstCameraIdx, {9}), GameStop);
}

TEST_F(CameraDataTest, TheDefaultViewPassesItsGate) {
    kind_handler(4, S.SecRgstKindDefault);
    // Gate 0 gives no camera and draws nothing. Gate 2 first draws a chance, where 6 fails and 7
    // passes; gates 1 and 3 pass without that draw. The view itself is 81 plus a draw of four for
    // a player actor and 111 plus it for an enemy, so r4(2) gives 83 or 113. An enemy camera
    // replaces the result, but the draw is still spent.
    struct Case {
        s32 gate;
        bool special;
        u32 actor;
        s32 enemy_def;
        std::vector<u32> draws;
        s32 def;
    } cases[] = {
        {0, false, 1, -1, {}, -1},
        {1, false, 1, -1, {r4(2)}, 83},
        {2, false, 1, -1, {chance(6)}, -1},
        {2, false, 1, -1, {chance(7), r4(3)}, 84},
        {3, false, 7, -1, {r4(1)}, 112},
        {3, false, 7, 200, {r4(1)}, 200},
        {0, true, 1, -1, {r4(0)}, 81},  // a special battle ignores the gate
        {0, true, 7, -1, {r4(2)}, 113},
        {0, true, 2, 250, {r4(2)}, 250},  // and asks for the enemy camera on either side
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "gate " << k.gate << " special " << k.special << " actor " << k.actor);
        special(k.special);
        enemy_camera(k.enemy_def);
        // This empties the script and the next line loads the case's own draws, in the order in
        // which the handler takes them.
        script_draws({});
        scripted.assign(k.draws.begin(), k.draws.end());
        run(S.SEC_ClearRgstCamera);
        rgst(4, k.actor, 8, 0, k.gate);
        // A draw left over would mean that the handler took fewer than the case lists, for example
        // by stopping at the gate too early.
        EXPECT_TRUE(scripted.empty());
        EXPECT_EQ(def_of(0), k.def);
        EXPECT_EQ(E::kind.get(c, entry(0)), 4);  // kept, with or without a camera
        // A taken entry is left with no read request (-1) and not loaded (0). The clear leaves
        // 0xFF in the loaded mark instead, which the loading task counts as in.
        EXPECT_EQ(E::request.get(c, entry(0)), -1);
        EXPECT_EQ(E::loaded.get(c, entry(0)), 0);
    }
}

TEST_F(CameraDataTest, TheGateOneEntriesPassAtGateZero) {
    kind_handler(2, S.SecRgstKindDefaultGate1);
    kind_handler(3, S.SecRgstKindPositionGate1);
    // Unit 0 is class 0 as an actor, unit 8 is class 1 as a target, and actor class 0 uses the
    // block that starts at definition 15.
    put_words(at(S.SecRgstGatedActorPos), {fn(S.SecRgstActorClass0)});
    put_words(at(S.SecRgstGatedTargetPos) + 4 * 8, {fn(S.SecRgstTargetClass1)});
    put_words(at(S.SecRgstGatedClassTable), {fn(S.SecRgstBlock15)});
    special(false);
    // There is no chance draw in the script: both handlers pass with gate 0 and go straight to
    // their view draws, one of four and then one of two.
    script_draws({r4(1), r2(1)});
    rgst(2, 0, 8, 0, 0);
    rgst(3, 0, 8, 0, 0);
    EXPECT_EQ(def_of(0), 82);
    // Block 15, plus target class 1, plus 5 because the draw of two gave 1.
    EXPECT_EQ(def_of(1), 15 + 1 + 5);
}

TEST_F(CameraDataTest, ThePositionViewTakesTheBlockOfTheActorsClass) {
    kind_handler(6, S.SecRgstKindPosition);
    // The gated path: unit 2 is class 2 (block 35), unit 7 class 7 (block 57),
    // unit 9 class 6 (no block); target 8 class 8, target 1 class 1.
    u32 gated_actor = at(S.SecRgstGatedActorPos), gated_target = at(S.SecRgstGatedTargetPos);
    // Three look-ups make a definition: the actor's unit gives a class, the class gives the start
    // of a block, and the target's unit gives a class that is added as an offset. Both position
    // tables are indexed by unit with four-byte words.
    wr32(c, gated_actor + 4 * 2, fn(S.SecRgstActorClass2));
    wr32(c, gated_actor + 4 * 7, fn(S.SecRgstActorClass7));
    wr32(c, gated_actor + 4 * 9, fn(S.SecRgstActorClass6));
    wr32(c, gated_target + 4 * 8, fn(S.SecRgstTargetClass8));
    wr32(c, gated_target + 4 * 1, fn(S.SecRgstTargetClass1));
    u32 gated = at(S.SecRgstGatedClassTable);
    wr32(c, gated + 4 * 2, fn(S.SecRgstBlock35));
    wr32(c, gated + 4 * 7, fn(S.SecRgstBlock57));
    wr32(c, gated + 4 * 6, fn(S.SecRgstNoBlock));
    // The special path has tables of its own: unit 2 is class 0 there (block 75).
    wr32(c, at(S.SecRgstSpecialActorPos) + 4 * 2, fn(S.SecRgstActorClass0));
    wr32(c, at(S.SecRgstSpecialTargetPos) + 4 * 8, fn(S.SecRgstTargetClass10));
    wr32(c, at(S.SecRgstSpecialClassTable), fn(S.SecRgstBlock75));
    // On the gated path the chance is drawn first and the draw of two second; a failed chance ends
    // it before the second. A draw of 1 adds 5 in block 35 and 3 in blocks 57 and 75, so unit 2 on
    // target 8 gives 35 + 8 + 5 = 48. An actor without a block still spends both draws, and so
    // does one whose enemy camera wins. The special path skips the chance although the gate is 2.
    struct Case {
        bool special;
        u32 actor, target;
        s32 enemy_def;
        std::vector<u32> draws;
        s32 def;
    } cases[] = {
        {false, 2, 8, -1, {chance(9), r2(1)}, 35 + 8 + 5},
        {false, 2, 1, -1, {chance(9), r2(0)}, 35 + 1},
        {false, 7, 1, -1, {chance(9), r2(1)}, 57 + 1 + 3},
        {false, 7, 1, 300, {chance(9), r2(1)}, 300},
        {false, 9, 1, -1, {chance(9), r2(1)}, -1},
        {false, 2, 8, -1, {chance(2)}, -1},
        {false, 11, 1, -1, {chance(9), r2(1)}, -1},  // a unit past the tables has no class
        {true, 2, 8, -1, {r2(1)}, 75 + 10 + 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "special " << k.special << " actor " << k.actor << " target " << k.target);
        special(k.special);
        enemy_camera(k.enemy_def);
        script_draws({});
        scripted.assign(k.draws.begin(), k.draws.end());
        run(S.SEC_ClearRgstCamera);
        rgst(6, k.actor, k.target, 0, 2);
        EXPECT_TRUE(scripted.empty());
        EXPECT_EQ(def_of(0), k.def);
    }
}

TEST_F(CameraDataTest, TheCommandViewTakesTheCommandsRowOnEachSide) {
    kind_handler(9, S.SecRgstKindCommand);
    // Command 40 uses row 2 and command 41 has none (0xFF). Rows are 8 bytes long, so row 2 starts
    // at byte 16, with the player side's definition first and the enemy side's in the next
    // halfword.
    wr8(c, at(S.SecIdCameraIdx) + 40, 2);
    wr8(c, at(S.SecIdCameraIdx) + 41, 0xFF);
    wr16(c, at(S.SecIdCameraRow) + 16, 120);
    wr16(c, at(S.SecIdCameraRow) + 18, 130);
    // A player actor takes the row's value and ignores the enemy camera 77. An enemy actor prefers
    // its enemy camera and falls back to the row's 130, or to -1 if the command has no row.
    struct Case {
        u32 actor, command;
        s32 enemy_def, def;
    } cases[] = {{1, 40, 77, 120}, {1, 41, 77, -1}, {8, 40, -1, 130}, {8, 40, 77, 77}, {8, 41, -1, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "actor " << k.actor << " command " << k.command);
        enemy_camera(k.enemy_def);
        calls.clear();
        run(S.SEC_ClearRgstCamera);
        rgst(9, k.actor, 3, k.command, 0);
        EXPECT_EQ(def_of(0), k.def);
        // The look-up is made once for an enemy actor, even for command 41, and not at all for a
        // player actor.
        EXPECT_EQ(calls_to(fn(S.SEC_GetEnemyCameraDef)).size(), k.actor >= 6 ? 1u : 0u);
    }
}

TEST_F(CameraDataTest, FixedPairsAndTheFixedFallback) {
    kind_handler(10, S.SecRgstKindPair);
    kind_handler(11, S.SecRgstKindEnemyOrFixed);
    // The draw picks one of two fixed definitions: 21 or 26 for the player actor, where the draws
    // are 0 and 1, and 54 for the enemy actor's draw of 1.
    script_draws({r2(0), r2(1), r2(1)});
    rgst(10, 1, 8, 0, 0);
    // Registering the same kind again takes the next free entry and does not overwrite the first.
    rgst(10, 1, 8, 0, 0);
    rgst(10, 7, 1, 0, 0);
    EXPECT_EQ(def_of(0), 21);
    EXPECT_EQ(def_of(1), 26);
    EXPECT_EQ(def_of(2), 54);

    enemy_camera(140);
    calls.clear();
    rgst(11, 7, 1, 0, 0);  // a player-side target: no enemy camera asked
    EXPECT_TRUE(calls_to(fn(S.SEC_GetEnemyCameraDef)).empty());
    EXPECT_EQ(E::def.get(c, entry(3)), 151);
    EXPECT_EQ(E::file.get(c, entry(3)), 862);  // the fixed file, not the definition's
    // The target decides here, not the actor: unit 7 is on the enemy side, so its enemy camera is
    // asked for and used. With -1 as the answer below, the fixed pair 151 and 862 comes back.
    rgst(11, 1, 7, 0, 0);
    EXPECT_EQ(def_of(4), 140);
    enemy_camera(-1);
    rgst(11, 1, 7, 0, 0);
    EXPECT_EQ(E::def.get(c, entry(5)), 151);
}

TEST_F(CameraDataTest, ReleasedKindsFreeTheirEntryAndAFullRegistryStops) {
    kind_handler(12, S.SecRgstKindRelease);
    // Kind 12 has the releasing handler, while 37 and 200 get no handler from this test and must
    // end the same way. Each round looks at entry 0 again, since the round before gave it back.
    for (u32 kind : {12u, 37u, 200u}) {
        rgst(kind, 1, 8, 0, 1);
        EXPECT_EQ(E::kind.get(c, entry(0)), -1) << kind;
        EXPECT_EQ(E::file.get(c, entry(0)), -1) << kind;
        EXPECT_EQ(E::spare.get(c, entry(0)), 0xFF) << kind;
    }
    kind_handler(13, S.SecRgstKindPair);
    script_draws({});
    // One draw for each of the 20 entries, as the pair handler draws once per registration.
    for (u32 i = 0; i < 20; i++) scripted.push_back(0);
    for (u32 i = 0; i < 20; i++) rgst(13, 1, 8, 0, 0);
    EXPECT_EQ(E::kind.get(c, entry(19)), 13);
    // With all 20 entries taken there is no free one to find, and the next registration stops the
    // game.
    EXPECT_THROW(rgst(13, 1, 8, 0, 0), GameStop);
}

TEST_F(CameraDataTest, AKindTableWordThatIsNoHandlerIsJumpedTo) {
    // The fake sits at an address that is none of the handlers, so reaching it shows that the
    // table word is used as a jump target and is not matched against a known list.
    u32 elsewhere = 0x00013000;
    bool reached = false;
    fake(elsewhere, [&reached](EeCtx*) { reached = true; }, "elsewhere");
    wr32(c, at(S.SecRgstKindTable) + 4 * 5, elsewhere);
    rgst(5, 1, 8, 0, 1);
    EXPECT_TRUE(reached);
}

TEST_F(CameraDataTest, EnemyCameraDefinitionsFromTheClassRow) {
    // Enemy slot 1 (unit 7): class key 300 -> class 4; its pilot's list.
    enemy_with_key(1, 300);
    // The class table starts at key 293, so key 300 is its word 7.
    wr32(c, at(S.SecEnemyClassTable) + 4 * (300 - 293), fn(S.SecEnemyClass4));
    u32 row = at(S.SecEnemyCameraRow) + SecEnemyCameraRow::SIZE * 4;
    // Slot s holds 500 + s, so a result names the slot it was read from: 508 is slot 8.
    for (u32 s = 0; s < 18; s++) wr16(c, SecEnemyCameraRow::slot(row, s), (u16)(500 + s));
    wr16(c, SecEnemyCameraRow::slot(row, 14), 0xFFFF);
    // This is the first slot of the following class's row. A read of slot 18 would return 999,
    // where -1 is expected.
    wr16(c, row + SecEnemyCameraRow::SIZE, 999);  // past the row: never read
    u32 table = at(S.SecEnemyDefKindTable);
    wr32(c, table + 4 * 0, fn(S.SecEnemyDefSlot8));
    wr32(c, table + 4 * 1, fn(S.SecEnemyDefSlot14));
    wr32(c, table + 4 * 2, fn(S.SecEnemyDefWeapon));
    wr32(c, table + 4 * 3, fn(S.SecEnemyDefList));
    wr32(c, table + 4 * 4, fn(S.SecEnemyDefNone));
    wr32(c, table + 4 * 5, fn(S.SecEnemyDefSlot17));
    u32 ids = GlbEnemyPilotRec::at(41);
    // Ids 60 to 69 fill the first ten places. With place 1 emptied and 90 put in place 12, nine
    // ids are counted before 90.
    for (u32 j = 0; j < 14; j++) GlbEnemyPilotRec::charges.set(c, ids, j, (u16)(j < 10 ? 60 + j : 0xFFFF));
    GlbEnemyPilotRec::charges.set(c, ids, 1, 0xFFFF);  // an empty id is not counted
    GlbEnemyPilotRec::charges.set(c, ids, 12, 90);
    // Item 7 is given weapon ordinal 2 and any other item 15, so that both a slot inside the row
    // and one past its end are asked for.
    fake(fn(S.SEC_GetEnemyWeaponOrder), [](EeCtx* c) { ret(c, arg<s16>(c, 1) == 7 ? 2 : 15); },
         "SEC_GetEnemyWeaponOrder");
    // Weapon slots start at 3, so ordinal 2 reads slot 5. Listed ids start at slot 9: 63 has 60
    // and 62 before it, which makes ordinal 2 and slot 11. Units 6, 3 and 11 hold no enemy here,
    // and kinds 23 and 0xFFFF have no handler; all of them give -1.
    struct Case {
        u32 kind, unit, id;
        s32 def;
    } cases[] = {
        {0, 7, 0, 508},   {1, 7, 0, -1},   {5, 7, 0, 517}, {4, 7, 0, -1},
        {2, 7, 7, 505},   {2, 7, 8, -1},   // weapon ordinal 15: slot 18, past the row
        {3, 7, 60, 509},  {3, 7, 63, 511},  // ids 60, (none), 62 before 63
        {3, 7, 90, -1},   // ordinal 9: slot 18, past the row
        {3, 7, 77, -1},   // not listed
        {0, 6, 0, -1},    {0, 3, 0, -1},   {0, 11, 0, -1}, {23, 7, 0, -1}, {0xFFFF, 7, 0, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(run(S.SEC_GetEnemyCameraDef, {k.kind, k.unit, k.id}), k.def)
            << "kind " << k.kind << " unit " << k.unit << " id " << k.id;
}

TEST_F(CameraDataTest, EnemyCameraClassByKey) {
    // The table covers keys 293 to 350, words 0 to 57. Keys 292 and 351 lie just outside it and
    // must give -1 without a table read deciding the answer.
    u32 table = at(S.SecEnemyClassTable);
    wr32(c, table, fn(S.SecEnemyClass0));
    wr32(c, table + 4 * 57, fn(S.SecEnemyClass16));
    wr32(c, table + 4 * 10, fn(S.SecEnemyClassNone));
    struct Case {
        u16 key;
        s32 cls;
    } cases[] = {{293, 0}, {350, 16}, {303, -1}, {292, -1}, {351, -1}};
    for (const Case& k : cases) {
        // The routine takes the number of a unit record, here 12, so no enemy slot has to be
        // filled.
        GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(12), 0, k.key);
        EXPECT_EQ(run(S.SEC_GetEnemyCameraClass, {12}), k.cls) << k.key;
    }
}

TEST_F(CameraDataTest, WeaponOrdinalsCountTheShootingPairsBeforeTheItem) {
    u32 vrek = GlbEnemyVrekRec::at(5);
    // Writes pair k of the unit's equipment: the pair kind and the item held there.
    auto pair = [&](u32 k, u16 kind, u16 item) {
        u32 p = GlbEquipEntry::at(vrek + GlbEnemyVrekRec::equip, k);
        GlbEquipEntry::pos.set(c, p, kind);
        GlbEquipEntry::item.set(c, p, item);
    };
    // An item's kind is found in two steps: the item record names an equipment record, and that
    // one holds the category. It matters for pairs of kind 0; items 10 and 13 count by their pair
    // kind and get no category here.
    auto item_kind = [&](u16 item, u16 equip, u8 kind) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), equip);
        GlbEquipRec::category.set(c, GlbEquipRec::at(equip), kind);
    };
    item_kind(11, 100, 31);
    item_kind(12, 101, 5);
    item_kind(14, 102, 34);
    item_kind(15, 103, 35);
    pair(0, 1, 10);
    pair(1, 0, 11);      // kind 31: counted
    pair(2, 0, 12);      // kind 5: not counted
    pair(3, 5, 13);      // pair kind 5: counted
    pair(4, 0, 0xFFFF);  // empty: not counted
    pair(5, 0, 14);
    // The ordinal is the number of counted pairs before the item. Item 13 has 10 and 11 counted
    // before it but not 12, so it gets 2, the same as 12 itself; item 14 also has 13 before it and
    // gets 3.
    struct Case {
        u32 item;
        s32 order;
    } cases[] = {{10, 0}, {11, 1}, {12, 2}, {13, 2}, {14, 3}};
    for (const Case& k : cases) EXPECT_EQ(run(S.SEC_GetEnemyWeaponOrder, {5, k.item}), k.order) << k.item;
    // Item 15 has a category but is in none of the pairs, and an item that is not found stops the
    // game.
    EXPECT_THROW(run(S.SEC_GetEnemyWeaponOrder, {5, 15}), GameStop);
}

TEST_F(CameraDataTest, SpecialEnemies) {
    enemy_with_key(0, 297);
    enemy_with_key(2, 350);
    enemy_with_key(3, 296);  // below the marked keys
    // The mark tables start at key 297, so key 350 is word 53 and key 296 has no word. There is
    // one table for each of the modes 0 and 1.
    put_words(at(S.SecSpecialMarks0), {fn(S.SecSpecialMarked0)});
    wr32(c, at(S.SecSpecialMarks0) + 4 * 53, fn(S.SecSpecialUnmarked0));
    put_words(at(S.SecSpecialMarks1), {fn(S.SecSpecialNext1)});
    wr32(c, at(S.SecSpecialMarks1) + 4 * 53, fn(S.SecSpecialMarked1));
    // Mode 0 judges the given unit by its own key. Mode 1, asked for player unit 1, walks the
    // enemy slots until one is marked. Mode 2 marks nothing, not even unit 6, which mode 0
    // accepts.
    struct Case {
        u32 mode, unit;
        s32 special;
    } cases[] = {
        {0, 6, 1}, {0, 8, 0}, {0, 9, 0}, {0, 7, 0}, {0, 1, 0},  // slot 1 is empty
        {1, 1, 1},                                              // slot 0 sends the walk on, slot 2 is marked
        {2, 6, 0},
    };
    for (const Case& k : cases) EXPECT_EQ(run(S.SEC_CheckSpecialEnemy, {k.mode, k.unit}), k.special)
        << "mode " << k.mode << " unit " << k.unit;
    // Now slot 2 sends the walk on as well, and a walk that ends without a mark answers 0.
    wr32(c, at(S.SecSpecialMarks1) + 4 * 53, fn(S.SecSpecialNext1));
    EXPECT_EQ(run(S.SEC_CheckSpecialEnemy, {1, 1}), 0);
    // An enemy record at kind 8 or more makes its own unit special at once.
    enemy_with_key(4, 100, 8);
    // Unit 10 is slot 4. Its key 100 lies below the mark tables, so the kind alone gives this
    // answer; the walk for unit 1 in the next check is not affected by it.
    EXPECT_EQ(run(S.SEC_CheckSpecialEnemy, {1, 10}), 1);
    EXPECT_EQ(run(S.SEC_CheckSpecialEnemy, {1, 1}), 0);
}

// ---- The loading task -----------------------------------------------------------

class CameraLoadTest : public CameraDataTest {
protected:
    // Entries 0 and 2 wait for files 1010 and 1020; entry 1 has a kind only.
    void SetUp() override {
        CameraDataTest::SetUp();
        if (HasFatalFailure()) return;
        for (u32 i : {0u, 1u, 2u}) {
            // Kinds 1, 2 and 3 mark the entries as taken. Request -1 with loaded 0 is the state
            // that a registration leaves behind, from which the task queues a read.
            E::kind.set(c, entry(i), (s8)(i + 1));
            E::request.set(c, entry(i), -1);
            E::loaded.set(c, entry(i), 0);
            E::spare.set(c, entry(i), 0);
        }
        E::def.set(c, entry(0), 10), E::file.set(c, entry(0), 1010);
        E::def.set(c, entry(2), 20), E::file.set(c, entry(2), 1020);
    }
    bool ended() { return run(S.SEC_LoadIsEndCameraData) == 1; }
    // Runs frames until the task ends itself (at most n).
    int frames_to_end(int n) {
        // The task clears its own word in the work area when it ends, so the count is the frame in
        // which that happened. -1 means that it was still running after n frames.
        for (int k = 1; k <= n; k++) {
            frame();
            if (SecWork::loadTask.get(c, work()) == 0) return k;
        }
        return -1;
    }
};

TEST_F(CameraLoadTest, NothingRegisteredStartsNoTask) {
    run(S.SEC_ClearRgstCamera);
    E::kind.set(c, entry(0), 3);  // a kind without a camera needs no file
    run(S.SEC_StartLoadCameraData);
    EXPECT_EQ(SecWork::loadTask.get(c, work()), 0u);
    EXPECT_TRUE(ended());
}

TEST_F(CameraLoadTest, LoadedEntriesStillStartATaskThatEndsInItsSecondFrame) {
    // Loaded (1) and cleared (0xFF) marks both count as in; the start looks
    // at neither and the task queues nothing.
    E::loaded.set(c, entry(0), 1);
    E::loaded.set(c, entry(2), 0xFF);
    E::request.set(c, entry(0), 3);
    E::request.set(c, entry(2), 4);
    EXPECT_TRUE(ended());
    run(S.SEC_StartLoadCameraData);
    // The task is started although nothing is left to read, and it is the task that sets the
    // status flag checked below.
    ASSERT_NE(SecWork::loadTask.get(c, work()), 0u);
    EXPECT_EQ(frames_to_end(2), 2);
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(SecWork::statusFlag.get(c, work()), 1);
}

TEST_F(CameraLoadTest, TheTaskReadsEveryRegisteredFileAndEndsItself) {
    // The reads stay pending for one poll, which gives a frame between queueing and completion to
    // look at.
    disc_pending = 1;
    run(S.SEC_StartLoadCameraData);
    ASSERT_NE(SecWork::loadTask.get(c, work()), 0u);
    EXPECT_FALSE(ended());
    frame();
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].file, 1010);
    EXPECT_EQ(reads[1].file, 1020);
    EXPECT_EQ(reads[0].kind, 4u);
    EXPECT_EQ(reads[0].dest, 0xFFFFFFFFu);
    // The entry keeps the number of its read request, which later frames use to ask whether that
    // read has finished.
    EXPECT_EQ(E::request.get(c, entry(0)), 0);
    EXPECT_EQ(E::request.get(c, entry(2)), 1);
    frame();  // pending
    EXPECT_FALSE(ended());
    // The third frame finds both reads done, marks the entries and ends the task.
    EXPECT_EQ(frames_to_end(1), 1);
    EXPECT_TRUE(ended());
    EXPECT_EQ(E::loaded.get(c, entry(0)), 1);
    EXPECT_EQ(E::loaded.get(c, entry(2)), 1);
    EXPECT_EQ(E::loaded.get(c, entry(1)), 0);  // no file: never loaded, never waited for
    EXPECT_EQ(SecWork::statusFlag.get(c, work()), 1);
    // Polling a pending read must not queue it again.
    EXPECT_EQ(reads.size(), 2u);
}

TEST_F(CameraLoadTest, RefusedAndFailedReadsNeverHoldTheTurn) {
    // A busy queue is tried again in later frames and the camera is kept. A read error or a
    // refused file drops the camera from entry 0 but leaves its kind, while entry 2 must load in
    // every case. The read count holds accepted reads, so the refused file leaves one.
    struct Case {
        const char* what;
        int busy;
        bool bad_file, read_error;
        bool camera_kept;
        size_t reads;
    } cases[] = {
        {"busy queue", 1, false, false, true, 2},  // refused once, queued again
        {"busy twice", 2, false, false, true, 2},
        {"read error", 0, false, true, false, 2},
        {"bad file", 0, true, false, false, 1},  // last: it replaces the disc's fakes
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reads.clear();
        disc_error.clear();
        // The case before has changed the marks and may have removed entry 0's camera, so both are
        // put back before the next start.
        for (u32 i : {0u, 2u}) {
            E::request.set(c, entry(i), -1);
            E::loaded.set(c, entry(i), 0);
        }
        E::def.set(c, entry(0), 10), E::file.set(c, entry(0), 1010);
        disc_busy = k.busy;
        if (k.read_error) disc_error.insert(1010);
        if (k.bad_file) {
            fake(
                addr_of::_DISC_RegistReadFile,
                [this](EeCtx* c) {
                    // Here -2 is a refusal for good: the file is not queued again and its entry
                    // loses its camera.
                    if (arg<u16>(c, 0) == 1010) return ret(c, -2);
                    // This fake takes the place of the fixture's, so it has to record the accepted
                    // reads itself for the count below.
                    reads.push_back({arg<u16>(c, 0), arg(c, 1) & 15, arg(c, 2)});
                    ret(c, 5);
                },
                "_DISC_RegistReadFile");
            // Each read counts as finished at the first poll, since the fixture's disc knows
            // nothing of the request number 5.
            fake(
                addr_of::DISC_ReadEndChk, [](EeCtx* c) { ret(c, 1); }, "DISC_ReadEndChk");
        }
        run(S.SEC_StartLoadCameraData);
        // The bound of 20 frames turns a task that never ends into a failure and not a hang.
        EXPECT_GT(frames_to_end(20), 0);
        EXPECT_TRUE(ended());
        EXPECT_EQ(reads.size(), k.reads);
        EXPECT_EQ(E::kind.get(c, entry(0)), 1);  // the step still finds its entry
        EXPECT_EQ(E::def.get(c, entry(0)), k.camera_kept ? 10 : -1);
        EXPECT_EQ(E::file.get(c, entry(0)), k.camera_kept ? 1010 : -1);
        EXPECT_EQ(E::loaded.get(c, entry(2)), 1);
    }
}

TEST_F(CameraLoadTest, AnEntryRegisteredWhileTheTaskPollsIsQueuedToo) {
    disc_pending = 1;
    run(S.SEC_StartLoadCameraData);
    frame();
    // Entries 0 and 2 are already queued at this point. Entry 3 gets the same state as a fresh
    // registration, and the task has to find it on a later frame and wait for its file too.
    E::kind.set(c, entry(3), 9);
    E::request.set(c, entry(3), -1);
    E::loaded.set(c, entry(3), 0);
    E::def.set(c, entry(3), 30), E::file.set(c, entry(3), 1030);
    EXPECT_GT(frames_to_end(10), 0);
    EXPECT_EQ(reads.size(), 3u);
    EXPECT_EQ(E::loaded.get(c, entry(3)), 1);
}
}  // namespace
