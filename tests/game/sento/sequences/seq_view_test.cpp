// The helpers every action-sequence routine shares: the two forms of the
// start delay, the release and the finish (also under the engine's chain
// run), the actor's result record, the random unit orders, the held
// weapons, the idle motions and status-effect flags of a closing action,
// and the prepared unit sounds.
#include <string>
#include <utility>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/main/core/sys_random.h"
#include "game/sento/sequences/seq_view.h"
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/sequences/sequence_close_fixture.h"

namespace {
using Log = std::vector<std::string>;
using H = SesHandlerRec;

// Runs the shared sequence helpers directly on emulated game memory and checks what they leave
// there. A test starts records with record(), which links them into the engine's handler chain,
// and passes the helper either a view() of a record or its index. Results are read back from the
// chain, the free list, the bank entries or the log of faked calls. That log and the pool outlive
// a single case, so loops over cases clear the log or reset the pool before they count anything.
class SeqViewTest : public SequenceCloseFixture {
protected:
    // The leading :: is needed because the fixture has its own seq_rec(i), which gives the
    // record's address and would hide the free function that builds the view.
    SeqRec view(u8 i) const { return ::seq_rec(c, S, i); }
    // The routine named here matters little: most tests never run it and just need a linked record
    // with a known unit and delay.
    u8 record(float delay = 0.0f, u8 unit = 0) { return seq_start(S.SES_PlayActionEndSeq, {.unit = unit, .delay = delay}); }
    // The draw that scales to k of 11.
    static u32 draw_for(u32 k) { return (((k << 24) + 10) / 11) << 8; }
};

TEST_F(SeqViewTest, TheRecordViewReadsTheEnginesFields) {
    step(4, 2, 9, 33);
    // 0x8123 has its top bit set, so a view that read the field as a signed 16-bit value would
    // give a negative number and fail below.
    u8 i = seq_start(S.SES_PlayActionEndSeq, {.unit = 2, .second = 9, .kind = 33, .a = 0x8123, .b = 7, .step = 4});
    SeqRec s = view(i);
    EXPECT_EQ(s.rec, seq_rec(i));
    EXPECT_EQ(s.unit, 2);
    EXPECT_EQ(s.second, 9);
    EXPECT_EQ(s.kind, 33);
    EXPECT_EQ(s.a, 0x8123);
    EXPECT_EQ(s.b, 7);
    EXPECT_EQ(s.step_rec, SesStepRec::at(at(S.SesStepTbl), 4));
}

TEST_F(SeqViewTest, TestFirstStartsOnCallFourAndLowerFirstOnCallThreeOfADelayOfThree) {
    struct Case {
        bool lower_first;
        // Test first, delay 3 by 1: calls one to three see 3, 2 and 1 and wait, and call four sees
        // 0 and starts. Lower first, the same delay falls to 2, 1 and 0, so call three starts.
        // With a frame step of 2 the test-first form sees 3, 1 and -1 and starts on call three,
        // while the lower-first form still needs three calls: it is given no layout and lowers by
        // 1 whatever the step.
        float delay, frame_step;
        int starts_on;
    } cases[] = {
        {false, 3.0f, 1.0f, 4}, {false, 2.0f, 1.0f, 3}, {false, 0.0f, 1.0f, 1}, {false, 3.0f, 2.0f, 3},
        {false, 0.5f, 1.0f, 2}, {true, 3.0f, 1.0f, 3},  {true, 3.0f, 2.0f, 3},  {true, 0.0f, 1.0f, 1},
        {true, 0.5f, 1.0f, 1},  {true, 1.5f, 1.0f, 2},
    };
    for (const Case& k : cases) {
        seq_reset();
        st<float>(c, at(S.SesFrameStep), k.frame_step);
        u8 i = record(k.delay);
        // n is the number of the call that starts. The loop's bound of 10 turns a wait that never
        // ends into a failed comparison instead of a hang.
        int n = 1;
        while (n < 10 && (k.lower_first ? seq_wait_lower_first(c, view(i)) : seq_wait_test_first(c, S, view(i)))) n++;
        EXPECT_EQ(n, k.starts_on) << (k.lower_first ? "lower first " : "test first ") << k.delay << " by "
                                  << k.frame_step;
    }
}

TEST_F(SeqViewTest, OnlyTheLastRecordReleases) {
    // 255 ends the chain and becomes 254 on release. 3 and 0 name a follower and must survive, or
    // the rest of the chain would be lost; 254 shows that releasing twice changes nothing.
    for (u8 next : {(u8)255, (u8)3, (u8)254, (u8)0}) {
        seq_reset();
        u8 i = record();
        H::link.set(c, seq_rec(i), next);
        seq_release(c, view(i));
        EXPECT_EQ(seq_next(i), next == 255 ? 254 : next) << (int)next;
    }
}

TEST_F(SeqViewTest, TheFinishUnlinksFreesAndCountsDown) {
    // The only record: the chain empties.
    u8 only = record();
    // The freed index goes to the front of the free list: it becomes the head and its free-next
    // entry takes the old head.
    seq_finish(c, S, only);
    EXPECT_EQ(seq_head(), 255);
    EXPECT_EQ(seq_count(), 0);
    EXPECT_EQ(rd8(c, at(S.SesHandlerFreeHead)), only);
    EXPECT_EQ(rd8(c, at(S.SesHandlerFreeNext) + only), 1);  // the free head it took over

    // The head, the middle and the tail of three.
    for (u32 pos = 0; pos < 3; pos++) {
        seq_reset();
        u8 r[3] = {record(), record(), record()};
        seq_finish(c, S, r[pos]);
        std::vector<u8> left;
        for (u32 k = 0; k < 3; k++)
            if (k != pos) left.push_back(r[k]);
        EXPECT_EQ(seq_chain(), left) << pos;
        EXPECT_EQ(seq_count(), 2) << pos;
        EXPECT_EQ(rd8(c, at(S.SesHandlerFreeHead)), r[pos]);
        // Three records taken from a fresh pool leave 3 as the free head, so that is what the
        // freed record must point to, whichever of the three it was.
        EXPECT_EQ(rd8(c, at(S.SesHandlerFreeNext) + r[pos]), 3);
        // Unlinking changes the neighbours' path round the record but not its own link. A chain
        // walk that is standing on the record when it finishes needs that link to reach the
        // follower.
        EXPECT_EQ(seq_next(r[pos]), pos == 2 ? 255 : r[pos + 1]) << "its own next is left as it was";
    }
}

TEST_F(SeqViewTest, ARecordFinishingInTheMiddleOfTheEnginesRunStillHasItsFollowerCalled) {
    std::vector<u8> ran;
    u32 routines = scratch(16);
    for (u32 k = 0; k < 3; k++)
        fake(routines + 4 * k, [&ran, k](EeCtx* c) {
            u8 i = arg<u8>(c, 0);
            ran.push_back(i);
            // The middle record finishes itself while the engine is still walking the chain, so
            // the walk has to go on from a record that is already on the free list.
            if (k == 1) seq_finish(c, S, i);
        }, "routine");
    u8 r[3];
    for (u32 k = 0; k < 3; k++) {
        r[k] = record();
        H::routine.set(c, seq_rec(r[k]), routines + 4 * k);
    }
    u32 w = scratch(SesSceneWork::SIZE);
    SesSceneWork::phase.set(c, w, 2);
    run(S.SES_PlayMain, {w});
    // The third record would be missing here if finishing cleared the link of the second.
    EXPECT_EQ(ran, (std::vector<u8>{r[0], r[1], r[2]}));
    EXPECT_EQ(seq_chain(), (std::vector<u8>{r[0], r[2]}));
    EXPECT_EQ(seq_count(), 2);
}

TEST_F(SeqViewTest, TheActorsResultRecordIsTheFirstOfItsUnitOrTheEighth) {
    for (u32 k = 0; k < 8; k++) kekka(k, (u8)(20 + k));
    // Unit 6 now stands in records 2 and 5, and the lower one must win. Unit 9 really is in record
    // 7, which is also the answer for the absent unit 3, so the returned address alone does not
    // tell a caller that a unit was found.
    kekka(2, 6);
    kekka(5, 6);
    kekka(7, 9);
    u32 tbl = at(S.SentoKekkaTbl);
    EXPECT_EQ(seq_kekka(c, S, 6), tbl + 2 * SentoKekkaRec::SIZE);
    EXPECT_EQ(seq_kekka(c, S, 20), tbl);
    EXPECT_EQ(seq_kekka(c, S, 9), tbl + 7 * SentoKekkaRec::SIZE);
    EXPECT_EQ(seq_kekka(c, S, 3), tbl + 7 * SentoKekkaRec::SIZE);
}

TEST_F(SeqViewTest, TheUnitOrdersMakeTwentyCountedSwapsOfTheUnitsOnTheStage) {
    // Bit 0 takes a unit off the stage, with or without 0x80 beside it; 0x80 alone does not. Units
    // 4 and 9 therefore drop out and 7 stays.
    presence(4, 0x01);
    presence(9, 0x81);
    presence(7, 0x80);  // defeated, still on the stage
    // One uncounted pair (2, 2), then (0, 10) and nineteen times (1, 2).
    std::vector<u32> d{draw_for(2), draw_for(2), draw_for(0), draw_for(10)};
    // The pair (2, 2) picks one place twice and does not count, so (0, 10) and these nineteen make
    // the twenty. The first moves unit 0 to the end and a 255 to the front; an odd number of swaps
    // of places 1 and 2 leaves them exchanged.
    for (int n = 0; n < 19; n++) d.insert(d.end(), {draw_for(1), draw_for(2)});
    script_draws({});
    scripted.assign(d.begin(), d.end());
    SeqUnitOrders o;
    seq_unit_orders(c, 0, S, o);
    // Before: 0 1 2 3 5 6 7 8 10 255 255.
    EXPECT_EQ(std::vector<u8>(o.all, o.all + 11), (std::vector<u8>{255, 2, 1, 3, 5, 6, 7, 8, 10, 255, 0}));
    // The two side lists keep the shuffled order of the full list, skip its 255s and are filled up
    // with 255 at the end: 2, 1, 3, 5, 0 are the units below 6 as they come.
    EXPECT_EQ(std::vector<u8>(o.friends, o.friends + 6), (std::vector<u8>{2, 1, 3, 5, 0, 255}));
    EXPECT_EQ(std::vector<u8>(o.enemies, o.enemies + 5), (std::vector<u8>{6, 7, 8, 10, 255}));
}

// On the game's own generator the draws run in place: the orders, the seed
// and the registers must be those of the same draws made as calls, which a
// stand-in wrapping the game's body (another table entry) makes.
TEST_F(SeqViewTest, TheUnitOrdersOnTheGamesGeneratorMatchTheDrawsAsCalls) {
    presence(4, 0x01);
    presence(9, 0x81);
    struct Run {
        std::vector<u8> orders;
        u32 seed;
        u64 v0, ra;
    };
    auto run = [&](u32 seed) {
        wr32(c, RND_SEED, seed);
        // Both ways of drawing start from the same known v0, so a path that fails to leave the
        // last draw's result there shows up as a difference.
        c->r[R_V0].d[0] = 0x1234;
        SeqUnitOrders o;
        seq_unit_orders(c, 0x2000, S, o);
        Run r{std::vector<u8>(o.all, o.all + 11), rd32(c, RND_SEED), c->r[R_V0].d[0], c->r[R_RA].d[0]};
        r.orders.insert(r.orders.end(), o.friends, o.friends + 6);
        r.orders.insert(r.orders.end(), o.enemies, o.enemies + 5);
        return r;
    };
    // Seeds whose draws give negative words (v0 sign-extended) and pairs
    // of one index twice (uncounted swaps).
    const u32 seeds[] = {0u, 0x2468ACE1u, 0xFFFFFFFFu, 0x80000000u};
    std::vector<Run> own;
    for (u32 seed : seeds) own.push_back(run(seed));
    u32 draws = 0;
    fake(addr_of::RND_Godo0, [&](EeCtx* c) {
        draws++;
        RND_Godo0(c);
    }, "RND_Godo0");
    for (u32 k = 0; k < 4; k++) {
        draws = 0;
        Run called = run(seeds[k]);
        EXPECT_GE(draws, 40u) << k;
        EXPECT_EQ(own[k].orders, called.orders) << k;
        EXPECT_EQ(own[k].seed, called.seed) << k;
        EXPECT_EQ(own[k].v0, called.v0) << k;
        EXPECT_EQ(own[k].ra, called.ra) << k;
    }
}

TEST_F(SeqViewTest, TheHeldWeaponIsTheFirstOfSixEntriesInPlaceZero) {
    party(1, 3, 12);
    u32 list = GlbVrekRec::at(12) + GlbVrekRec::equip;
    for (u32 e = 0; e < 7; e++) GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, e), 5);
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, 6), 0);  // a seventh entry is not looked at
    GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, 6), 99);
    // Place 0 occurs only in the seventh entry here, so the search ends without a weapon and
    // answers 0xFFFF.
    EXPECT_EQ(seq_held_weapon(c, 1), 0xFFFF);
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, 4), 0);
    GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, 4), 321);
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, 5), 0);
    GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, 5), 322);
    EXPECT_EQ(seq_held_weapon(c, 1), 321);

    enemy(2, 44, 1000, 70);
    u32 elist = GlbEnemyVrekRec::at(70) + GlbEnemyVrekRec::equip;
    // Entry 0 is moved out of place 0 so that entry 1, whose place is left at 0, becomes the first
    // match.
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(elist, 0), 1);
    GlbEquipEntry::item.set(c, GlbEquipEntry::at(elist, 1), 640);
    EXPECT_EQ(seq_held_weapon(c, 8), 640);

    // The display call is given the item record's index, 55, not the item number 321. With no
    // weapon held, 0xFFFF is passed on as it is.
    GlbItemRec::index.set(c, GlbItemRec::at(321), 55);
    u32 list0 = GlbVrekRec::at(0) + GlbVrekRec::equip;
    for (u32 e = 0; e < 6; e++) GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list0, e), 2);
    seq_show_weapon(c, 0, S, 1);
    seq_show_weapon(c, 0, S, 0);  // unit 0 holds nothing in place 0
    EXPECT_EQ(log_of("SEF_WeaponDispChange"), (Log{"SEF_WeaponDispChange 1 55 1 0 1", "SEF_WeaponDispChange 0 65535 1 0 1"}));
}

TEST_F(SeqViewTest, TheIdleMotionFollowsThePostureAndAsksTheModelClassOnlyForOne) {
    // A model kind of 2 replaces motions 9 and 12 by 2. The kind is asked for enemies in posture 1
    // or 2; a party unit, or an enemy in posture 0 or 3, gets its answer without the query.
    enemy_model_kind[7] = 2;
    struct Case {
        u32 unit;
        u8 posture;
        u32 want;
        size_t asks;
    } cases[] = {
        {0, 0, 0, 0}, {0, 1, 9, 0}, {0, 2, 12, 0}, {0, 3, 0, 0}, {6, 1, 9, 1}, {6, 2, 12, 1},
        {7, 1, 2, 1}, {7, 2, 2, 1},  {7, 0, 0, 0}, {7, 3, 0, 0},
    };
    for (const Case& k : cases) {
        calls.clear();
        posture(k.unit, k.posture);
        EXPECT_EQ(seq_idle_motion(c, 0, S, k.unit), k.want) << k.unit << " posture " << (int)k.posture;
        EXPECT_EQ(log_of("SES_GetEnemyModelKind").size(), k.asks);
    }
}

TEST_F(SeqViewTest, StatusEffectsAreFlaggedForThirtyThirtyOneAndThirtyTwoWithoutThirtyOne) {
    for (u8 bits = 0; bits < 8; bits++) {
        effects(3, bits);
        seq_show_status_effects(c, S, 3);
        // Any of the low three bits sets 0x80 and the bits themselves stay. 0x48 below has none of
        // them, so it must come back unchanged.
        EXPECT_EQ(effects(3), bits ? (u8)(bits | 0x80) : 0) << (int)bits;
    }
    effects(3, 0x48);  // other bits alone
    seq_show_status_effects(c, S, 3);
    EXPECT_EQ(effects(3), 0x48);
}

TEST_F(SeqViewTest, ABankSoundIsTheUnitsInItsPair) {
    // Entries 0 and 1 form the voice pair, 2 and 3 the enemy pair. The last argument of the search
    // is the pair's first entry, so a sound in the other pair is not found: 246 of unit 8 gives -1
    // from 0 and 3 from 2.
    bank(0, 300, 4);
    bank(1, 300, 2);
    bank(2, 246, 7);
    bank(3, 246, 8);
    EXPECT_EQ(seq_bank_find(c, S, 300, 2, 0), 1);
    EXPECT_EQ(seq_bank_find(c, S, 300, 4, 0), 0);
    EXPECT_EQ(seq_bank_find(c, S, 300, 5, 0), -1);
    EXPECT_EQ(seq_bank_find(c, S, 246, 8, 0), -1);
    EXPECT_EQ(seq_bank_find(c, S, 246, 8, 2), 3);
    EXPECT_EQ(seq_bank_find(c, S, 300, 2, 2), -1);
}

TEST_F(SeqViewTest, AUnitsVoiceIsOneOfTheVoicesInTheVoicePair) {
    struct Case {
        s32 sound0;
        u32 unit0;
        s32 sound1;
        u32 unit1;
        s32 want;  // the entry for unit 4
    } cases[] = {
        {227, 4, 231, 4, 0}, {226, 4, 231, 4, 1}, {232, 4, 227, 4, 1}, {229, 3, 229, 4, 1},
        {-1, 4, 230, 5, -1}, {240, 4, -1, 0, -1},
    };
    for (const Case& k : cases) {
        bank(0, k.sound0, k.unit0);
        bank(1, k.sound1, k.unit1);
        bank(2, 228, 4);  // the enemy pair is not looked at
        EXPECT_EQ(seq_bank_voice(c, S, 4), k.want) << k.sound0 << " " << k.sound1;
    }
}

TEST_F(SeqViewTest, ABankSoundEndsOnFourOrOnASecondQueryAnsweringZero) {
    struct Case {
        std::deque<s32> stats;
        bool ended;
        size_t queries;
    } cases[] = {{{4}, true, 1}, {{1, 0}, true, 2}, {{0, 0}, true, 2}, {{0, 4}, false, 2}, {{1, 1}, false, 2}};
    for (const Case& k : cases) {
        calls.clear();
        bank(1, 231, 5);
        // The other entry of the pair has to be free, or it could hold the same sound and keep the
        // memory block from being released.
        bank(0, -1, 0);
        stats = k.stats;
        EXPECT_EQ(seq_bank_release(c, 0, S, 1), k.ended) << k.stats.front();
        EXPECT_EQ(log_of("SNDDRV_GetStat").size(), k.queries);
        EXPECT_EQ(bank_sound(1), k.ended ? -1 : 231);
        if (!k.ended) continue;
        s32 b = block_of(231);
        EXPECT_EQ(log_of("FIFO_UnLockMemory"), (Log{"FIFO_UnLockMemory " + std::to_string(b)}));
        EXPECT_EQ(log_of("FIFO_OpenMemory"), (Log{"FIFO_OpenMemory " + std::to_string(b)}));
        EXPECT_EQ(main_calls_to(&DllMainCalls::SNDDRV_GetFileId).size(), 2u) << "the block is looked up for each call";
    }
    // Leftover answers would mean that some case asked the driver less often than its script
    // allows.
    EXPECT_TRUE(stats.empty()) << stats.size();
    // A free entry is done at once; the other entry holding the sound keeps the data.
    calls.clear();
    bank(1, -1, 0);
    EXPECT_TRUE(seq_bank_release(c, 0, S, 1));
    EXPECT_TRUE(log().empty());
    bank(0, 231, 5);
    // Both entries hold 231 for different units. Releasing one clears its entry but must not
    // unlock the block that the other still uses.
    bank(1, 231, 6);
    EXPECT_TRUE(seq_bank_release(c, 0, S, 0));
    EXPECT_TRUE(log_of("FIFO_UnLockMemory").empty());
    EXPECT_EQ(bank_sound(0), -1);
    EXPECT_EQ(bank_sound(1), 231);
    // The enemy pair: its other entry keeps the data, an entry of the voice
    // pair does not.
    calls.clear();
    bank(1, 246, 7);
    bank(2, 246, 7);
    bank(3, 246, 8);
    // Entry 3 goes first while entry 2 still holds 246, so the block stays locked. Releasing entry
    // 2 then unlocks it even though entry 1 holds 246 too, because just the entry's own pair is
    // searched.
    EXPECT_TRUE(seq_bank_release(c, 0, S, 3));
    EXPECT_TRUE(log_of("FIFO_UnLockMemory").empty());
    EXPECT_TRUE(seq_bank_release(c, 0, S, 2));
    EXPECT_EQ(log_of("FIFO_UnLockMemory"), (Log{"FIFO_UnLockMemory " + std::to_string(block_of(246))}));
    EXPECT_EQ(bank_sound(1), 246);
    EXPECT_EQ(bank_sound(2), -1);
    EXPECT_EQ(bank_sound(3), -1);
}
TEST_F(SeqViewTest, ABankSoundPlaysFromItsBlockAndStartsOnlyOnceTheDriverTookIt) {
    sound_file[246] = 16740;
    u32 data = put_file(16740, {1, 2, 3, 4});
    const std::pair<u32, const char*> chain[] = {
        {main_call(&DllMainCalls::SNDDRV_GetFileId), "GetFileId"},
        {addr_of::DISC_GetFifoId, "GetFifoId"},
        {addr_of::FIFO_GetHandle, "GetHandle"},
        {addr_of::FIFO_GetAddress, "GetAddress"},
        {main_call(&DllMainCalls::SNDDRV_RegistSndData_USR), "Regist"},
        {main_call(&DllMainCalls::SNDDRV_StartSound), "Start"},
    };
    // An answer of 0 from the registration means the driver took the data; with -1 or -2 the
    // helper must report failure and not start the sound.
    for (s32 answer : {0, -1, -2}) {
        calls.clear();
        fake(main_call(&DllMainCalls::SNDDRV_RegistSndData_USR), [answer](EeCtx* c) { ret(c, answer); },
             "SNDDRV_RegistSndData_USR");
        // Only the sound number's low 16 bits count.
        EXPECT_EQ(seq_bank_play(c, 0, S, 0x10000 + 246), answer == 0) << answer;
        // Keeps just the calls named in the chain, in the order made, so that a start before the
        // registration, or a lookup out of turn, fails the comparison.
        Log order;
        for (const FakeCall& k : calls)
            for (const auto& [addr, name] : chain)
                if (k.addr == addr) order.push_back(name);
        Log want{"GetFileId", "GetFifoId", "GetHandle", "GetAddress", "Regist"};
        if (answer == 0) want.push_back("Start");
        EXPECT_EQ(order, want) << answer;
        EXPECT_EQ(main_calls_to(&DllMainCalls::SNDDRV_GetFileId).at(0).a[0], 246u);
        auto reg = main_calls_to(&DllMainCalls::SNDDRV_RegistSndData_USR);
        ASSERT_EQ(reg.size(), 1u);
        EXPECT_EQ(reg[0].a[0], 246u);
        EXPECT_EQ((u32)reg[0].a[1], data);
        EXPECT_EQ(reg[0].a[2], 0u);
        // This loop checks nothing when the sound was not started; the order comparison above
        // already settles whether a start took place.
        for (const FakeCall& k : main_calls_to(&DllMainCalls::SNDDRV_StartSound)) EXPECT_EQ(k.a[0], 246u);
    }
}
}  // namespace
