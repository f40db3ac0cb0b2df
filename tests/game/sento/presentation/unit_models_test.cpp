// The unit models: the model queries and positions, the formation and the
// analysis view, the callback slots, and the answers about the turn.
#include <tuple>

#include "support/game/sento/stage/stage_fixture.h"

namespace {
// Sets up the game's unit, shadow, stand position, callback and result tables by hand, runs one
// game routine and compares its answer or the memory it wrote. The set-up leaves all eleven units
// without a model or shadow, so a test has only those it gives itself through set_model. The
// derived formation fixture adds three models with shadows and logs the 3-D layer calls, so that
// their order and number can be checked as well as the positions. Several unit arguments carry
// extra high bits, as 0x109 does, to show that only the low byte counts.
class UnitModelsTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so the derived one
        // has to stop itself before touching memory that may not be ready.
        if (HasFatalFailure()) return;
        for (u32 u = 0; u < 11; u++) set_model(u, -1);
    }
    // The model slot is the first word of the unit's 296-byte record, while the shadow slot sits
    // in a separate table of words. Leaving out the shadow argument writes -1, so a second call
    // for a unit also removes its shadow.
    void set_model(u32 unit, s32 slot, s32 shadow = -1) {
        wr32(c, at(S.SesUnitTbl) + 296 * unit, (u32)slot);
        wr32(c, at(S.SesShadowModelTbl) + 4 * unit, (u32)shadow);
    }
    void put3(u32 a, float x, float y, float z) {
        put_words(a, {float_bits(x), float_bits(y), float_bits(z)});
    }
    std::tuple<float, float, float> get3(u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
    using V = std::tuple<float, float, float>;
    // The position is the last row of the slot's 4x4 float matrix: 12 floats of 4 bytes precede
    // it, hence +48.
    V pos(s32 slot) { return get3(model_matrix(slot) + 48); }
    u32 stand(u32 i) { return at(S.SesStandPosTbl) + 12 * i; }
};

TEST_F(UnitModelsTest, ModelQueriesFindTheLowerUnitAndReportNone) {
    set_model(3, 12);
    set_model(5, 12);
    set_model(9, 40);
    EXPECT_EQ(run(S.SES_GetModelID, {0x109}), 40);  // the low byte is the unit
    EXPECT_EQ(run(S.SES_GetModelID, {4}), -1);
    // Units 3 and 5 share slot 12, and the lower number is the answer.
    EXPECT_EQ(run(S.SES_GetModelUser, {12}), 3);
    EXPECT_EQ(run(S.SES_GetModelUser, {40}), 9);
    EXPECT_EQ(run(S.SES_GetModelUser, {13}), 255);
}

TEST_F(UnitModelsTest, PositionsComeFromTheRootNodeAndStandTables) {
    set_model(3, 12);
    put3(model_matrix(12) + 48, 1.0f, 2.0f, 3.0f);
    node_pos[{12, 150}] = {4.0f, 5.0f, 6.0f};
    // Unit 7 has no model here, so its stand position must come from the table alone.
    put3(stand(7), 7.0f, 8.0f, 9.0f);
    u32 out = scratch(12);
    run(S.SES_GetModelPosition, {3, out});
    EXPECT_EQ(get3(out), V(1.0f, 2.0f, 3.0f));
    run(S.SES_GetModelTagPosition, {3, 150, out});
    EXPECT_EQ(get3(out), V(4.0f, 5.0f, 6.0f));
    run(S.SES_GetModelStandPosition, {7, out});
    EXPECT_EQ(get3(out), V(7.0f, 8.0f, 9.0f));
}

TEST_F(UnitModelsTest, AUnitWithoutAModelIsAtTheOrigin) {
    // What a read through slot -1 would find: the 3-D layer's answer for no
    // record (0) leads to low memory, and a node of slot -1.
    put3(48, 11.0f, 12.0f, 13.0f);
    node_pos[{-1, 3}] = {14.0f, 15.0f, 16.0f};
    u32 out = scratch(12);
    // The nines make sure that the zeros expected below were written by the call and not simply
    // left there.
    put3(out, 9.0f, 9.0f, 9.0f);
    run(S.SES_GetModelPosition, {4, out});
    EXPECT_EQ(get3(out), V(0.0f, 0.0f, 0.0f));
    put3(out, 9.0f, 9.0f, 9.0f);
    run(S.SES_GetModelTagPosition, {4, 3, out});
    EXPECT_EQ(get3(out), V(0.0f, 0.0f, 0.0f));
    // A slot the 3-D layer keeps no record for stands at the origin too.
    set_model(5, 4000);
    put3(out, 9.0f, 9.0f, 9.0f);
    run(S.SES_GetModelPosition, {5, out});
    EXPECT_EQ(get3(out), V(0.0f, 0.0f, 0.0f));
}

class FormationTest : public UnitModelsTest {
protected:
    void SetUp() override {
        UnitModelsTest::SetUp();
        if (HasFatalFailure()) return;
        // Units 0, 8 and 9 have models 20, 28, 29 and shadows 40, 48, 49;
        // unit 1 has none (its shadow entry is left unset).
        for (u32 u : {0u, 8u, 9u}) {
            set_model(u, 20 + (s32)u, 40 + (s32)u);
            put3(model_matrix(20 + (s32)u) + 48, 5.0f, 50.0f, 7.0f);
            put3(model_matrix(40 + (s32)u) + 48, 5.0f, 60.0f, 7.0f);
        }
        // Offset 4 is unit 1's shadow entry. It names slot 30 while the unit's model stays -1, and
        // slot 30 is absent from the expected lists, so the model alone decides whether a unit is
        // handled.
        wr32(c, at(S.SesShadowModelTbl) + 4, 30);
        // Each stand position differs in all three coordinates, so a wrong index shows: stand 8 is
        // (80, 9, -108).
        for (u32 i = 0; i < 11; i++) put3(stand(i), 10.0f * (float)i, 1.0f + (float)i, -100.0f - (float)i);
        put3(at(S.SesStandUpVec), 0.0f, 1.0f, 0.0f);
        fake(
            addr_of::B3D_SetMatrixLookAt,
            [this](EeCtx* c) {
                // The target is copied during the call, because the caller may reuse its vector
                // for the next unit.
                looks.push_back({arg(c, 0), get3(arg(c, 1)), arg(c, 2)});
            },
            "B3D_SetMatrixLookAt");
        calls.clear();
    }
    struct Look {
        u32 matrix;
        V target;
        u32 up;
    };
    std::vector<Look> looks;
    std::vector<u32> updated() {
        std::vector<u32> m;
        for (const FakeCall& k : calls_to(addr_of::B3D_MatrixUpdate)) m.push_back((u32)k.a[0]);
        return m;
    }
    std::vector<s32> models_asked() {
        std::vector<s32> s;
        for (const FakeCall& k : calls_to(addr_of::B3D_GetModel)) s.push_back((s32)k.a[0]);
        return s;
    }
};

TEST_F(FormationTest, TheAnalysisViewShowsOneEnemyAtStandEightAndDropsTheRestEachTime) {
    fake(addr_of::B3D_MatrixUpdate, {}, "B3D_MatrixUpdate");
    run(S.SES_SetModelStatusPosition, {8});
    run(S.SES_SetModelStatusPosition, {0x108});
    // Model and shadow started at different heights, 50 and 60, and both end exactly on the stand
    // position.
    EXPECT_EQ(pos(28), V(80.0f, 9.0f, -108.0f));
    EXPECT_EQ(pos(48), V(80.0f, 9.0f, -108.0f));
    // Each call lowers the units not shown by 500 from where they are, so two calls take a model
    // from 50 to -950 and a shadow from 60 to -940.
    for (s32 slot : {20, 29}) EXPECT_EQ(pos(slot), V(5.0f, -950.0f, 7.0f)) << slot;
    for (s32 slot : {40, 49}) EXPECT_EQ(pos(slot), V(5.0f, -940.0f, 7.0f)) << slot;
    EXPECT_EQ(ld<float>(c, model_matrix(20)), 1.0f);  // the orientation is kept
    EXPECT_TRUE(looks.empty());
    // Units go in ascending order, each model before its shadow, and the unit on show keeps its
    // place in that order.
    const std::vector<u32> once = {model_matrix(20), model_matrix(40), model_matrix(28), model_matrix(48),
                                   model_matrix(29), model_matrix(49)};
    std::vector<u32> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(updated(), twice);
    const std::vector<s32> asked = {20, 40, 28, 48, 29, 49, 20, 40, 28, 48, 29, 49};
    EXPECT_EQ(models_asked(), asked);

    // Enemy 9 is shown at stand position 8 too.
    run(S.SES_SetModelStatusPosition, {9});
    EXPECT_EQ(pos(29), V(80.0f, 9.0f, -108.0f));
    // Enemy 8 was left at height 9 and is dropped once, to -491; its x and z stay those of the
    // stand.
    EXPECT_EQ(pos(28), V(80.0f, -491.0f, -108.0f));
}

TEST_F(FormationTest, TheFormationPlacesEachUnitWithAModelFacingTheMiddle) {
    // These arguments give the whole formation, unlike 8 and 9 above, which put a single enemy on
    // show.
    for (u32 mode : {0u, 255u, 5u, 11u}) {
        SCOPED_TRACE(mode);
        fake(addr_of::B3D_MatrixUpdate, {}, "B3D_MatrixUpdate");
        calls.clear();
        looks.clear();
        // Moved away in each round, since from the second round on the models already stand where
        // they are expected.
        put3(model_matrix(29) + 48, 1.0f, 2.0f, 3.0f);
        run(S.SES_SetModelStatusPosition, {mode});
        for (u32 u : {0u, 8u, 9u}) {
            V at_stand = get3(stand(u));
            EXPECT_EQ(pos(20 + (s32)u), at_stand) << u;
            EXPECT_EQ(pos(40 + (s32)u), at_stand) << u;
        }
        const std::vector<u32> upd = {model_matrix(20), model_matrix(40), model_matrix(28), model_matrix(48),
                                      model_matrix(29), model_matrix(49)};
        EXPECT_EQ(updated(), upd);
        ASSERT_EQ(looks.size(), 3u);
        const u32 unit[] = {0, 8, 9};
        for (u32 k = 0; k < 3; k++) {
            EXPECT_EQ(looks[k].matrix, model_matrix(20 + (s32)unit[k]));
            // The target keeps the unit's own x and y and sets z to 0, so unit 8 at (80, 9, -108)
            // looks at (80, 9, 0). Only the models are turned, not the shadows.
            EXPECT_EQ(looks[k].target, V(10.0f * (float)unit[k], 1.0f + (float)unit[k], 0.0f));
            EXPECT_EQ(looks[k].up, at(S.SesStandUpVec));
        }
        const std::vector<s32> asked = {20, 40, 28, 48, 29, 49};  // unit 1 is skipped
        EXPECT_EQ(models_asked(), asked);
    }
}

TEST_F(UnitModelsTest, CallbackRowsGiveTheFirstFreeSlotAnd255WhenFull) {
    // A unit's row of model callbacks and the funnel row behave alike.
    struct Row {
        const char* name;
        std::function<s32(u32)> set;
        std::function<void(u32)> clear;
        // A row is 20 slots of 4 bytes, so the word after it is 80 bytes on.
        u32 table, past;  // the row and the word after it
    };
    const Row rows[] = {
        {"model", [this](u32 cb) { return run(S.SES_SetModelCallback, {0x104, cb}); },
         [this](u32 s) { run(S.SES_ClearModelCallback, {4, 0x100 + s}); }, at(S.SesModelCallbackTbl) + 80 * 4,
         at(S.SesModelCallbackTbl) + 80 * 5},
        {"funnel", [this](u32 cb) { return run(S.SES_SetFunnelCallback, {cb}); },
         [this](u32 s) { run(S.SES_ClearFunnelCallback, {0x100 + s}); }, at(S.SesFunnelCallbackTbl),
         at(S.SesFunnelCallbackTbl) + 80},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Slots 0 and 1 receive the same callback, 0x500000, and still get separate numbers: a
        // callback already in the row is not looked for.
        for (u32 s = 0; s < 20; s++) EXPECT_EQ(r.set(s < 2 ? 0x500000 : 0x500000 + s), (s32)s);  // twice the same
        // With the row full, the new callback must land neither in a slot nor in the word behind
        // the row.
        EXPECT_EQ(r.set(0x600000), 255);
        EXPECT_EQ(rd32(c, r.past), 0u);
        for (u32 s = 0; s < 20; s++) EXPECT_NE(rd32(c, r.table + 4 * s), 0x600000u) << s;
        r.clear(5);
        EXPECT_EQ(rd32(c, r.table + 20), 0u);
        r.clear(12);
        // Slots 5 and 12 are both free now; the lower is given out first, and the next call gets
        // 12.
        EXPECT_EQ(r.set(0x700000), 5);
        EXPECT_EQ(rd32(c, r.table + 20), 0x700000u);
        EXPECT_EQ(r.set(0x700004), 12);
    }
    EXPECT_EQ(rd32(c, at(S.SesModelCallbackTbl) + 80 * 3 + 76), 0u);  // the row before is untouched
}

// The last record decides. Actors 0 to 2 are the answer themselves; for the other actors tried,
// the answer is the target, provided there is exactly one and it is a player's unit. Thus actor 3
// on {4} gives 4, but on {4, 5} or {7} gives -1.
TEST_F(UnitModelsTest, TheLastActionsPlayerUnit) {
    struct Rec {
        u8 actor;
        std::vector<u8> targets;
    };
    struct Case {
        std::vector<Rec> recs;
        s32 unit;
    };
    const Case cases[] = {
        {{{7, {1}}, {0, {6}}}, 0},
        {{{1, {6, 7}}}, 1},
        {{{2, {}}}, 2},
        {{{3, {4}}}, 4},
        {{{3, {4, 5}}}, -1},
        {{{3, {7}}}, -1},
        {{{9, {5}}}, 5},
        {{{9, {}}}, -1},
        {{{1, {6}}, {3, {5}}}, 5},
        // Eight records: the walk stops there although a ninth follows.
        {{{6, {0}}, {6, {0}}, {6, {0}}, {6, {0}}, {6, {0}}, {6, {0}}, {6, {0}}, {1, {0}}, {0, {0}}}, 1},
        {{}, -1},  // no result at all
    };
    for (const Case& k : cases) {
        u32 t = at(S.SentoKekkaTbl);
        // 0xFF ends both the record list and a record's target list, so the fill closes whatever a
        // case leaves short and wipes the longer case before it.
        for (u32 i = 0; i < 10 * 3144; i++) wr8(c, t + i, 0xFF);
        for (size_t n = 0; n < k.recs.size(); n++) {
            u32 r = t + 3144 * (u32)n;
            wr8(c, r, k.recs[n].actor);
            for (size_t j = 0; j < k.recs[n].targets.size(); j++) wr8(c, r + 1 + (u32)j, k.recs[n].targets[j]);
        }
        EXPECT_EQ(run(S.SES_GetLastTurnActionPlayer), k.unit) << k.recs.size() << " records, last unit "
                                                             << (k.recs.empty() ? -1 : k.recs.back().actor);
    }
}

TEST_F(UnitModelsTest, TheMeleeFileCheckSkipsTheListedIdsAndTheKindsWithoutMotion) {
    // Item i points at equipment row i - 500; its kind decides.
    auto item = [this](u32 id, u8 kind) {
        u32 row = id - 500;
        wr16(c, GlbItemRec::at(id) + 32, (u16)row);
        wr8(c, GlbEquipRec::at(row) + 15, kind);
    };
    for (u32 id = 600; id < 900; id++) item(id, 0);
    // Kind 5 is outside the kinds 27 to 30 that also give 0, so here the id itself decides.
    for (u32 id : {609u, 618u, 687u, 688u, 695u, 697u, 835u, 851u}) {
        item(id, 5);
        EXPECT_EQ(run(S.SES_KakutoFileLoadCheck, {id}), 0) << id;
    }
    // Most of these ids lie directly beside a listed one, such as 608 by 609 and 852 by 851, to
    // catch a bound that is off by one.
    for (u32 id : {608u, 619u, 686u, 689u, 694u, 698u, 834u, 852u, 870u}) {
        EXPECT_EQ(run(S.SES_KakutoFileLoadCheck, {id}), 1) << id;
        for (u8 kind : {27, 28, 29, 30}) {
            item(id, kind);
            EXPECT_EQ(run(S.SES_KakutoFileLoadCheck, {id}), 0) << id << " kind " << int(kind);
        }
        // Kinds 26 and 31 are the neighbours of the range 27 to 30.
        for (u8 kind : {26, 31, 35}) {
            item(id, kind);
            EXPECT_EQ(run(S.SES_KakutoFileLoadCheck, {id}), 1) << id << " kind " << int(kind);
        }
    }
    // Bit 15 is compared in full and dropped for the look-up.
    item(609, 5);
    // 0x8000 | 609 does not equal the listed 609, so the kind is looked up, and kind 5 gives 1.
    EXPECT_EQ(run(S.SES_KakutoFileLoadCheck, {0x8000 | 609}), 1);
    item(609, 28);
    // The same id now gives 0, which shows that the look-up reached row 109, that of item 609.
    EXPECT_EQ(run(S.SES_KakutoFileLoadCheck, {0x8000 | 609}), 0);
    EXPECT_EQ(run(S.SES_KakutoFileLoadCheck, {0x10000 | 609}), 0);  // the low halfword is the id
}

TEST_F(UnitModelsTest, DeadEnemiesAreFiveBytesFromBitZeroOfTheirState) {
    // The enemies are units 6 to 10, whose states here are 1, 0, 0xFE, 3 and 0.
    put(at(S.SesUnitStateTbl), {0, 0, 0, 0, 0, 0, 1, 0, 0xFE, 3, 0});
    u32 out = scratch(8);
    put(out, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
    run(S.SES_GetEnemyDeadInfo, {out});
    // A clear bit 0 means dead, so the five states become 0, 1, 1, 0, 1; the first four read as
    // one little-endian word give 0x00010100.
    EXPECT_EQ(rd32(c, out), 0x00010100u);
    EXPECT_EQ(rd8(c, out + 4), 1);
    // The sixth byte keeps its fill, so the caller's buffer needs only five bytes.
    EXPECT_EQ(rd8(c, out + 5), 0xAA);
}

TEST_F(UnitModelsTest, RecoveredHpGoesToTheUnitsEntry) {
    run(S.SES_SetTurnRecoverHP, {0x103, 0x12345678});
    EXPECT_EQ(rd32(c, at(S.SesTurnRecoverHp) + 12), 0x12345678u);
    // This is where the value would land if the unit number were not cut to its low byte, 3.
    EXPECT_EQ(rd32(c, at(S.SesTurnRecoverHp) + 0x103 * 4), 0u);
}
}  // namespace
