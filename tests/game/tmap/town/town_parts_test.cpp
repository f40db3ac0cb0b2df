#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using Req = TownNaibu_PartsHenkoReq;
using P = TownNaibu_VrekParamList;
using Vr = GlbVrekRec;
using St = GlbStockVrekRec;
using M = GlbPartyMemberRec;
constexpr u16 NONE = 0xFFFF;

class TownPartsTest : public TownFixture {
protected:
    static constexpr u32 REQ = 0x1ECA000, OUT = 0x1ECA100, SOBI = 0x1ECA200;
    u32 put_on = 0, tairetsu = 0, tokushu = 0;

    void SetUp() override {
        TownFixture::SetUp();
        if (HasFatalFailure()) return;
        // Kinds 0-3 share the inner case, kinds 4-8 take the outer ones in order.
        jump_table(T, T.TownNaibu_GetSlotPartsVrekTbl_hi,
                   {&T.TownNaibu_GetSlotParts_54, &T.TownNaibu_GetSlotParts_54, &T.TownNaibu_GetSlotParts_54,
                    &T.TownNaibu_GetSlotParts_54, &T.TownNaibu_GetSlotParts_64, &T.TownNaibu_GetSlotParts_6c,
                    &T.TownNaibu_GetSlotParts_74, &T.TownNaibu_GetSlotParts_7c, &T.TownNaibu_GetSlotParts_84});
        jump_table(T, T.TownNaibu_GetSlotPartsStockTbl_hi,
                   {&T.TownNaibu_GetSlotParts_cc, &T.TownNaibu_GetSlotParts_cc, &T.TownNaibu_GetSlotParts_cc,
                    &T.TownNaibu_GetSlotParts_cc, &T.TownNaibu_GetSlotParts_dc, &T.TownNaibu_GetSlotParts_e4,
                    &T.TownNaibu_GetSlotParts_ec, &T.TownNaibu_GetSlotParts_f4, &T.TownNaibu_GetSlotParts_fc});
        jump_table(T, T.TownNaibu_SetSlotPartsVrekTbl_hi,
                   {&T.TownNaibu_SetSlotParts_5c, &T.TownNaibu_SetSlotParts_5c, &T.TownNaibu_SetSlotParts_5c,
                    &T.TownNaibu_SetSlotParts_5c, &T.TownNaibu_SetSlotParts_b0, &T.TownNaibu_SetSlotParts_b8,
                    &T.TownNaibu_SetSlotParts_c0, &T.TownNaibu_SetSlotParts_c8, &T.TownNaibu_SetSlotParts_d0});
        jump_table(T, T.TownNaibu_SetSlotPartsStockTbl_hi,
                   {&T.TownNaibu_SetSlotParts_118, &T.TownNaibu_SetSlotParts_118, &T.TownNaibu_SetSlotParts_118,
                    &T.TownNaibu_SetSlotParts_118, &T.TownNaibu_SetSlotParts_170, &T.TownNaibu_SetSlotParts_178,
                    &T.TownNaibu_SetSlotParts_180, &T.TownNaibu_SetSlotParts_188, &T.TownNaibu_SetSlotParts_190});
        // The unit-data services as they behave.
        auto member_idx = [](EeCtx* c) {
            u8 ch = arg<u8>(c, 0);
            for (u32 m = 0; m < M::COUNT; m++)
                if (M::chara.get(c, M::at(m)) == ch) return ret(c, (s32)m);
            ret(c, -1);
        };
        hook(T, T.TownNaibu_GetVrekNowParam_GetPartyMemberIdx_jal, member_idx);
        hook(T, T.TownNaibu_SetVrekParam_GetPartyMemberIdx_jal, member_idx);
        auto make_param = [](EeCtx* c) {
            s32 v = arg<s16>(c, 0), limit = arg<s8>(c, 1) ? 9999 : 999;
            ret(c, v < 0 ? 0 : std::min(v, limit));
        };
        hook(T, T.TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal, make_param);
        hook(T, T.TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal_2, make_param);
        hook(T, T.TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal_3, make_param);
        put_on = hook(T, T.TownNaibu_VrekPartsHenko_ComonNaibu_PutOnNaizoParts_jal);
        tairetsu = hook(T, T.TownNaibu_VrekPartsHenko_ComonNaibu_GetTairetsuNo_jal, [](EeCtx* c) { ret(c, 0x102); });
        tokushu = hook(T, T.TownNaibu_VrekPartsHenko_ComonNaibu_GetVrekTokushu_jal);
        for (u32 m = 0; m < M::COUNT; m++) M::chara.set(c, M::at(m), 0xFF);
    }

    // Part item `item` with part record `index`: HP, charge, melee,
    // shooting, armour, speed and its built-in piece.
    void part(u32 item, u32 index, std::vector<s32> v, u16 piece = NONE) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)index);
        u32 p = GlbPartsRec::at(index);
        GlbPartsRec::hp.set(c, p, (s16)v[0]), GlbPartsRec::charge.set(c, p, (u8)v[1]);
        GlbPartsRec::melee.set(c, p, (s16)v[2]), GlbPartsRec::shooting.set(c, p, (s16)v[3]);
        GlbPartsRec::armour.set(c, p, (s16)v[4]), GlbPartsRec::speed.set(c, p, (s16)v[5]);
        GlbPartsRec::equipItem.set(c, p, piece);
    }
    // A unit's max HP, charge, melee, shooting, armour and speed.
    template <class R>
    void values(u32 r, std::vector<s32> v) {
        R::maxHp.set(c, r, (s16)v[0]), R::charge.set(c, r, (u8)v[1]), R::melee.set(c, r, (s16)v[2]);
        R::shooting.set(c, r, (s16)v[3]), R::armour.set(c, r, (s16)v[4]), R::speed.set(c, r, (s16)v[5]);
    }
    void member(u32 m, u8 chara, s16 hp) { M::chara.set(c, M::at(m), chara), M::hp.set(c, M::at(m), hp); }
    u32 request(u32 rec, u16 item, s8 flag, s8 kind, std::vector<u16> sobi = {NONE}) {
        Req::record.set(c, REQ, (u16)rec), Req::newItem.set(c, REQ, item);
        Req::stockFlag.set(c, REQ, flag), Req::slotKind.set(c, REQ, kind);
        for (size_t i = 0; i < sobi.size(); i++) wr16(c, SOBI + 2 * (u32)i, sobi[i]);
        Req::sobiList.set(c, REQ, SOBI);
        return REQ;
    }
    std::vector<s32> out(u32 n) {
        std::vector<s32> v;
        for (u32 i = 0; i < n; i++) v.push_back(P::value.get(c, OUT, i));
        return v;
    }
};

// Every slot kind reaches its part entry, for both record kinds, through
// the tables' cases; kinds outside 0-8 and other flags reach nothing.
TEST_F(TownPartsTest, SlotKindsReadAndWriteTheirPartEntries) {
    const u32 entry_of[9] = {6, 7, 8, 9, 1, 2, 3, 4, 5};
    for (u32 flag : {0u, 1u}) {
        u32 rec = flag ? St::at(7) : Vr::at(3), n = flag ? 7 : 3;
        auto entry = [&](u32 e) { return flag ? St::parts.get(c, rec, e) : Vr::parts.get(c, rec, e); };
        for (u32 e = 0; e < 10; e++) wr16(c, flag ? St::parts.at(rec, e) : Vr::parts.at(rec, e), (u16)(100 + e));
        for (u32 k = 0; k < 9; k++) {
            EXPECT_EQ(run_in(T, T.TownNaibu_GetSlotParts, {n, k, flag}), (s32)(100 + entry_of[k])) << flag << " " << k;
            run_in(T, T.TownNaibu_SetSlotParts, {n, 500 + k, k, flag});
            EXPECT_EQ(entry(entry_of[k]), 500 + k) << flag << " " << k;
        }
        EXPECT_EQ(entry(0), 100);
    }
    u32 r = Vr::at(3);
    for (u32 e = 0; e < 10; e++) Vr::parts.set(c, r, e, (u16)e);
    for (auto [kind, flag] : {std::pair{9u, 0u}, {0xFFFFFFFFu, 0u}, {0x80u, 1u}, {0u, 2u}, {4u, 0xFFu}}) {
        EXPECT_EQ(run_in(T, T.TownNaibu_GetSlotParts, {3, kind, flag}), -1) << kind << " " << flag;
        run_in(T, T.TownNaibu_SetSlotParts, {3, 77, kind, flag});
    }
    for (u32 e = 0; e < 10; e++) EXPECT_EQ(Vr::parts.get(c, r, e), e);
}

// The inner parts stay without gaps: a removal moves the later ones down.
TEST_F(TownPartsTest, RemovingAnInnerPartCompactsTheRest) {
    struct Case {
        u32 flag, kind;
        u16 item;
        std::vector<u16> after;
    };
    const u16 A = 201, B = 202, C = 203, D = 204;
    const Case cases[] = {
        {0, 1, NONE, {A, C, D, NONE}}, {0, 3, NONE, {A, B, C, NONE}}, {1, 0, NONE, {B, C, D, NONE}},
        {0, 0, 250, {250, B, C, D}},  // installing overwrites and moves nothing
    };
    for (const Case& k : cases) {
        u32 rec = k.flag ? St::at(2) : Vr::at(2);
        Field<u16> parts = k.flag ? St::parts : Vr::parts;
        for (u32 e = 0; e < 4; e++) parts.set(c, rec, 6 + e, (u16)(A + e));
        run_in(T, T.TownNaibu_SetSlotParts, {2, k.item, k.kind, k.flag});
        std::vector<u16> got;
        for (u32 e = 6; e < 10; e++) got.push_back(parts.get(c, rec, e));
        EXPECT_EQ(got, k.after) << k.flag << " " << k.kind;
    }
}

// The preview: the current values (a character's HP scaled by its ratio)
// moved by the part difference, limited.
TEST_F(TownPartsTest, ThePreviewMovesTheValuesByThePartDifferenceAndLimitsThem) {
    part(300, 10, {100, 5, 10, 10, 10, 10});
    struct Case {
        const char* what;
        u32 flag;
        std::vector<s32> unit;  // max HP, charge, melee, shooting, armour, speed
        s16 hp;
        std::vector<s32> newp;
        std::vector<s32> want;
    };
    const Case cases[] = {
        {"a character at half HP", 0, {1000, 50, 100, 100, 100, 100}, 500, {300, 5, 10, 10, 10, 10},
         {600, 1200, 50, 100, 100, 100, 100}},
        {"a stock unit is full", 1, {800, 50, 100, 100, 100, 100}, 0, {300, 5, 10, 10, 10, 10},
         {1000, 1000, 50, 100, 100, 100, 100}},
        {"below zero and above the limits", 1, {9900, 100, 5, 995, 500, 500}, 0, {300, 20, -50, 20, 10, 10},
         {9999, 9999, 115, 0, 999, 500, 500}},
        {"the same part", 0, {1000, 7, 11, 12, 13, 14}, 250, {100, 5, 10, 10, 10, 10}, {250, 1000, 7, 11, 12, 13, 14}},
    };
    for (const Case& k : cases) {
        part(301, 11, k.newp);
        u32 rec = k.flag ? St::at(4) : Vr::at(4);
        if (k.flag)
            values<St>(rec, k.unit), St::parts.set(c, rec, 7, 300);
        else
            values<Vr>(rec, k.unit), Vr::parts.set(c, rec, 7, 300);
        member(2, 4, k.hp);
        run_in(T, T.TownNaibu_GetPartsHenkaryo, {request(4, 301, (s8)k.flag, 1), OUT});
        EXPECT_EQ(out(7), k.want) << k.what;
    }
    EXPECT_EQ(M::hp.get(c, M::at(2)), 250);  // nothing changed
    EXPECT_EQ(Vr::parts.get(c, Vr::at(4), 7), 300);
}

// For a character's unit the listed pieces it carries leave their bonuses
// out of the preview: every equipment entry is compared, an empty one
// included; a piece it does not carry changes nothing, and the list ends
// at 0xFFFF.
TEST_F(TownPartsTest, ThePreviewLeavesOutTheListedPiecesTheUnitCarries) {
    part(300, 10, {0, 0, 0, 0, 0, 0});
    for (auto [item, index, bonus] : {std::tuple{450u, 20u, 1}, {451u, 21u, 10}, {452u, 22u, 100}}) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)index);
        u32 q = GlbEquipRec::at(index);
        for (u32 k = 0; k < 3; k++) GlbEquipRec::paramChange.set(c, q, k, (s16)(bonus * (s32)(k + 1)));
    }
    u32 u = Vr::at(5), list = u + Vr::equip;
    values<Vr>(u, {1000, 0, 900, 900, 900, 900});
    Vr::parts.set(c, u, 1, 300);
    member(0, 5, 1000);
    // 450 at entry 0, then an empty entry, then 452.
    auto entry = [&](u32 e, u16 pos, u16 item) {
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, e), pos), GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, e), item);
    };
    entry(0, 1, 450), entry(1, NONE, NONE), entry(4, 2, 452);
    run_in(T, T.TownNaibu_GetPartsHenkaryo, {request(5, 300, 0, 4, {451, 452, NONE, 450}), OUT});
    EXPECT_EQ(out(7), (std::vector<s32>{1000, 1000, 0, 900 - 100, 900, 900 - 200, 900 - 300}));
    run_in(T, T.TownNaibu_GetPartsHenkaryo, {request(5, 300, 1, 4, {452}), OUT});  // a stock record has no pieces
    EXPECT_EQ(out(7), (std::vector<s32>{0, 0, 0, 0, 0, 0, 0}));
}

// The change stores the raw sums cut to 16 bits (the preview's limits do
// not apply), then the part; a character's unit gets its built-in pieces
// put back from the entry that held the old part's piece.
TEST_F(TownPartsTest, TheChangeStoresRawSumsAndRebuildsACharactersPieces) {
    part(300, 10, {0, 0, 0, 0, 0, 0}, 480);
    part(301, 11, {2000, -3, 30, 0, 0, 0});
    u32 u = Vr::at(6);
    values<Vr>(u, {9000, 2, 32760, 10, 10, 10});
    Vr::parts.set(c, u, 8, 300);
    member(3, 6, 9000);
    // The old part's piece 480 sits at entry 2.
    for (u32 e = 0; e < 3; e++)
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(u + Vr::equip, e), 0),
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(u + Vr::equip, e), (u16)(478 + e));
    GlbEquipEntry::pos.set(c, GlbEquipEntry::at(u + Vr::equip, 3), NONE);
    run_in(T, T.TownNaibu_VrekPartsHenko, {request(6, 301, 0, 2)});
    EXPECT_EQ(Vr::parts.get(c, u, 8), 301);
    EXPECT_EQ(Vr::maxHp.get(c, u), 11000);
    EXPECT_EQ(M::hp.get(c, M::at(3)), 11000);
    EXPECT_EQ((s8)Vr::charge.get(c, u), -1);
    EXPECT_EQ(Vr::melee.get(c, u), (s16)(u16)32790);
    ASSERT_EQ(calls_to(put_on).size(), 1u);
    EXPECT_EQ(calls_to(put_on)[0].a[0], 6u);
    EXPECT_EQ((s32)calls_to(put_on)[0].a[1], 2);
    ASSERT_EQ(calls_to(tokushu).size(), 1u);
    EXPECT_EQ(calls_to(tokushu)[0].a[0], 0x02u);
    EXPECT_EQ(calls_to(tokushu)[0].a[1], Vr::abilities.at(u));

    // A stock record: the values and the part, no piece services.
    u32 s = St::at(9);
    values<St>(s, {800, 0, 10, 10, 10, 10});
    St::parts.set(c, s, 8, 300);
    run_in(T, T.TownNaibu_VrekPartsHenko, {request(9, 301, 1, 2)});
    EXPECT_EQ(St::parts.get(c, s, 8), 301);
    EXPECT_EQ(St::maxHp.get(c, s), 2800);
    EXPECT_EQ(St::melee.get(c, s), 40);
    EXPECT_EQ(calls_to(put_on).size(), 1u);
    EXPECT_EQ(calls_to(tairetsu).size(), 1u);
}

// The removed part had no piece: the pieces are rebuilt with -1.
TEST_F(TownPartsTest, RemovingAPartWithoutAPiecePassesNoEntry) {
    part(300, 10, {100, 0, 0, 0, 0, 0});
    u32 u = Vr::at(1);
    values<Vr>(u, {1000, 0, 0, 0, 0, 0});
    Vr::parts.set(c, u, 1, 300);
    member(0, 1, 1000);
    run_in(T, T.TownNaibu_VrekPartsHenko, {request(1, NONE, 0, 4)});
    EXPECT_EQ(Vr::parts.get(c, u, 1), NONE);
    EXPECT_EQ(Vr::maxHp.get(c, u), 900);
    ASSERT_EQ(calls_to(put_on).size(), 1u);
    EXPECT_EQ((s32)calls_to(put_on)[0].a[1], -1);
}

TEST_F(TownPartsTest, TheBuiltInPieceIsFoundUpToTheFirstEmptyEntry) {
    struct Case {
        std::vector<std::pair<u16, u16>> entries;  // place word, item
        u32 kind;
        s32 want;
    };
    const Case cases[] = {
        {{{1, 10}, {2, 480}}, 0, 1},
        {{{1, 10}, {NONE, 0}, {2, 480}}, 0, -1},  // stops at the empty entry
        {{{4, 480}, {3, 480}}, 6, 1},             // kind 6 wants place 3
        {{{3, 480}, {4, 480}}, 7, 1},             // kind 7 wants place 4
        {{{3, 480}}, 7, -1},
        {{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 480}}, 2, 5},
        {{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}, 2, -1},
    };
    u32 list = Vr::at(8) + Vr::equip;
    for (const Case& k : cases) {
        for (u32 e = 0; e < 6; e++)
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, e), e < k.entries.size() ? k.entries[e].first : NONE),
                GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, e), e < k.entries.size() ? k.entries[e].second : 480);
        EXPECT_EQ(run_in(T, T.TownNaibu_FindSobiEntry, {8, 480, k.kind}), k.want) << k.entries.size() << " " << k.kind;
    }
}

// A character without a member record has no current HP to store: the
// look-up's -1 would put it over the battle slot table in front of the
// member records. Nothing is stored.
TEST_F(TownPartsTest, StoringTheValuesOfAUnitWithoutAPartyMemberChangesNothing) {
    for (u32 n = 0; n < GLB_SLOTS; n++) GlbBattleSlot.set(c, n, (u8)(n < 2 ? n : 0xFF));
    u32 list = OUT;
    for (u32 i = 0; i < 7; i++) P::value.set(c, list, i, 0x1234);
    run_in(T, T.TownNaibu_SetVrekParam, {9, list, 0});
    EXPECT_EQ(GlbBattleSlot.get(c, 0), 0);
    EXPECT_EQ(GlbBattleSlot.get(c, 1), 1);
    EXPECT_EQ(Vr::maxHp.get(c, Vr::at(9)), 0);
    member(4, 9, 10);
    run_in(T, T.TownNaibu_SetVrekParam, {9, list, 0});
    EXPECT_EQ(M::hp.get(c, M::at(4)), 0x1234);
    EXPECT_EQ(Vr::maxHp.get(c, Vr::at(9)), 0x1234);
}

TEST_F(TownPartsTest, ThePilotsLockBitDecidesWhetherTheUnitMayBeChanged) {
    GlbBattleSlot.set(c, 2, 4);
    member(4, 7, 1);
    for (auto [flags, want] : {std::pair{0x0u, 1}, {0x4u, 0}, {0xBu, 1}, {0xFFFFu, 0}}) {
        GlbPilotRec::flags.set(c, GlbPilotRec::at(7), (u16)flags);
        EXPECT_EQ(run_in(T, T.TownNaibu_PartsColorNameChangeChk, {2}), want) << flags;
    }
}

}  // namespace
