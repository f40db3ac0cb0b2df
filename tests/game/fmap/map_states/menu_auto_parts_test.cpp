#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "hangar_fixture.h"

namespace {
using W = MNMF_MapMenuWork;

class AutoPartsTest : public HangarFixture {
protected:
    std::set<u16> refused;  // items the part check turns away
    s32 chara_slot = 0;     // what MNMF_GetCharaSlot answers
    u32 release = 0;

    // The part checks and the change as fakes over the unit records: a
    // change writes the part word of its slot.
    void fakes(const MapStateLayout& L) {
        fake(at_in(L, L.MNMF_PartsHenko), [this](EeCtx* c) {
            wr16(c, parts_at((s32)arg(c, 1)) + 2 * word_of_slot(arg(c, 2)), (u16)arg(c, 3));
            ret(c, -1);
        });
        fake(at_in(L, L.MNMF_PartsHenkoChk), [this](EeCtx* c) { ret(c, refused.count((u16)arg(c, 2)) ? 25 : -1); });
        fake(at_in(L, L.MNMF_GetCharaSlot), [this](EeCtx* c) { ret(c, chara_slot); });
        on(L, L.hangar_VREKDispWindow_Refresh_jal);
        release = hook(L, L.MNMF_AutoSetParts_SobiRelease_jal);
        u32 t = at_in(L, L.MNMF_AutoSetParts_table);
        for (const Off* l : {&L.MNMF_AutoSetParts_280, &L.MNMF_AutoSetParts_288, &L.MNMF_AutoSetParts_290,
                             &L.MNMF_AutoSetParts_298, &L.MNMF_AutoSetParts_2a0})
            wr32(c, t, at_in(L, *l)), t += 4;
    }
    void auto_set(const MapStateLayout& L, s16 u) {
        u32 w = menu_work();
        W::unit.set(c, w, u);
        run_in(L, L.MNMF_AutoSetParts, {w});
    }
};

TEST_F(AutoPartsTest, EachOuterKindTakesTheBestSpareCopyTiesGoToTheDearerThenTheFirst) {
    fakes(M);
    member(0, 0, 0);
    unit(0, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
    // kind 1: equal sums, the dearer one wins; kind 2: equal sums and
    // prices, the first met stays; kind 3: the best has no spare copy (its
    // one copy sits on stock unit 4); kind 4: a lower sum after a higher
    // one loses; kind 5: nothing spare, its slot stays empty.
    part(200, 1, 1, 30, 100), held(0, 200, 1);
    part(201, 2, 1, 30, 200), held(1, 201, 1);
    part(202, 3, 2, 40, 50), held(2, 202, 1);
    part(203, 4, 2, 40, 50), held(3, 203, 1);
    part(204, 5, 3, 90, 10), held(4, 204, 1);
    unit(~4, {1, 204});
    part(205, 6, 3, 20, 10), held(5, 205, 1);
    part(206, 7, 4, 60), held(6, 206, 1);
    part(207, 8, 4, 59, 9999), held(7, 207, 2);
    part(208, 9, 5, 70), held(8, 208, 1);
    unit(~2, {1, 208});
    auto_set(M, 0);
    EXPECT_EQ(word(0, 0), 100);  // the body is never touched
    EXPECT_EQ(word(0, word_of_slot(8)), 201);
    EXPECT_EQ(word(0, word_of_slot(6)), 202);
    EXPECT_EQ(word(0, word_of_slot(7)), 205);
    EXPECT_EQ(word(0, word_of_slot(4)), 206);
    EXPECT_EQ(word(0, word_of_slot(5)), NONE);
    for (u32 s = 0; s < 4; s++) EXPECT_EQ(word(0, word_of_slot(s)), NONE) << s;
}

TEST_F(AutoPartsTest, InternalSlotsFillOneAfterAnotherSoACopyUsedIsNoLongerSpare) {
    fakes(TM);
    member(0, 3, 5);
    unit(5, {100});
    // 300 scores 10 + 50 x 2 = 110, 301 20, 302 (a higher sum, refused by
    // the check) 200, 303 an outer kind the second pass never looks at.
    part(300, 1, 6, 10, 0, 2), held(0, 300, 1);
    part(301, 2, 9, 20), held(1, 301, 2);
    part(302, 3, 7, 200), held(2, 302, 1);
    part(303, 4, 5, 500), held(3, 303, 1);
    refused = {302};
    auto_set(TM, 5);
    EXPECT_EQ(word(5, 6), 300);
    EXPECT_EQ(word(5, 7), 301);
    EXPECT_EQ(word(5, 8), 301);
    EXPECT_EQ(word(5, 9), NONE);  // both copies of 301 are in now
    EXPECT_EQ(word(5, word_of_slot(5)), 303);
}

TEST_F(AutoPartsTest, PiecesAreLetGoLastEntryFirstOnlyForACharacterInTheParty) {
    equipment(400, 1, 0, 1);   // counted
    equipment(401, 2, 5, 1);   // not mounted
    equipment(402, 3, 0, 0);   // category byte 0
    equipment(612, 4, 0, 1);   // the fixed piece
    for (const MapStateLayout* L : {&M, &BM}) {
        fakes(*L);
        piece(1, 0, 2, 400), piece(1, 1, 2, 401), piece(1, 2, 2, 402), piece(1, 3, 2, 612), piece(1, 5, 3, 400);
        chara_slot = 4;
        auto_set(*L, 1);
        auto got = calls_to(release);
        ASSERT_EQ(got.size(), 2u) << L->module;
        EXPECT_EQ(got[0].a[0], 4u);
        EXPECT_EQ(got[0].a[1], 5u);
        EXPECT_EQ(got[1].a[1], 0u);
        // Outside the party there is no battle slot to pass (255 would name
        // none): nothing is let go, the parts are still emptied.
        chara_slot = -1;
        unit(1, {100, 101});
        auto_set(*L, 1);
        EXPECT_EQ(calls_to(release).size(), 2u) << L->module;
        EXPECT_EQ(word(1, 1), NONE);
    }
}

TEST_F(AutoPartsTest, AStockedUnitLetsNothingGoAndIsRefilledAllTheSame) {
    fakes(M);
    piece(0, 0, 2, 400);
    equipment(400, 1, 0, 1);
    unit(~7, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
    part(200, 1, 2, 30), held(0, 200, 1);
    auto_set(M, ~7);
    EXPECT_TRUE(calls_to(release).empty());
    EXPECT_EQ(word(~7, 0), 100);
    EXPECT_EQ(word(~7, word_of_slot(6)), 200);
    for (u32 k : {1u, 2u, 4u, 5u, 6u, 7u, 8u, 9u}) EXPECT_EQ(word(~7, k), NONE) << k;
}

TEST_F(AutoPartsTest, CopiesInUseCountThePartysUnitsAndTheStockRecordsInUse) {
    member(0, 0, 2);
    member(2, 1, 0xFF);  // a member record without a character
    member(5, 4, 3);
    unit(2, {9, 50, 50});
    unit(3, {50});
    unit(0, {50, 50});  // nobody stands for character 0
    unit(~0, {7, 50});
    unit(~44, {50, 50, 50});
    wr16(c, parts_at(~9) + 2, 50);  // a free stock record (first word empty)
    EXPECT_EQ(run_in(M, M.MNMF_CountPartsInUse, {50}), 2 + 1 + 1 + 3);
    EXPECT_EQ(run_in(M, M.MNMF_CountPartsInUse, {9}), 1);
}

}  // namespace
