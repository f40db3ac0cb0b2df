// The result sequence's step sound, effect rows, end wait, unit motion,
// hit spark and step finish, run as stages on one call's ResultCall with
// the kind row, the step and the records put in the fixture.
#include <map>
#include <tuple>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/sento/sequences/result_seq.h"
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/sequences/sequence_fixture.h"

namespace {
using M = SesMotionRec;

// Tables indexed by item, such as SesWeaponSoundTbl and SesWeaponFxTbl, are filled at row 20,
// while weapon() writes equipment row 7. The two numbers differ, so code that mixes up item and
// row reads the wrong place.
constexpr u16 WEAPON = 20, WEAPON_REC = 7;  // an item id and its GlbEquipRec row

// One call of SEF_FuncRgst2 as the fake saw it: kind, unit, target, node,
// delay, parameter (the ninth argument), scale and the node bytes.
struct Fx {
    // Arguments 4 and 5 are addresses, so what they point at is kept here in scale and nodes.
    // Argument 3 is not kept.
    u32 kind, unit, target, node, delay, param;
    float scale[3];
    u8 nodes[4];
};

// A test first puts its table rows, weapon and unit state in place, then lets call() write the
// steps and build the ResultCall, and then runs one or more stages on it. What the stage did is
// read back from the recorded calls, from fx and from the motion record. Tables, motion records
// and unit bytes keep their values between the passes of a case loop, so a test has to set again
// whatever an earlier pass may have changed.
class ResultStepsTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // fakes below would be installed on a half-built fixture.
        if (HasFatalFailure()) return;
        for (const Off* row : {&S.SES_RgstSound, &S.SES_SetMotion, &S.SES_StartMotion, &S.SEF_WeaponDispChange,
                               &S.SEF_WeaponEraseCustomVREK, &S.SES_RgstExplosionEffect, &S.SEF_FuncDelete,
                               &S.INFOW_Close})
            record(*row);
        // The scale and the node bytes are copied during the call, since the caller may reuse the
        // memory behind the two pointers as soon as the call returns.
        fake(fn(S.SEF_FuncRgst2), [this](EeCtx* c) {
            Fx f{arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 6), arg(c, 7), arg(c, 8), {}, {}};
            for (u32 k = 0; k < 3; k++) f.scale[k] = ld<float>(c, arg(c, 4) + 4 * k);
            for (u32 k = 0; k < 4; k++) f.nodes[k] = ld<u8>(c, arg(c, 5) + k);
            fx.push_back(f);
            ret(c, 0);
        }, "SEF_FuncRgst2");
        // SEF_FuncRgst answers slots 40, 41, ... in turn.
        fake(fn(S.SEF_FuncRgst), [this](EeCtx* c) { ret(c, next_slot++); }, "SEF_FuncRgst");
        fake(
            addr_of::SNDDRV_GetStat,
            [this](EeCtx* c) {
                // With no scripted answers the status is 4, on which a waiting finish goes on, so
                // only tests that fill stats can be held up by a sound.
                s32 s = stats.empty() ? 4 : stats.front();
                if (!stats.empty()) stats.erase(stats.begin());
                ret(c, s);
            },
            "SNDDRV_GetStat");
        // The step's weapon: one hit, kind 0, effect size 1.0.
        GlbItemRec::index.set(c, GlbItemRec::at(WEAPON), WEAPON_REC);
        weapon(1, 0);
    }
    // All four fields are written on each call, so weapon(3, 0) also puts the display class back
    // to 0 and the size back to 10. The size is in tenths: 25 gives a scale of 2.5.
    void weapon(u8 hits, u8 kind, u8 display = 0, s16 size = 10) {
        u32 w = GlbEquipRec::at(WEAPON_REC);
        GlbEquipRec::hits.set(c, w, hits);
        GlbEquipRec::category.set(c, w, kind);
        GlbEquipRec::weaponDisplay.set(c, w, display);
        GlbEquipRec::effectSize.set(c, w, size);
    }
    // The record of a step of kind `kind` by `unit` on `second` with the
    // step's item, and its kind row (row 1): flags, end condition, motion,
    // sound code and delay, message.
    struct Row {
        // The defaults switch things off: motion -1 sets no motion, sound 0xFFFF is silent and
        // message 0xFFFF is no message. End 9 is none of the conditions 2, 3, 4, 5 and 8 that the
        // tests choose, so a test names just the fields it is about.
        u16 flags = 0, end = 9;
        s16 motion = -1;
        u16 sound = 0xFFFF, delay = 0, message = 0xFFFF;
    };
    // Step 0 is the previous attack, made by prev_unit on `unit`, and step 1 is the step under
    // test. The stages that count hits look back from step 1 to step 0, which is why both are
    // written before the sequence starts at step 1.
    ResultCall call(u8 unit, u8 second, u16 kind, const Row& row, u16 item = WEAPON, u16 prev_kind = 0,
                    u8 prev_unit = 0) {
        step(0, prev_unit, unit, prev_kind);
        step(1, unit, second, kind, item);
        u8 i = seq_start(S.SES_PlayResultSeq, {.unit = unit, .second = second, .kind = kind, .a = item, .step = 1});
        // Rows are 16 bytes, so row 1 starts at +16. Each kind number uses this one row, which
        // lets a test combine any kind with any flags. Bytes 6 to 9 of the row are not written.
        u32 kr = at(S.SesResultKindTbl) + 16;
        for (auto [off, v] : std::initializer_list<std::pair<u32, u16>>{
                 {0, row.flags}, {2, row.end}, {4, (u16)row.motion}, {10, row.sound}, {12, row.delay}, {14, row.message}})
            st<u16>(c, kr + off, v);
        // The fields below are filled by hand so that a stage can run on its own. They must agree
        // with the row and the steps written above, because a stage may take a value from either
        // place.
        ResultCall r(c, S, fn(S.SES_PlayResultSeq), ::seq_rec(c, S, i));
        r.motion = motion_rec(unit);
        r.kind_row = kr;
        r.flags = row.flags;
        r.end_index = row.end;
        r.prev_kind = prev_kind;
        r.prev_unit = prev_unit;
        return r;
    }
    // The hit timing of a standard attacker: motion 40 (the fixture's weapon
    // motion) has timing row 3 of block 0, whose length is `interval`.
    void timing(u8 interval) {
        // Attribute rows are 12 bytes with the timing row at +6, and timing rows are 4 bytes. Only
        // the first byte of timing row 3, at +12, is set, so the length of another row can be
        // chosen independently.
        st<u16>(c, at(S.SesMotionAttrTbl) + 12 * 40 + 6, 3);
        st<u8>(c, at(S.SesMotionTimeTbl) + 4 * 3, interval);
    }
    // Each pair is the sound number and its delay, in call order.
    std::vector<std::pair<u32, u32>> sounds() const {
        std::vector<std::pair<u32, u32>> v;
        for (const FakeCall& k : calls_to(fn(S.SES_RgstSound))) v.push_back({(u32)k.a[0], (u32)k.a[1]});
        return v;
    }
    // An 11-byte effect row at `row`: wait, enemy scale, then entries.
    void fx_row(u32 row, u8 wait, u8 enemy_scale, std::vector<std::tuple<s8, s8, s8>> entries) {
        // The 11 bytes are two header bytes and three entries of kind, delay and parameter, so
        // entry 1 lies at +5, +6 and +7. Entries not given get kind -1, which ends the list; a row
        // with three real entries has no end mark.
        wr8(c, row, wait);
        wr8(c, row + 1, enemy_scale);
        for (u32 e = 0; e < 3; e++) {
            auto [k, d, p] = e < entries.size() ? entries[e] : std::tuple<s8, s8, s8>{-1, 0, 0};
            wr8(c, row + 2 + 3 * e, (u8)k);
            wr8(c, row + 3 + 3 * e, (u8)d);
            wr8(c, row + 4 + 3 * e, (u8)p);
        }
    }
    // A bank (voice pair) entry.
    void bank(u32 e, s32 sound, u32 unit) {
        // Sound -1 marks an entry that holds nothing, which is also what the finish leaves behind
        // after releasing a sound.
        u32 r = at(S.SesSoundSlot) + SesSoundSlot::SIZE * e;
        SesSoundSlot::sound.set(c, r, sound);
        SesSoundSlot::unit.set(c, r, (s32)unit);
    }
    // An enemy unit 6 + e with Vrek record `vrek`: size in tenths, model
    // type, the +18 flag byte.
    u32 enemy_unit(u32 e, u16 vrek, u16 size, u16 type = 300, u8 flags18 = 0) {
        // The unit must be set up with this Vrek number before the stages can find the size and
        // type through it. For e = 0 the unit is 6, the index the tests use in the posture and
        // presence tables.
        enemy(e, (u16)(10 + e), 1000, vrek);
        u32 v = GlbEnemyVrekRec::at(vrek);
        GlbEnemyVrekRec::size.set(c, v, size);
        GlbEnemyVrekRec::parts.set(c, v, type);
        GlbEnemyVrekRec::motionFlags.set(c, v, flags18);
        return v;
    }

    std::vector<Fx> fx;
    std::vector<s32> stats;  // SNDDRV_GetStat's answers in turn (4 after them)
    s32 next_slot = 40;
};

// ---- Step sound ----

TEST_F(ResultStepsTest, TheSoundCodesChooseTheirSounds) {
    struct Case {
        u16 code, item;
        std::vector<std::pair<u32, u32>> want;
    } cases[] = {
        {0xFFFF, WEAPON, {}},
        {0xFFFE, 41, {}},               // techniques 40-43 and 66 are silent
        {0xFFFE, 44, {{144, 9}}},       // the weapon table's sound
        {0xFFFD, 855, {{155, 9}}},      // the item table, by item - 852
        {300, WEAPON, {{300, 9}}},      // a plain sound number
    };
    // Both tables hold halfwords. The weapon table is indexed by the item itself, 44 being the
    // first item past the silent run 40 to 43, and the item table by 855 - 852 = 3.
    st<s16>(c, at(S.SesWeaponSoundTbl) + 2 * 44, 144);
    st<s16>(c, at(S.SesUseItemSoundTbl) + 2 * 3, 155);
    for (const Case& k : cases) {
        // Recorded calls and sequences outlive a pass, so both are emptied; otherwise the
        // comparison would also count the sounds of the cases before.
        calls.clear();
        seq_reset();
        ResultCall r = call(0, 6, 5, {.sound = k.code, .delay = 9}, k.item);
        result_step_sound(r);
        EXPECT_EQ(sounds(), k.want) << "code " << k.code << " item " << k.item;
    }
}

// Code 286 in the kind row does not name the final sound. It sends the stage to a table of 36
// addresses indexed by the weapon's kind, so kind 1 ends with 283.
TEST_F(ResultStepsTest, TheWeaponKindTableLeadsToItsSoundBodies) {
    const Off* labels[] = {&S.SesWeaponKindSound286, &S.SesWeaponKindSound283, &S.SesWeaponKindSound284,
                           &S.SesWeaponKindSound302, &S.SesWeaponKindSoundNone};
    // The five labels repeat over the table, so each of the 36 entries starts out with a valid
    // address.
    for (u32 k = 0; k < 36; k++) wr32(c, at(S.SesWeaponKindSoundTbl) + 4 * k, at(*labels[k % 5]));
    // Entry 7 would otherwise hold label 7 % 5 = 2 and sound 284, so the silence expected for kind
    // 7 comes from this unknown address. Kind 36 is the first one past the table and must be
    // silent too.
    wr32(c, at(S.SesWeaponKindSoundTbl) + 4 * 7, 0x12345678);  // no body of the table
    struct Case {
        u8 kind;
        std::vector<std::pair<u32, u32>> want;
    } cases[] = {{0, {{286, 3}}}, {1, {{283, 3}}}, {2, {{284, 3}}}, {3, {{302, 3}}}, {4, {}}, {7, {}}, {36, {}}};
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        weapon(1, k.kind);
        ResultCall r = call(0, 6, 5, {.sound = 286, .delay = 3});
        result_step_sound(r);
        EXPECT_EQ(sounds(), k.want) << "weapon kind " << (u32)k.kind;
    }
}

// The delay 0x1FA is 506, whose low byte is 250. With a hit interval of 6 the three hits fall at
// 250, 256 and 262, which wrap to 250, 0 and 6. Without flags 0x0001 and 0x0004 the one sound
// keeps the full 506. Code 281 turns into 282 when the weapon's display class is 0.
TEST_F(ResultStepsTest, MeleeHitSoundsFollowTheHitsOfThePreviousAttackWrappingAt8Bits) {
    timing(6);
    struct Case {
        u16 flags, prev_kind;
        u8 display;
        std::vector<std::pair<u32, u32>> want;
    } cases[] = {
        {0, 0, 0, {{282, 0x1FA}}},                         // one sound, the whole delay
        {0, 0, 3, {{281, 0x1FA}}},                         // a weapon class: sound 281
        {0x0004, 0, 0, {{282, 250}, {282, 0}, {282, 6}}},  // three hits from the delay's low byte
        {0x0001, 108, 0, {{282, 250}}},                    // after kind 108 one hit
    };
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        weapon(3, 0, k.display);
        ResultCall r = call(6, 0, 5, {.flags = k.flags, .sound = 281, .delay = 0x1FA}, WEAPON, k.prev_kind, 1);
        result_step_sound(r);
        EXPECT_EQ(sounds(), k.want) << "flags " << k.flags << " previous kind " << k.prev_kind;
    }
    // A weapon without hits sounds nothing.
    calls.clear();
    weapon(0, 0);
    // The flags and the code are those that gave three sounds above, so the silence can only come
    // from the hit count of 0.
    ResultCall r = call(6, 0, 5, {.flags = 0x0004, .sound = 281, .delay = 10}, WEAPON, 0, 1);
    result_step_sound(r);
    EXPECT_TRUE(sounds().empty());
}

// A table value of 1000 or more means a prepared sound, numbered value - 1000: 1250 is sound 250,
// whose data is file 20250. It is started through the sound driver and needs a bank entry that
// matches both the sound and the acting unit.
TEST_F(ResultStepsTest, APreparedSoundPlaysOnlyFromTheActingUnitsBankEntry) {
    std::map<s32, u32> data = {{250, put_file(20250, {1, 2, 3, 4})}, {0, put_file(20000, {5, 6})}};
    struct Case {
        s16 value;  // the weapon table's value
        s32 sound1;
        u32 unit1;
        s32 regist;
        bool registered, started;
    } cases[] = {
        {1250, 250, 2, 0, true, true},    // entry 1 holds it for unit 2
        {1250, 250, 3, 0, false, false},  // held for another unit: nothing
        {1250, 251, 2, 0, false, false},  // another sound
        {1250, 250, 2, -1, true, false},  // the driver refuses: not started
        {1000, 0, 2, 0, true, true},      // 1000 is prepared sound 0
        {1000, -1, 2, 0, false, false},   // which no entry holds
    };
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        st<s16>(c, at(S.SesWeaponSoundTbl) + 2 * WEAPON, k.value);
        // Entry 0 belongs to the right unit but holds another sound, so the search has to go on to
        // entry 1 and may not stop at the first entry of the unit.
        bank(0, 77, 2);
        bank(1, k.sound1, k.unit1);
        // Set anew in each pass so that the driver answers with this case's value. A refusal of -1
        // must keep SNDDRV_StartSound from being called.
        fake(main_call(&DllMainCalls::SNDDRV_RegistSndData_USR), [&](EeCtx* c) { ret(c, k.regist); });
        ResultCall r = call(2, 6, 5, {.sound = 0xFFFE, .delay = 4});
        result_step_sound(r);
        s32 want = k.value - 1000;
        auto reg = main_calls_to(&DllMainCalls::SNDDRV_RegistSndData_USR);
        // A fatal check, because reg[0] below may be read only when the call was made.
        ASSERT_EQ(reg.size(), k.registered ? 1u : 0u) << k.value << " " << k.sound1;
        if (k.registered) {
            EXPECT_EQ(reg[0].a[0], (u64)want);
            EXPECT_EQ((u32)reg[0].a[1], data[want]);
            EXPECT_EQ(reg[0].a[2], 0u);
        }
        auto start = main_calls_to(&DllMainCalls::SNDDRV_StartSound);
        ASSERT_EQ(start.size(), k.started ? 1u : 0u);
        if (k.started) { EXPECT_EQ(start[0].a[0], (u64)want); }
        // A prepared sound must not be registered through SES_RgstSound as well, and when no bank
        // entry matches there is no plain sound in its place.
        EXPECT_TRUE(sounds().empty());
    }
}

// ---- Effect rows ----

TEST_F(ResultStepsTest, AStepWithoutEffectsTakesItsKindsWaitRowAndItsWaitCounts) {
    // Kind 5 is led to wait row 2, which lies at 11 * 2 = 22 bytes. With no effect flag set, only
    // the wait of this row may count; entry kind 4 is there to show that it is not registered.
    wr8(c, at(S.SesKindWaitIdx) + 5, 2);
    u32 row = at(S.SesKindWaitTbl) + 11 * 2;
    fx_row(row, 23, 0, {{4, 0, 0}});
    ResultCall r = call(0, 6, 5, {.end = 4});
    // The order matters: result_effects leaves the chosen row in r.fx_row, and result_end_wait
    // then takes the 23 frames of that row as the step timer.
    result_effects(r);
    result_end_wait(r);
    EXPECT_EQ(r.fx_row, row);
    EXPECT_TRUE(fx.empty());
    EXPECT_EQ(M::stepTimer.get(c, motion_rec(0)), 23.0f);
}

TEST_F(ResultStepsTest, AWeaponRowRegistersItsEntriesOnceEachUntilTheFirstEnd) {
    // Flag 0x0040 picks this table, whose rows are indexed by the item number and not by the
    // equipment row.
    u32 row = at(S.SesWeaponFxTbl) + 11 * WEAPON;
    fx_row(row, 17, 0, {{5, 2, 3}, {7, -1, -2}});
    ResultCall r = call(1, 7, 5, {.flags = 0x0040, .end = 4});
    result_effects(r);
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(std::tie(fx[0].kind, fx[0].unit, fx[0].target, fx[0].node, fx[0].delay, fx[0].param),
              std::make_tuple(5u, 1u, 7u, 0u, 2u, 3u));
    // The delay offset and the parameter are signed.
    EXPECT_EQ(std::tie(fx[1].kind, fx[1].delay), std::make_tuple(7u, 0xFFFFu));
    // The two signed bytes are widened differently: a delay of -1 arrives as the 16-bit 0xFFFF,
    // while the parameter -2 keeps its sign over 32 bits.
    EXPECT_EQ((s32)fx[1].param, -2);
    for (const Fx& f : fx) {
        EXPECT_EQ(std::vector<float>(f.scale, f.scale + 3), (std::vector<float>{1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(std::vector<u8>(f.nodes, f.nodes + 4), (std::vector<u8>{0xFF, 0xFF, 0xFF, 0xFF}));
    }
    // An item row whose first kind ends the list registers nothing; its
    // wait still counts.
    fx.clear();
    seq_reset();
    // Flag 0x0080 picks the item table. Here the full item number 860 is the row, unlike the item
    // sound table, which starts at item 852.
    u32 item_row = at(S.SesItemFxTbl) + 11 * 860;
    fx_row(item_row, 12, 0, {});
    ResultCall ri = call(1, 7, 5, {.flags = 0x0080, .end = 4}, 860);
    result_effects(ri);
    result_end_wait(ri);
    EXPECT_TRUE(fx.empty());
    EXPECT_EQ(M::stepTimer.get(c, motion_rec(1)), 12.0f);
}

// Each entry is registered once per hit, here two entries for two hits. A draw that gives the node
// used last is thrown away and drawn again, and the last node carries over from one entry to the
// next. Kinds 10 and 20 are registered as 11 and 21.
TEST_F(ResultStepsTest, MultiHitEffectsTakeRandomNodesNeverTheSameTwiceAndOneKindHigher) {
    timing(4);
    weapon(2, 0);
    wr8(c, at(S.SesKindFxIdx) + 5, 1);
    fx_row(at(S.SesKindFxTbl) + 11, 30, 0, {{10, 1, 0}, {20, 0, 0}});
    for (u32 i = 0; i < 15; i++) wr8(c, at(S.SesFxNodeTbl) + i, (u8)(100 + i));
    // Draw index k is (k << 24) / 15 rounded up: node 100 + k.
    auto draw = [](u32 k) { return ((k << 24) + 14) / 15 << 8; };
    // The index comes from the upper 24 bits of a draw, times 15, shifted down by 24. For 3 the
    // rounded-up value is 3355444, and 15 times that gives 3; 3355443 would still give 2. Six
    // draws serve four effects: 3 is taken, the second 3 refused, 5 taken, the second 5 refused at
    // the start of the next entry, then 3 and 0 are taken.
    script_draws({draw(3), draw(3), draw(5), draw(5), draw(3), draw(0)});
    ResultCall r = call(0, 6, 5, {.flags = 0x0021, .end = 3}, WEAPON, 0, 7);
    result_effects(r);
    ASSERT_EQ(fx.size(), 4u);
    std::vector<u32> kinds, nodes, delays;
    for (const Fx& f : fx) kinds.push_back(f.kind), nodes.push_back(f.node), delays.push_back(f.delay);
    EXPECT_EQ(kinds, (std::vector<u32>{11, 11, 21, 21}));
    EXPECT_EQ(nodes, (std::vector<u32>{103, 105, 103, 100}));
    // The running delay goes on over both entries.
    EXPECT_EQ(delays, (std::vector<u32>{1, 5, 8, 12}));
}

TEST_F(ResultStepsTest, ANodeTableOfOneNodeTakesItWithoutDrawingForEver) {
    timing(4);
    weapon(2, 0);
    // Row 0 is used, so the test relies on the index byte of kind 5 being 0; it is not written
    // here.
    fx_row(at(S.SesKindFxTbl), 30, 0, {{10, 0, 0}});
    // Every node is 0, the first last node. Should the code go on drawing,
    // the tenth draw puts node 9 at index 1 and from then on the draws take
    // indexes 1 and 0 in turn, so that every later hit finds another node
    // at once and the test ends (and fails on the count).
    int draws = 0;
    // 2^24 / 15 is about 1118481.07, so it is rounded up to 1118482 to be sure of index 1 after
    // the multiplication by 15. An answer of 0 gives index 0.
    const u32 index1 = (((1u << 24) + 14) / 15) << 8;
    fake(addr_of::RND_Godo0, [&](EeCtx* c) {
        if (++draws == 10) wr8(c, at(S.SesFxNodeTbl) + 1, 9);
        ret(c, draws >= 10 && draws % 2 == 0 ? index1 : 0u);
    }, "RND_Godo0");
    ResultCall r = call(0, 6, 5, {.flags = 0x0021, .end = 3}, WEAPON, 0, 7);
    result_effects(r);
    // One draw for each of the two hits: a repeated node is accepted when the table offers no
    // other.
    EXPECT_EQ(draws, 2);
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0].node, 0u);
    EXPECT_EQ(fx[1].node, 0u);
}

// Flag 0x0020 selects the kind's effect row. For a weapon the size of 25 tenths scales the first
// two directions and leaves the third at 1.0.
TEST_F(ResultStepsTest, EffectsScaleByTheWeaponAndByAnEnemyActorsSize) {
    weapon(1, 0, 0, 25);
    fx_row(at(S.SesKindFxTbl), 0, 0, {{3, 0, 0}});
    ResultCall r = call(0, 6, 5, {.flags = 0x0220});
    result_effects(r);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(std::vector<float>(fx[0].scale, fx[0].scale + 3), (std::vector<float>{2.5f, 2.5f, 1.0f}));
    // Row +1 = 1 and an enemy actor: its size in every direction.
    fx.clear();
    seq_reset();
    enemy_unit(0, 3, 15);
    fx_row(at(S.SesKindFxTbl), 0, 1, {{3, 0, 0}});
    // The weapon's size is still 25 here, so the expected 1.5 shows that the enemy's size takes
    // the place of the weapon's: the two multiplied would give 3.75.
    ResultCall e = call(6, 0, 5, {.flags = 0x0220});
    result_effects(e);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(std::vector<float>(fx[0].scale, fx[0].scale + 3), (std::vector<float>{1.5f, 1.5f, 1.5f}));
}

// ---- End wait ----

TEST_F(ResultStepsTest, DefeatWaitsByTheEnemyAndTheKindRow) {
    // For a large enemy of model class 2 the wait is looked up in steps. Type 310 gives group 2 at
    // 310 - 268 = 42, and with index 5 the timing row is 34 * 2 + 5 = 73, whose value 70 becomes
    // the wait.
    u32 group = 2, idx = 5;
    st<u16>(c, at(S.SesDefeatTimingIdx), (u16)idx);
    wr8(c, at(S.SesEnemyMotionGrpTbl) + (310 - 268), (u8)group);
    st<u16>(c, at(S.SesMotionTimeTbl) + 4 * (34 * group + idx), 70);
    // Entries 1 to 4 hold 41 to 44, so a wait names the entry it came from. The upper two bits of
    // the draw choose it: 0xC0000000 gives 3 and so entry 4, 0x40000000 gives 1 and so entry 2.
    for (u32 k = 1; k <= 4; k++) wr8(c, at(S.SesDefeatWaitTbl) + k, (u8)(40 + k));
    // The cases also fix which test comes first. The exploding enemy has size 30 and would count
    // as large, yet it waits 30 and keeps its step counter. Large begins above size 10, as 11 and
    // 10 show. Kind 51 draws its wait although flag 0x0002 is set.
    struct Case {
        const char* what;
        u16 size, type;
        u8 flags18;
        u32 model_kind;
        u16 kind, flags;
        u32 draw;
        float wait;
        bool exploding, counter_cleared;
    } cases[] = {
        {"explodes at once", 30, 300, 1, 0, 5, 0, 0, 30.0f, true, false},
        {"large, model class 2", 11, 310, 0, 2, 5, 0, 0, 70.0f, false, true},
        {"large, other class", 11, 310, 0, 0, 5, 0, 0, 51.0f, false, true},
        {"flag 0x0002", 10, 300, 0, 0, 5, 0x0002, 0, 31.0f, false, true},
        {"flag 0x0004", 10, 300, 0, 0, 5, 0x0004, 0, 11.0f, false, true},
        {"no flag: drawn", 10, 300, 0, 0, 5, 0, 0xC0000000u, 44.0f, false, true},
        {"kind 51: drawn", 10, 300, 0, 0, 51, 0x0002, 0x40000000u, 42.0f, false, true},
    };
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        enemy_unit(0, 3, k.size, k.type, k.flags18);
        enemy_model_kind[6] = k.model_kind;
        if (k.draw) script_draws({k.draw});
        wr8(c, at(S.SesUnitPresence) + 6, 0x02);
        u32 mr = motion_rec(6);
        M::flags.set(c, mr, 0);
        // The 9 is a mark: it must survive when the unit explodes and become 0 in the other cases.
        M::stepCount.set(c, mr, 9);
        ResultCall r = call(6, 1, k.kind, {.flags = k.flags, .end = 2});
        result_end_wait(r);
        EXPECT_EQ(M::stepTimer.get(c, mr), k.wait) << k.what;
        EXPECT_EQ((M::flags.get(c, mr) & 0x80) != 0, k.exploding) << k.what;
        EXPECT_EQ(M::stepCount.get(c, mr), k.counter_cleared ? 0 : 9) << k.what;
        // Bit 0x80 is added to the presence byte, and the 0x02 put there before has to stay.
        EXPECT_EQ(rd8(c, at(S.SesUnitPresence) + 6), 0x82) << k.what;
        auto ex = calls_to(fn(S.SES_RgstExplosionEffect));
        ASSERT_EQ(ex.size(), k.model_kind == 2 ? 1u : 0u) << k.what;
        if (!ex.empty()) {
            EXPECT_EQ(std::make_tuple(ex[0].a[0], ex[0].a[1], ex[0].a[2], ex[0].a[3]),
                      std::make_tuple(6ull, 1ull, 11ull, 62ull));
        }
        // A draw that a case did not use would otherwise be handed to the next one.
        scripted.clear();
    }
}

// ---- Unit motion ----

TEST_F(ResultStepsTest, AMultiHitReactionRepeatsItsMotionAsTheHitsFit) {
    // The reaction's motion index 3 is kind 33, timing row 6 of block 0.
    st<u16>(c, at(S.SesSeqMotionKindTbl) + 4 * 3, 33);
    // The reaction's motion has a timing row of its own, 6, apart from row 3 that timing() writes,
    // so the hit interval and the motion length vary independently.
    st<u16>(c, at(S.SesMotionAttrTbl) + 12 * 33 + 6, 6);
    // The span is hits times interval. Its quotient by the motion length gives the repetitions, a
    // remainder above 2 adds one, and the weapon's hits are the cap. The timer is the span plus
    // 10, but at least 15: 4 * 5 + 10 = 30, while 2 * 1 + 10 = 12 is raised to 15.
    struct Case {
        u8 hits, interval, length;
        u16 prev_kind;
        u32 reps;
        float wait;
    } cases[] = {
        {4, 5, 6, 0, 3, 30.0f},    // span 20 over 6: remainder 2 is not above 2
        {3, 7, 6, 0, 3, 31.0f},    // span 21: remainder 3 counts once more, 4, cut to the 3 hits
        {7, 3, 6, 0, 4, 31.0f},    // span 21 over 6: 4
        {7, 10, 2, 0, 7, 80.0f},   // 35 repetitions cut to the weapon's 7 hits
        {2, 1, 6, 0, 0, 15.0f},    // span 2 over 6: none, and the end wait is at least 15
        {5, 4, 6, 108, 1, 15.0f},  // after kind 108 one hit of 4 frames: 1
        {5, 4, 0, 0, 5, 30.0f},    // a motion of no length plays the cap
    };
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        weapon(k.hits, 0);
        timing(k.interval);
        st<u8>(c, at(S.SesMotionTimeTbl) + 4 * 6, k.length);
        ResultCall r = call(0, 6, 5, {.flags = 0x0001, .end = 3, .motion = 3}, WEAPON, k.prev_kind, 7);
        result_unit_motion(r);
        auto sm = calls_to(fn(S.SES_SetMotion));
        ASSERT_EQ(sm.size(), 1u);
        EXPECT_EQ(std::make_tuple(sm[0].a[0], sm[0].a[1], sm[0].a[2], sm[0].a[3]),
                  std::make_tuple(0ull, 33ull, (u64)k.reps, 255ull))
            << (u32)k.hits << " x " << (u32)k.interval << " over " << (u32)k.length;
        EXPECT_EQ(M::stepTimer.get(c, motion_rec(0)), k.wait);
    }
}

// Several conditions can replace or suppress the motion named in the kind row. With end 8, posture
// 1 leads to row 2 and posture 2 to row 5, but kind 40 keeps the row's own motion. An explosion
// defeat takes row 8, or row 2 in posture 1.
TEST_F(ResultStepsTest, TheMotionChoiceFollowsEndConditionPostureAndResult) {
    for (u32 m = 0; m < 20; m++) {
        // Each table row has two halfwords, the second for units of model kind 2. The values tell
        // row and column apart: 106 is row 6 for an ordinary model, 206 the same row for a special
        // one.
        st<u16>(c, at(S.SesSeqMotionKindTbl) + 4 * m, (u16)(100 + m));
        st<u16>(c, at(S.SesSeqMotionKindTbl) + 4 * m + 2, (u16)(200 + m));
    }
    struct Case {
        const char* what;
        u16 kind, end;
        s16 motion;
        u8 posture, presence;
        s32 result;
        u16 mflags, mkind;
        u32 model_kind;
        s32 want;  // the motion kind set, -1 none
        u8 presence_after;
    } cases[] = {
        {"end 8, posture 1", 5, 8, 6, 1, 0, 0, 0, 0, 0, 102, 0},
        {"end 8, posture 1, kind 40", 40, 8, 6, 1, 0, 0, 0, 0, 0, 106, 0},
        {"end 8, posture 2", 5, 8, 6, 2, 0, 0, 0, 0, 0, 105, 0},
        {"motion 10 on the stage", 5, 3, 10, 0, 0, 0, 0, 0, 0, -1, 0},
        {"motion 10 off the stage", 5, 3, 10, 0, 0x81, 0, 0, 0, 0, 110, 0},
        {"explosion defeat", 5, 2, 6, 0, 0, 0, 0x80, 0, 0, 108, 0},
        {"explosion defeat, posture 1", 5, 2, 6, 1, 0, 0, 0x80, 0, 0, 102, 0},
        {"explosion defeat, kind 45", 45, 2, 6, 0, 0, 0, 0x80, 0, 0, -1, 0},
        {"result 25000", 5, 3, 6, 0, 0, 25000, 0, 0, 0, -1, 0},
        {"kind 1 in motion 7", 1, 3, 0, 0, 0, 0, 0, 7, 0, -1, 0},
        {"kind 1", 1, 3, 0, 0, 0, 0, 0, 6, 0, 100, 0},
        {"motion 0, posture 1", 5, 3, 0, 1, 0, 0, 0, 0, 0, -1, 0},
        {"motion 0, off the stage", 5, 3, 0, 0, 1, 0, 0, 0, 0, -1, 1},
        {"motion 0", 5, 3, 0, 0, 0, 0, 0, 0, 0, 100, 0},
        {"special model", 5, 3, 6, 0, 0, 0, 0, 0, 2, 206, 0},
        {"no motion", 5, 3, -1, 0, 0, 0, 0, 0, 0, -1, 0},
    };
    enemy_unit(0, 3, 10);
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        enemy_model_kind[6] = k.model_kind;
        wr8(c, at(S.SesUnitPosture) + 6, k.posture);
        wr8(c, at(S.SesUnitPresence) + 6, k.presence);
        // The motion record of unit 6 is shared by the passes, so each field the choice reads or
        // the checks compare is set again.
        u32 mr = motion_rec(6);
        M::flags.set(c, mr, k.mflags);
        M::kind.set(c, mr, k.mkind);
        M::shown.set(c, mr, 0);
        M::stepTimer.set(c, mr, 0.0f);
        ResultCall r = call(6, 0, k.kind, {.end = k.end, .motion = k.motion});
        // This has to follow call(), because the address of the step record is known only from the
        // ResultCall it returns.
        SesStepRec::word1.set(c, r.s.step_rec, (u32)k.result);
        result_unit_motion(r);
        auto sm = calls_to(fn(S.SES_SetMotion));
        if (k.want < 0) {
            EXPECT_TRUE(sm.empty()) << k.what;
        } else {
            ASSERT_EQ(sm.size(), 1u) << k.what;
            EXPECT_EQ(std::make_tuple(sm[0].a[0], sm[0].a[1], sm[0].a[2], sm[0].a[3]),
                      std::make_tuple(6ull, (u64)k.want, 1ull, 255ull))
                << k.what;
        }
        // Motion 10 off the stage clears the whole presence byte, 0x81 to 0, whereas motion 0 off
        // the stage leaves it at 1 and sets nothing.
        EXPECT_EQ(rd8(c, at(S.SesUnitPresence) + 6), k.presence_after) << k.what;
        // Kind 45 skips the explosion motion but still gets a timer of 1.0; in the other cases the
        // timer stays at the 0.0 set above.
        EXPECT_EQ(M::stepTimer.get(c, mr), std::string(k.what) == "explosion defeat, kind 45" ? 1.0f : 0.0f) << k.what;
    }
}

TEST_F(ResultStepsTest, Motions16And17TakeTheCustomWeaponOff) {
    // Motion 15 is the neighbour just below the range and must leave the weapon alone.
    for (s16 m : {15, 16, 17}) {
        calls.clear();
        seq_reset();
        ResultCall r = call(2, 6, 5, {.end = 3, .motion = m});
        result_unit_motion(r);
        auto er = calls_to(fn(S.SEF_WeaponEraseCustomVREK));
        ASSERT_EQ(er.size(), m == 15 ? 0u : 1u) << m;
        if (!er.empty()) { EXPECT_EQ(std::make_tuple(er[0].a[0], er[0].a[1]), std::make_tuple(2ull, 0ull)); }
    }
}

// ---- Hit spark ----

TEST_F(ResultStepsTest, TheHitSparkComesForKind29Result25000AndPosture2) {
    // Size 20 becomes the spark's scale of 2.0 in all three directions.
    enemy_unit(0, 3, 20);
    // Kind 29 sparks by itself, while the other two causes depend on the end condition: result
    // 25000 does with end 4 but not with 3, and posture 2 with ends 8 and 2 but not with 4.
    struct Case {
        u16 kind, end;
        s32 result;
        u8 posture;
        bool spark;
    } cases[] = {
        {29, 3, 0, 0, true},     {5, 4, 25000, 0, true}, {5, 3, 25000, 0, false},
        {5, 8, 0, 2, true},      {5, 2, 0, 2, true},     {5, 4, 0, 2, false},
        {5, 4, 0, 0, false},
    };
    for (const Case& k : cases) {
        calls.clear();
        fx.clear();
        seq_reset();
        wr8(c, at(S.SesUnitPosture) + 6, k.posture);
        u32 mr = motion_rec(6);
        // Cleared so that the 30.0 checked below can only come from the spark of this pass.
        M::stepTimer.set(c, mr, 0.0f);
        ResultCall r = call(6, 1, k.kind, {.end = k.end});
        SesStepRec::word1.set(c, r.s.step_rec, (u32)k.result);
        result_hit_spark(r);
        ASSERT_EQ(fx.size(), k.spark ? 1u : 0u) << k.kind << " " << k.end << " " << k.result;
        if (!k.spark) {
            EXPECT_TRUE(sounds().empty());
            continue;
        }
        EXPECT_EQ(std::tie(fx[0].kind, fx[0].unit, fx[0].target, fx[0].node, fx[0].delay, fx[0].param),
                  std::make_tuple(56u, 6u, 1u, 0u, 0u, 1u));
        EXPECT_EQ(std::vector<float>(fx[0].scale, fx[0].scale + 3), (std::vector<float>{2.0f, 2.0f, 2.0f}));
        EXPECT_EQ(sounds(), (std::vector<std::pair<u32, u32>>{{317, 1}}));
        EXPECT_EQ(M::stepTimer.get(c, mr), 30.0f);
    }
}

// ---- Step finish ----

TEST_F(ResultStepsTest, TheFinishWithoutAPreparedSoundFreesTheRecordInTheSameCall) {
    // 999 is just below the 1000 at which prepared sounds begin, so the finish has nothing to wait
    // for and the driver's status is not asked.
    st<s16>(c, at(S.SesWeaponSoundTbl) + 2 * WEAPON, 999);
    ResultCall r = call(0, 6, 5, {.flags = 0x0040, .end = 3});
    result_finish(r);
    EXPECT_EQ(seq_count(), 0);
    // 255 is the end mark of the sequence list, so the list is empty.
    EXPECT_EQ(seq_head(), 255);
    // Both progress bits are set here, while a finish that is still waiting on its sound shows
    // 0x04 alone.
    EXPECT_EQ(M::progress.get(c, motion_rec(0)) & 0x0C, 0x0Cu);
    EXPECT_TRUE(calls_to(addr_of::SNDDRV_GetStat).empty());
}

TEST_F(ResultStepsTest, APreparedSoundHoldsTheFinishUntilItEndsAndIsReleasedOnce) {
    st<s16>(c, at(S.SesWeaponSoundTbl) + 2 * WEAPON, 1000 + 250);
    put_file(20250, {1, 2, 3, 4});
    bank(0, 250, 0);
    bank(1, -1, 0);
    // The first finish uses 1 and 2 and is held, the second does the same, and the third reads 4
    // and ends the wait. An answer left out or added would shift which call frees the record.
    stats = {1, 2, 1, 2, 4};  // each wait asks twice: neither 4 nor, the second time, 0
    ResultCall r = call(0, 6, 5, {.flags = 0x0040, .end = 3});
    result_finish(r);
    EXPECT_EQ(seq_count(), 1);
    EXPECT_EQ(M::progress.get(c, motion_rec(0)) & 0x0C, 0x04u);
    // The same ResultCall is passed again, since its sequence record is still in the list until
    // the third call.
    result_finish(r);
    EXPECT_EQ(seq_count(), 1);
    result_finish(r);
    EXPECT_EQ(seq_count(), 0);
    // Counted over all three calls: the memory is given back once, at the end, and not on each
    // call that waits. The bank entry then holds -1.
    EXPECT_EQ(main_calls_to(&DllMainCalls::FIFO_UnLockMemory).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);
    EXPECT_EQ(SesSoundSlot::sound.get(c, at(S.SesSoundSlot)), -1);
}

TEST_F(ResultStepsTest, APreparedSoundOfAnotherUnitIsNotWaitedFor) {
    // Item 870 lies at 870 - 852 = 18, and its value 1260 means prepared sound 260. Both bank
    // entries hold that sound, but for units 4 and 5, while unit 0 is acting.
    st<s16>(c, at(S.SesUseItemSoundTbl) + 2 * (870 - 852), 1000 + 260);
    bank(0, 260, 4);
    bank(1, 260, 5);
    // If the finish did ask, 1 and then the default 4 would hold it, and the count of 0 below
    // would fail.
    stats = {1};
    ResultCall r = call(0, 6, 5, {.flags = 0x0080, .end = 3}, 870);
    result_finish(r);
    EXPECT_EQ(seq_count(), 0);
    EXPECT_TRUE(calls_to(addr_of::SNDDRV_GetStat).empty());
    // The entry belongs to unit 4, so the finish of unit 0 must not release it.
    EXPECT_EQ(SesSoundSlot::sound.get(c, at(S.SesSoundSlot)), 260);
    stats.clear();
}

TEST_F(ResultStepsTest, TheFinishShowsTheHeldWeaponOnlyForKinds70And12) {
    party(0, 2, 5);
    u32 v = GlbVrekRec::at(5) + GlbVrekRec::equip;
    // The held weapon is the equipment entry with position 0. Entry 0 gets position 3, so the
    // search has to pass it and take entry 1; for the enemy the match is entry 2.
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(v, 0), 3);
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(v, 1), 0);
    GlbEquipEntry::item.set(c, GlbEquipEntry::at(v, 1), 31);
    GlbItemRec::index.set(c, GlbItemRec::at(31), 77);
    enemy_unit(0, 4, 10);
    u32 ev = GlbEnemyVrekRec::at(4) + GlbEnemyVrekRec::equip;
    for (u32 e = 0; e < 6; e++) GlbEquipEntry::pos.set(c, GlbEquipEntry::at(ev, e), e == 2 ? 0 : 1);
    GlbEquipEntry::item.set(c, GlbEquipEntry::at(ev, 2), 31);
    // The end condition counts as well as the kind: kind 70 shows the weapon with end 3 but not
    // with 5, 8 or 2. An enemy of model kind 2 does not show it even for kind 12.
    struct Case {
        u8 unit;
        u16 kind, end;
        u32 model_kind;
        bool shown;
    } cases[] = {
        {0, 70, 3, 0, true}, {0, 12, 3, 0, true}, {0, 5, 3, 0, false}, {0, 70, 5, 0, false},
        {0, 70, 8, 0, false}, {0, 70, 2, 0, false}, {6, 70, 3, 0, true}, {6, 12, 3, 2, false},
    };
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        enemy_model_kind[6] = k.model_kind;
        ResultCall r = call(k.unit, 1, k.kind, {.end = k.end});
        result_finish(r);
        auto wd = calls_to(fn(S.SEF_WeaponDispChange));
        ASSERT_EQ(wd.size(), k.shown ? 1u : 0u) << (u32)k.unit << " kind " << k.kind << " end " << k.end;
        if (k.shown) {
            // The call receives 77, the equipment row found through the item record, and not the
            // item number 31.
            EXPECT_EQ(std::make_tuple(wd[0].a[0], wd[0].a[1], wd[0].a[2], wd[0].a[3], wd[0].a[4]),
                      std::make_tuple((u64)k.unit, 77ull, 1ull, 0ull, 0ull));
        }
    }
}

TEST_F(ResultStepsTest, TheStepsStatusBitsStartTheLastingEffects) {
    // The columns s3, s4 and s5 are effect0, effect4 and effect2, with 255 for no effect. When
    // bits 0x2 and 0x4 come together, only kind 31 is started, though both shown bits are set. Bit
    // 0x4 alone also deletes a running effect2: slot 12 is passed to SEF_FuncDelete and the field
    // goes back to 255.
    struct Case {
        u32 bits;
        u8 slot5_before;
        std::vector<u32> kinds;  // SEF_FuncRgst kinds in order
        u8 shown;
        u8 s3, s4, s5;
        bool deleted;
    } cases[] = {
        {0x1, 255, {30}, 0x01, 40, 255, 255, false},
        {0x2, 255, {32}, 0x04, 255, 255, 40, false},
        {0x6, 255, {31}, 0x06, 255, 40, 255, false},
        {0x4, 12, {31}, 0x02, 255, 40, 255, true},
        {0x800000, 255, {}, 0x08, 255, 255, 255, false},
    };
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        // Reset so that the first effect registered in any pass gets slot 40, the number the cases
        // expect.
        next_slot = 40;
        u32 mr = motion_rec(0);
        M::shown.set(c, mr, 0);
        M::effect0.set(c, mr, 255);
        M::effect4.set(c, mr, 255);
        M::effect2.set(c, mr, k.slot5_before);
        // The 9 in both work bytes shows which one is cleared: bit 0x4 clears the first, bit
        // 0x800000 the second.
        wr8(c, at(S.SesStatusFxWorkA), 9);
        wr8(c, at(S.SesStatusFxWorkB), 9);
        ResultCall r = call(0, 6, 5, {.end = 3});
        SesStepRec::word3.set(c, r.s.step_rec, k.bits);
        result_finish(r);
        std::vector<u32> kinds;
        for (const FakeCall& f : calls_to(fn(S.SEF_FuncRgst))) {
            kinds.push_back((u32)f.a[0]);
            EXPECT_EQ(std::make_tuple(f.a[1], f.a[2], f.a[3], f.a[6] & 0xFFFFFFFF), std::make_tuple(0ull, 6ull, 0ull, 0xFFFFFFFFull));
        }
        EXPECT_EQ(kinds, k.kinds) << k.bits;
        EXPECT_EQ(M::shown.get(c, mr), k.shown) << k.bits;
        EXPECT_EQ(std::make_tuple(M::effect0.get(c, mr), M::effect4.get(c, mr), M::effect2.get(c, mr)),
                  std::make_tuple(k.s3, k.s4, k.s5))
            << k.bits;
        auto del = calls_to(fn(S.SEF_FuncDelete));
        ASSERT_EQ(del.size(), k.deleted ? 1u : 0u);
        if (k.deleted) { EXPECT_EQ(del[0].a[0], 12u); }
        EXPECT_EQ(rd8(c, at(S.SesStatusFxWorkA)), (k.bits & 4) ? 0 : 9);
        EXPECT_EQ(rd8(c, at(S.SesStatusFxWorkB)), (k.bits & 0x800000) ? 0 : 9);
    }
    // Kind 110 starts none.
    calls.clear();
    seq_reset();
    ResultCall r = call(0, 6, 110, {.end = 3});
    // The three bits that start effects for kind 5 are all set, so it is the kind that prevents
    // them.
    SesStepRec::word3.set(c, r.s.step_rec, 0x7);
    result_finish(r);
    EXPECT_TRUE(calls_to(fn(S.SEF_FuncRgst)).empty());
}

TEST_F(ResultStepsTest, TheFinishSetsThePostureOrTheIdleMotion) {
    // Row 1 is the idle motion for posture 1 with kind 40, and row 4 the one for a unit off the
    // stage with kind 110. Row 0 is not written, and its value 0 is the standing motion the cases
    // expect.
    st<u16>(c, at(S.SesSeqMotionKindTbl) + 4 * 1, 61);
    st<u16>(c, at(S.SesSeqMotionKindTbl) + 4 * 1 + 2, 62);
    st<u16>(c, at(S.SesSeqMotionKindTbl) + 4 * 4, 64);
    enemy_unit(0, 3, 10);
    // Kinds 9 and 91 change the posture to 1 and 2 and start no motion. Kind 1 goes from motion 7
    // to 8, unless shown bit 0x02 is set or the model is special; then it takes 0. In posture 1 or
    // 2 an ordinary kind uses SES_StartMotion instead of SES_SetMotion, and a defeat with end 2
    // uses neither.
    struct Case {
        const char* what;
        u8 unit;
        u16 kind, end;
        u8 posture, presence, shown;
        u16 mkind;
        u32 model_kind;
        std::vector<u64> set;    // SES_SetMotion (unit, kind, 1, 255), empty none
        std::vector<u64> start;  // SES_StartMotion (unit, kind)
        u8 posture_after;
    } cases[] = {
        {"kind 9", 0, 9, 3, 0, 0, 0, 0, 0, {}, {}, 1},
        {"kind 91", 0, 91, 3, 0, 0, 0, 0, 0, {}, {}, 2},
        {"kind 28", 0, 28, 3, 0, 0, 0, 0, 0, {}, {}, 0},
        {"standing", 0, 5, 3, 0, 0, 0, 0, 0, {0, 0, 1, 255}, {}, 0},
        {"kind 1 from motion 7", 0, 1, 3, 0, 0, 0, 7, 0, {0, 8, 1, 255}, {}, 0},
        {"kind 1 from motion 7, effect 31", 0, 1, 3, 0, 0, 0x02, 7, 0, {0, 0, 1, 255}, {}, 0},
        {"kind 1, special model", 6, 1, 3, 0, 0, 0, 7, 2, {6, 0, 1, 255}, {}, 0},
        {"posture 1, kind 40", 0, 40, 3, 1, 0, 0, 0, 0, {0, 61, 1, 255}, {}, 1},
        {"off the stage, kind 110", 6, 110, 3, 0, 1, 0, 0, 2, {6, 64, 1, 255}, {}, 0},
        {"posture 1", 0, 5, 3, 1, 0, 0, 0, 0, {}, {0, 9}, 1},
        {"posture 2", 0, 5, 3, 2, 0, 0, 0, 0, {}, {0, 12}, 2},
        {"posture 2, special model", 6, 5, 3, 2, 0, 0, 0, 2, {}, {6, 2}, 2},
        {"defeat", 0, 5, 2, 1, 0, 0, 0, 0, {}, {}, 1},
    };
    // Row 4's special-model column.
    st<u16>(c, at(S.SesSeqMotionKindTbl) + 4 * 4 + 2, 64);
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        enemy_model_kind[6] = k.model_kind;
        wr8(c, at(S.SesUnitPosture) + k.unit, k.posture);
        wr8(c, at(S.SesUnitPresence) + k.unit, k.presence);
        u32 mr = motion_rec(k.unit);
        M::shown.set(c, mr, k.shown);
        M::kind.set(c, mr, k.mkind);
        ResultCall r = call(k.unit, 1, k.kind, {.end = k.end});
        result_finish(r);
        std::vector<u64> set, start;
        // Each loop keeps just the last call, so the count of both functions together is checked
        // below to catch a second motion.
        for (const FakeCall& f : calls_to(fn(S.SES_SetMotion))) set = {f.a[0], f.a[1], f.a[2], f.a[3]};
        for (const FakeCall& f : calls_to(fn(S.SES_StartMotion))) start = {f.a[0], f.a[1]};
        EXPECT_EQ(calls_to(fn(S.SES_SetMotion)).size() + calls_to(fn(S.SES_StartMotion)).size(),
                  k.set.empty() && k.start.empty() ? 0u : 1u)
            << k.what;
        EXPECT_EQ(set, k.set) << k.what;
        EXPECT_EQ(start, k.start) << k.what;
        EXPECT_EQ(rd8(c, at(S.SesUnitPosture) + k.unit), k.posture_after) << k.what;
        // Whichever way the finish takes, it must free the sequence record in the same call.
        EXPECT_EQ(seq_count(), 0) << k.what;
    }
}

TEST_F(ResultStepsTest, TheFinishClosesTheInformationWindowForMessagesAndItsKinds) {
    // A message such as 12 closes the window whatever the open byte says, and so do kinds 102 and
    // 39. Kind 46 closes it only while the byte is set, and kinds 5 and 49 without a message leave
    // it open.
    struct Case {
        u16 kind, message;
        u8 open;
        bool closed;
    } cases[] = {
        {5, 0xFFFF, 1, false}, {5, 12, 0, true},     {46, 0xFFFF, 1, true}, {46, 0xFFFF, 0, false},
        {64, 0xFFFE, 1, true}, {102, 0xFFFF, 0, true}, {39, 0xFFFF, 0, true}, {49, 0xFFFF, 1, false},
    };
    for (const Case& k : cases) {
        calls.clear();
        seq_reset();
        wr8(c, at(S.SesInfoMsgOpen), k.open);
        // End 2 keeps the finish from setting an idle motion, so the passes differ only in what
        // concerns the window.
        ResultCall r = call(0, 6, k.kind, {.end = 2, .message = k.message});
        result_finish(r);
        EXPECT_EQ(calls_to(fn(S.INFOW_Close)).size(), k.closed ? 1u : 0u) << k.kind << " " << k.message;
        EXPECT_EQ(seq_count(), 0);
    }
}
}  // namespace
