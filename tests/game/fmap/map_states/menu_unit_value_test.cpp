#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using W = MNMF_MapMenuWork;
constexpr u32 NONE = 0xFFFF;
constexpr u32 OUT = 0x1ECA000, VALUES = 0x1ECA100;

class MenuUnitValueTest : public TownFixture {
protected:
    // Part items: kind and size, the part record numbered as the item.
    enum : u32 { K7 = 100, K7B, K8, K8B, K9, K9B, K10, K10B, BIG3, MID2, ARM };
    void SetUp() override {
        TownFixture::SetUp();
        for (auto [item, kind, size] : std::vector<std::array<u32, 3>>{{K7, 7, 1},
                                                                       {K7B, 7, 1},
                                                                       {K8, 8, 1},
                                                                       {K8B, 8, 1},
                                                                       {K9, 9, 1},
                                                                       {K9B, 9, 1},
                                                                       {K10, 10, 1},
                                                                       {K10B, 10, 1},
                                                                       {BIG3, 3, 3},
                                                                       {MID2, 3, 2},
                                                                       {ARM, 1, 1}}) {
            GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)item);
            GlbPartsRec::kind.set(c, GlbPartsRec::at(item), (u8)kind);
            GlbPartsRec::size.set(c, GlbPartsRec::at(item), (u8)size);
        }
        for (u32 ch = 0; ch < 11; ch++) {
            for (u32 e = 0; e < 10; e++) GlbVrekRec::parts.set(c, GlbVrekRec::at(ch), e, (u16)NONE);
            for (u32 p = 0; p < 6; p++) equip(ch, p, NONE, NONE);
        }
        for (u32 s = 0; s < 6; s++) GlbBattleSlot.set(c, s, 0xFF);
        joken = hook(M, M.MNMF_PartsHenko_SobiJoken_jal, [this](EeCtx* c) { ret(c, joken_answer); });
        del_sobi = hook(M, M.MNMF_PartsHenko_DelVrekSobi_jal);
        henko = hook(M, M.MNMF_PartsHenko_VrekPartsHenko_jal);
    }
    // Character `ch`'s internal parts (slots 0-3) and external ones (4-8).
    void parts(u32 ch, std::array<u32, 4> internal, std::array<u32, 5> external = {NONE, NONE, NONE, NONE, NONE}) {
        for (u32 s = 0; s < 4; s++) GlbVrekRec::parts.set(c, GlbVrekRec::at(ch), 6 + s, (u16)internal[s]);
        for (u32 s = 0; s < 5; s++) GlbVrekRec::parts.set(c, GlbVrekRec::at(ch), 1 + s, (u16)external[s]);
    }
    // Equipment entry p of character ch; piece 5xx has piece record xx,
    // of mounting category 0.
    void equip(u32 ch, u32 p, u32 pos, u32 item) {
        u32 e = GlbEquipEntry::at(GlbVrekRec::at(ch) + GlbVrekRec::equip, p);
        GlbEquipEntry::pos.set(c, e, (u16)pos);
        GlbEquipEntry::item.set(c, e, (u16)item);
        if (item != NONE) GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)(item % 100));
    }
    std::vector<u16> changes() {
        std::vector<u16> v;
        for (u32 i = 0; i < 9; i++) v.push_back(rd16(c, OUT + 2 * i));
        return v;
    }
    s32 henko_run(u32 w, s32 unit, u32 slot, u32 item, u32 list, u32 sound, u32 force, u32 plan) {
        return run(M.MNMF_PartsHenko, {w, (u32)unit, slot, item, list, sound, force, plan});
    }
    s32 joken_answer = -1;
    u32 joken = 0, del_sobi = 0, henko = 0;
};

// Every refusal, from the slot rules (24-30) and from the equipment and
// removal tests (31-33), with the parts change states' arguments.
TEST_F(MenuUnitValueTest, RefusalsOfPartChanges) {
    struct Case {
        const char* what;
        std::array<u32, 4> internal;
        u32 pos;  // position of the one equipment piece, NONE without one
        s32 joken;
        u32 slot, item;
        s32 want;
        u16 first, second;  // the check's output entries 0 and 1, or the change list's
    };
    constexpr u32 N = NONE;
    const Case cases[] = {
        {"no room", {BIG3, N, N, N}, N, -1, 1, MID2, 24, N, N},
        {"the replaced part's room counts", {BIG3, N, N, N}, N, -1, 0, MID2, -1, MID2, N},
        {"second kind 7", {K7, N, N, N}, N, -1, 1, K7B, 25, K7B, N},
        {"kind 7 replaced by kind 7", {K7, N, N, N}, N, -1, 0, K7B, -1, K7B, N},
        {"second kind 8", {K8, N, N, N}, N, -1, 1, K8B, 26, K8B, N},
        {"second kind 9", {K9, N, N, N}, N, -1, 1, K9B, 27, K9B, N},
        {"second kind 10", {K10, N, N, N}, N, -1, 1, K10B, 28, K10B, N},
        {"7 beside 9", {K9, N, N, N}, N, -1, 1, K7, 29, K7, K9},
        {"8 beside 10", {K10, N, N, N}, N, -1, 1, K8, 30, K8, K10},
        {"9 replacing 9 beside 7", {K9, K7, N, N}, N, -1, 0, K9B, 29, K9B, K7},
        {"external slot untested", {BIG3, N, N, N}, N, -1, 4, MID2, -1, N, N},
        {"piece made unusable", {N, N, N, N}, 2, 0, 1, K7, 31, K7, 500},
        {"piece kept", {N, N, N, N}, 2, -1, 1, K7, -1, K7, N},
        {"slot 8 untested", {N, N, N, N}, 2, 0, 8, ARM, -1, N, N},
        {"slot 6 holds a piece at 1", {N, N, N, N}, 1, -1, 6, N, 32, ARM, N},
        {"slot 6 holds a piece at 3", {N, N, N, N}, 3, -1, 6, N, 32, ARM, N},
        {"slot 7 holds a piece at 4", {N, N, N, N}, 4, -1, 7, N, 33, ARM, N},
        {"slot 7 with a piece at 1", {N, N, N, N}, 1, -1, 7, N, -1, N, N},
        {"slot 6 with a piece at 4", {N, N, N, N}, 4, -1, 6, N, -1, N, N},
    };
    for (const Case& k : cases) {
        parts(0, k.internal, {N, ARM, ARM, ARM, ARM});
        equip(0, 0, k.pos, k.pos == N ? N : 500);
        joken_answer = k.joken;
        u32 w = menu_work();
        wr32(c, OUT, 0x12345678);
        s32 got;
        std::vector<u16> out;
        if (k.want >= 31 || k.pos != N) {
            got = henko_run(w, 0, k.slot, k.item, OUT, 1, 0, 0);
            out = changes();
            EXPECT_EQ(out[8], NONE) << k.what;
        } else {
            got = run(M.MNMF_PartsHenkoChk, {0, k.slot, k.item, OUT});
            out = {rd16(c, OUT), rd16(c, OUT + 2), rd16(c, OUT + 4)};
            EXPECT_EQ(out[2], NONE) << k.what;
        }
        EXPECT_EQ(got, k.want) << k.what;
        EXPECT_EQ(out[0], k.first) << k.what;
        EXPECT_EQ(out[1], k.second) << k.what;
        // A refusal changes nothing; an accepted change is carried out.
        if (k.want >= 31) EXPECT_TRUE(calls_to(henko).empty()) << k.what;
        if (k.want == -1 && k.pos != N) EXPECT_EQ(calls_to(henko).size(), 1u) << k.what;
        calls.clear();
    }
}

TEST_F(MenuUnitValueTest, TheCheckLeavesItsOutputAloneForARemoval) {
    wr32(c, OUT, 0x12345678);
    EXPECT_EQ(run(M.MNMF_PartsHenkoChk, {0, 0, NONE, OUT}), -1);
    EXPECT_EQ(rd32(c, OUT), 0x12345678u);
}

// A stocked unit has no equipment: its removals are never refused.
TEST_F(MenuUnitValueTest, AStockedUnitsRemovalIsNeverRefused) {
    u32 rec = GlbStockVrekRec::at(3);
    for (u32 e = 0; e < 10; e++) GlbStockVrekRec::parts.set(c, rec, e, (u16)ARM);
    equip(0, 0, 1, 500);  // character 0's pieces must not count
    EXPECT_EQ(run(M.MNMF_GetSobiPos, {(u32)-4, 0}), -1);
    EXPECT_EQ(run(M.MNMF_GetSobiItem, {(u32)-4, 0}), (s32)NONE);
    EXPECT_EQ(henko_run(menu_work(), -4, 6, NONE, OUT, 0, 0, 0), -1);
    ASSERT_EQ(calls_to(henko).size(), 1u);
    u32 req = (u32)calls_to(henko)[0].a[0];
    EXPECT_EQ(rd16(c, req), 3);       // record index
    EXPECT_EQ(rd16(c, req + 2), NONE);  // removal
    EXPECT_EQ(rd8(c, req + 4), 1);    // stock flag
    EXPECT_EQ(rd8(c, req + 5), 6);
    EXPECT_EQ(rd16(c, rd32(c, req + 8)), NONE);
}

// Planning answers as the change would and changes nothing; carrying it
// out asks the rules, flags the model reload in mode 2 and plays the
// delayed sound for an installation.
TEST_F(MenuUnitValueTest, PlanOnlyWritesNothingAndTheChangeIsCarriedOut) {
    parts(1, {NONE, NONE, NONE, NONE});
    u32 w = menu_work();
    W::mode.set(c, w, 2);
    EXPECT_EQ(henko_run(w, 1, 2, K7, 0, 1, 0, 1), -1);
    EXPECT_TRUE(calls_to(henko).empty());
    EXPECT_EQ(W::modelReload.get(c, w), 0);
    EXPECT_EQ(W::soundDelay.get(c, w), 0);
    EXPECT_EQ(GlbVrekRec::parts.get(c, GlbVrekRec::at(1), 8), NONE);

    EXPECT_EQ(henko_run(w, 1, 2, K7, 0, 1, 0, 0), -1);
    ASSERT_EQ(calls_to(henko).size(), 1u);
    u32 req = (u32)calls_to(henko)[0].a[0];
    EXPECT_EQ(rd16(c, req), 1);
    EXPECT_EQ(rd16(c, req + 2), K7);
    EXPECT_EQ(rd8(c, req + 4), 0);
    EXPECT_EQ(rd8(c, req + 5), 2);
    EXPECT_EQ(W::modelReload.get(c, w), 1);
    EXPECT_EQ(W::sound.get(c, w), 256);
    EXPECT_EQ(W::soundDelay.get(c, w), 6);

    // A removal plays no sound; another mode reloads no models.
    u32 w2 = menu_work();
    W::mode.set(c, w2, 1);
    GlbVrekRec::parts.set(c, GlbVrekRec::at(1), 8, (u16)K7);
    EXPECT_EQ(henko_run(w2, 1, 2, NONE, 0, 1, 0, 0), -1);
    EXPECT_EQ(W::modelReload.get(c, w2), 0);
    EXPECT_EQ(W::soundDelay.get(c, w2), 0);
}

// A forced change takes off the pieces the new part makes unusable, from
// the battle slot of the unit's character; a character outside the party
// has none, and nothing is taken off.
TEST_F(MenuUnitValueTest, AForcedChangeTakesOffPiecesOnlyFromAPartyMember) {
    for (s32 party_slot : {2, -1}) {
        parts(4, {NONE, NONE, NONE, NONE});
        equip(4, 0, 2, 500);
        equip(4, 1, 5, 501);
        for (u32 s = 0; s < 6; s++) GlbBattleSlot.set(c, s, 0xFF);
        if (party_slot >= 0) {
            GlbBattleSlot.set(c, (u32)party_slot, 3);
            GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(3), 4);
        }
        joken_answer = 0;
        u32 w = menu_work();
        W::flags.set(c, w, 0x0001);
        calls.clear();
        EXPECT_EQ(henko_run(w, 4, 1, K7, 0, 0, 1, 0), -1);
        auto del = calls_to(del_sobi);
        if (party_slot >= 0) {
            ASSERT_EQ(del.size(), 2u);
            EXPECT_EQ(del[0].a[0], 2u);
            EXPECT_EQ(del[0].a[1], 0u);
            EXPECT_EQ(del[1].a[1], 1u);
        } else {
            EXPECT_TRUE(del.empty());
        }
        EXPECT_EQ(calls_to(henko).size(), 1u);
    }
}

TEST_F(MenuUnitValueTest, TheCharactersBattleSlot) {
    GlbBattleSlot.set(c, 1, 4);
    GlbBattleSlot.set(c, 3, 0);
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(4), 7);
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(0), 2);
    struct Case {
        s32 chara, slot;
    } const cases[] = {{7, 1}, {2, 3}, {5, -1}, {-1, -1}};
    for (auto k : cases) EXPECT_EQ(run(M.MNMF_GetCharaSlot, {(u32)k.chara}), k.slot) << k.chara;
}

TEST_F(MenuUnitValueTest, ThePartListAndItsKindCounts) {
    parts(2, {K7, NONE, K9, NONE}, {ARM, ARM, NONE, K8, NONE});
    GlbVrekRec::parts.set(c, GlbVrekRec::at(2), 0, (u16)BIG3);  // the body is not listed
    u32 counts = OUT + 64;
    put(counts, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    run(M.MNMF_GetPartsList, {2, OUT, counts});
    std::vector<u32> list;
    for (u32 s = 0; s < 9; s++) list.push_back(rd32(c, OUT + 4 * s));
    EXPECT_EQ(list, (std::vector<u32>{K7, NONE, K9, NONE, ARM, ARM, NONE, K8, NONE}));
    std::vector<u32> n;
    for (u32 k = 0; k < 13; k++) n.push_back(rd8(c, counts + k));
    EXPECT_EQ(n, (std::vector<u32>{0, 2, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0}));
}

// The shown values: the enhancement preview of each kind, none at level 8
// or with the preview switch off, and a part change's values through the
// rules in the window's order, each cut to its low 16 bits.
TEST_F(MenuUnitValueTest, TheShownValuesAndTheirPreviews) {
    hook(M, M.MNMF_GetKaizoParam_GetVREKParam_jal, [](EeCtx* c) {
        for (u32 i = 0; i < 7; i++) wr32(c, arg(c, 2) + 4 * i, 10 + i);
    });
    std::vector<u32> asked;  // the kind byte of each level request
    hook(M, M.MNMF_GetKaizoParam_GetVrekKaizoParam_jal, [&](EeCtx* c) {
        asked.push_back(rd8(c, arg(c, 0) + 3));
        wr32(c, arg(c, 1), 500);
        wr32(c, arg(c, 1) + 4, 600);
    });
    u32 henkaryo = hook(M, M.MNMF_VrekParamDisp_GetPartsHenkaryo_jal, [](EeCtx* c) {
        const u32 g[7] = {1, 2, 3, 4, 5, 6, 70000};
        for (u32 i = 0; i < 7; i++) wr32(c, arg(c, 1) + 4 * i, g[i]);
    });
    u32 disp = hook(M, M.MNMF_VrekParamDisp_SetDispVal_jal);
    auto shown = [&]() {
        auto d = calls_to(disp).back();
        std::vector<s32> v;
        for (u32 i = 0; i < 7; i++) v.push_back((s32)d.a[i]);
        return v;
    };
    parts(5, {BIG3, NONE, NONE, NONE});
    GlbVrekRec::levels.set(c, GlbVrekRec::at(5), 2, 8);
    u32 w = menu_work();
    W::unit.set(c, w, 5);
    W::slot.set(c, w, 1);
    // (current HP, max HP, charge, melee, armour, shooting, speed)
    const std::vector<s32> plain{16, 10, 15, 11, 13, 12, 14};
    struct Case {
        s32 kind, item;
        std::vector<s32> want;
    } const cases[] = {
        {-1, -1, plain},
        {0, -1, {16, 500, 15, 11, 13, 12, 14}},
        {1, -1, {16, 10, 15, 500, 13, 600, 14}},
        {2, -1, plain},     // speed at level 8
        {0, 0, plain},      // a part preview (item 0 does not fit) turns the level preview off
        {-1, MID2, plain},  // refused: no room beside BIG3
        {-1, K7, {1, 2, 3, 4, 6, 5, 70000 - 65536}},
    };
    GlbItemRec::index.set(c, GlbItemRec::at(0), 0);
    GlbPartsRec::size.set(c, GlbPartsRec::at(0), 2);
    for (const Case& k : cases) {
        run(M.MNMF_VrekParamDisp, {w, (u32)k.kind, (u32)k.item});
        EXPECT_EQ(shown(), k.want) << k.kind << " " << k.item;
    }
    EXPECT_EQ(asked, (std::vector<u32>{0, 3}));  // the attack request asks for kind 3
    ASSERT_EQ(calls_to(henkaryo).size(), 1u);
    EXPECT_TRUE(calls_to(henko).empty());  // the preview only plans
}
}  // namespace
