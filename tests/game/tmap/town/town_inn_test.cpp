/*
 * Checks the town's inn routines: what a stay or a rest costs and restores, and which guests may
 * join or leave. Each test writes records through c, runs one routine with run_in and reads back
 * memory or the return value; called services are replaced through hook, and calls_to gives their
 * recorded arguments. Battle slots name member records by index and member records name
 * characters, so the party tests set both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using M = GlbPartyMemberRec;

class TownInnTest : public TownFixture {
protected:
    static constexpr u32 OUT = 0x1ECA000;
    // The slot table and member record m of each occupied slot holding
    // character chara[m]; the other member records empty.
    void party(std::vector<u8> slots, std::vector<u8> chara) {
        // Writes the whole table, so slots past the given list turn empty and nothing carries over
        // from an earlier case.
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, s < slots.size() ? slots[s] : 0xFF);
        for (u32 m = 0; m < M::COUNT; m++) M::chara.set(c, M::at(m), m < chara.size() ? chara[m] : 0xFF);
    }
    void guest(u32 ch, u16 flags) { GlbPilotRec::flags.set(c, GlbPilotRec::at(ch), flags); }
    std::vector<u8> slots() {
        std::vector<u8> v;
        for (u32 s = 0; s < GLB_SLOTS; s++) v.push_back(GlbBattleSlot.get(c, s));
        return v;
    }
};

TEST_F(TownInnTest, TheCreditsAreTheRowsPricesSignExtended) {
    u32 row = global(T, T.YadoyaTable_GetYadoyaCredit_hi) + 4 * YadoyaRow::SIZE;
    YadoyaRow::stay.set(c, row, -1);
    YadoyaRow::rest.set(c, row, 0);
    run_in(T, T.TownNaibu_GetYadoyaCredit, {4, OUT});
    EXPECT_EQ((s32)rd32(c, OUT), -1);
    EXPECT_EQ((s32)rd32(c, OUT + 4), 0);
}

// Member 0 rides character 2 (unit down), member 1 character 5; a record
// that no slot names is left alone.
TEST_F(TownInnTest, AStayRestoresEveryMemberARestOnlyThePilotsOfUnitsNotDownAndNeitherHasAFloor) {
    for (bool stay : {true, false}) {
        party({1, 0}, {2, 5, 6});
        for (u32 m = 0; m < 3; m++) {
            u32 r = M::at(m);
            M::tp.set(c, r, 1), M::hp.set(c, r, 2), M::charJyotai.set(c, r, 0x0F), M::vrekJyotai.set(c, r, 0x41);
        }
        // Only bit 0x40 now differs between the two units' states; it is what makes member 0's
        // unit count as down.
        M::vrekJyotai.set(c, M::at(1), 0x01);
        for (u32 ch : {2u, 5u, 6u}) {
            // The maxima carry the character number, so 105 and 1005 below can only come from
            // character 5.
            GlbPilotRec::maxTp.set(c, GlbPilotRec::at(ch), (s16)(100 + ch));
            GlbVrekRec::maxHp.set(c, GlbVrekRec::at(ch), (s16)(1000 + ch));
        }
        GlbMoney.set(c, 100);
        run_in(T, stay ? T.TownNaibu_ShukuhakuShuri : T.TownNaibu_Kyukei, {300});
        // 100 - 300 = -200: the price is taken off even when the money does not cover it.
        EXPECT_EQ(GlbMoney.get(c), -200);
        u32 down = M::at(0), up = M::at(1), away = M::at(2);
        EXPECT_EQ(M::tp.get(c, up), 105);
        EXPECT_EQ(M::charJyotai.get(c, up), 0);
        EXPECT_EQ(M::hp.get(c, up), stay ? 1005 : 2);
        EXPECT_EQ(M::vrekJyotai.get(c, up), stay ? 0u : 0x01u);
        EXPECT_EQ(M::tp.get(c, down), stay ? 102 : 1);
        EXPECT_EQ(M::charJyotai.get(c, down), stay ? 0 : 0x0F);
        EXPECT_EQ(M::hp.get(c, down), stay ? 1002 : 2);
        EXPECT_EQ(M::tp.get(c, away), 1);
    }
}

TEST_F(TownInnTest, GuestsJoinOnlyIntoARoomyPartyAndLeaveByTheirFlagAlone) {
    struct Case {
        const char* what;
        std::vector<u8> slots, chara;
        u32 ch;
        u16 flags;
        s32 join, leave;
    };
    // Joining takes flag bit 0, a free slot and a character that no slot leads to; leaving looks
    // at bit 0 only. In the last case character 7 has member record 1, but the one used slot names
    // record 0, so it counts as outside.
    const Case cases[] = {
        {"a guest outside", {0, 1}, {3, 4}, 7, 0x01, 1, 1},
        {"no guest", {0, 1}, {3, 4}, 7, 0x0E, -1, -1},
        {"already in", {0, 1}, {3, 7}, 7, 0x01, -1, 1},
        {"a full party", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, 7, 0x01, -1, 1},
        {"a record no slot names", {0}, {3, 7}, 7, 0x01, 1, 1},
    };
    for (const Case& k : cases) {
        party(k.slots, k.chara);
        guest(k.ch, k.flags);
        EXPECT_EQ(run_in(T, T.TownNaibu_AddGuestChk, {k.ch}), k.join) << k.what;
        EXPECT_EQ(run_in(T, T.TownNaibu_SubPtMemberChk, {k.ch}), k.leave) << k.what;
    }
}

TEST_F(TownInnTest, AJoiningGuestGoesToTheJoinServiceWithItsFlagBits) {
    u32 join = hook(T, T.TownNaibu_AddGuest_PartyJoin_jal);
    // 0x800B has bits 0, 1 and 3 set and bit 2 clear, giving 1, 1, 0, 1 after the character
    // number; bit 15 must not show up there.
    guest(9, 0x800B);
    run_in(T, T.TownNaibu_AddGuest, {9});
    std::vector<FakeCall> got = calls_to(join);
    ASSERT_EQ(got.size(), 1u);
    const FakeCall& k = got[0];
    EXPECT_EQ((std::vector<u64>{k.a[0], k.a[1], k.a[2], k.a[3], k.a[4]}), (std::vector<u64>{9, 1, 1, 0, 1}));
}

TEST_F(TownInnTest, ALeavingGuestIsClearedAndTheSlotsCloseUp) {
    struct Case {
        std::vector<u8> slots, chara;
        u32 member;
        std::vector<u8> after;
    };
    // In the first case character 7 is member 0, held by slot 1: that entry goes, 5 moves down and
    // 0xFF fills the end. In the second it holds the last slot, so nothing moves.
    const Case cases[] = {
        {{3, 0, 5}, {7, 1, 1, 2, 1, 4}, 0, {3, 5, 0xFF, 0xFF, 0xFF, 0xFF}},
        {{1, 2, 3, 4, 5, 0}, {7, 1, 1, 2, 1, 4}, 0, {1, 2, 3, 4, 5, 0xFF}},
        {{4, 1, 2}, {1, 0, 0, 2, 7, 3}, 4, {1, 2, 0xFF, 0xFF, 0xFF, 0xFF}},
        // A member record no slot names: the slot table stays as it is.
        {{1, 2, 3, 4, 5, 2}, {7, 0, 3, 1, 5, 6}, 0, {1, 2, 3, 4, 5, 2}},
    };
    for (const Case& k : cases) {
        u32 first = hook(T, T.TownNaibu_SubGuest_LeaveFirst_jal);
        u32 second = hook(T, T.TownNaibu_SubGuest_LeaveSecond_jal);
        party(k.slots, k.chara);
        GlbVehicle.set(c, 0x5A);
        u32 r = M::at(k.member);
        M::charge.set(c, r, 3), M::tp.set(c, r, 4), M::hp.set(c, r, 5), M::charJyotai.set(c, r, 6);
        M::vrekJyotai.set(c, r, 7);
        run_in(T, T.TownNaibu_SubGuest, {7});
        EXPECT_EQ(slots(), k.after) << (u32)k.slots[0];
        EXPECT_EQ(GlbVehicle.get(c), 0x5A);
        // Byte 0 is left out because it is the character number, which becomes 0xFF and not 0.
        for (u32 b = 1; b < M::SIZE; b++) EXPECT_EQ(rd8(c, r + b), 0u) << b;
        EXPECT_EQ(M::chara.get(c, r), 0xFF);
        for (u32 fn : {first, second}) {
            ASSERT_EQ(calls_to(fn).size(), 1u);
            EXPECT_EQ(calls_to(fn)[0].a[0], 7u);
            EXPECT_EQ(calls_to(fn)[0].a[1], k.member);
        }
    }
}

TEST_F(TownInnTest, TheJoinListTakesGuestsOutsideTheMemberRecordsAndTheLeaveListEveryMemberMarked) {
    static constexpr u32 LIST = OUT, MARKS = OUT + 0x20, THIRD = OUT + 0x40;
    // The fill shows how far the routines write: the 0xEE after two entries proves that the list
    // gets no end mark.
    for (u32 b = 0; b < 0x60; b++) wr8(c, OUT + b, 0xEE);
    party({2, 0}, {3, 0xFF, 8, 6});  // member 3 (character 6) is named by no slot
    for (u32 ch : {1u, 3u, 6u, 10u}) guest(ch, 0x01);
    // Characters 3 and 6 are flagged too but have member records; 6 is left out although no slot
    // names it, unlike in TownNaibu_AddGuestChk.
    EXPECT_EQ(run_in(T, T.TownNaibu_MakeGuestAddList, {LIST, MARKS}), 2);
    EXPECT_EQ(rd8(c, LIST), 1u);
    EXPECT_EQ(rd8(c, LIST + 1), 10u);
    EXPECT_EQ(rd16(c, MARKS), 0u);
    EXPECT_EQ(rd8(c, LIST + 2), 0xEEu);

    // The list follows the slots: slot 0 names member 2 (character 8), slot 1 member 0 (character
    // 3). Only 3 has flag bit 0, hence the marks 1 and 0.
    EXPECT_EQ(run_in(T, T.TownNaibu_MakeGuestSubList, {LIST, MARKS, THIRD}), 2);
    EXPECT_EQ(rd8(c, LIST), 8u);
    EXPECT_EQ(rd8(c, LIST + 1), 3u);
    EXPECT_EQ(rd8(c, MARKS), 1u);      // character 8 must stay
    EXPECT_EQ(rd8(c, MARKS + 1), 0u);  // character 3 may leave
    EXPECT_EQ(rd16(c, THIRD), 0u);
    EXPECT_EQ(rd8(c, LIST + 2), 0xEEu);
}

}  // namespace
