// The scene set-up: the start pose of the units' body and common models,
// their motion records, callbacks, hand weapons and motion models, and the
// light filter's prim.
#include <array>
#include <map>

#include "support/game/sento/playback/playback_fixture.h"

namespace {

// Runs the scene set-up over a small staged scene, then checks what it leaves in memory and which
// engine calls it makes. The fixture gives models to one player, one escort and one enemy, and
// fills several tables with values the set-up must either replace or leave alone, so that a
// missing write shows up as well as a wrong one. Calls out of the set-up land in fakes, some of
// which answer from fixture members such as the enemy class map and the light filter address. Each
// test therefore changes members or records first, runs the set-up, and then reads the call log
// and the records.
class SceneSetupTest : public PlaybackFixture {
protected:
    static constexpr u32 ROTATE = 0x00013F00, SCALE = 0x00013F10;  // logging fakes in the maths' place
    static constexpr u32 PLAYER = 0, ESCORT = 4, FOE = 6;
    static constexpr s32 PLAYER_BODY = 1, ESCORT_BODY = 3, FOE_BODY = 29;
    static constexpr u16 PLAYER_ITEM = 300, FOE_TYPE = 270;
    // A unit without an entry answers 0, since the fake's lookup through operator[] inserts a zero
    // for a missing key.
    std::map<u32, s32> kinds;         // SES_GetEnemyModelKind's answers by unit
    std::vector<std::array<float, 3>> scales;
    // Zero means no filter; the fake then also leaves the caller's state word unwritten.
    u32 filter = 0;                   // SWEF_GetLFilterForBattle's answer
    u32 filter_state = 1;

    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        // These two are reached through the call table, so its entries must name the fakes'
        // addresses before the set-up runs.
        dll_main_calls.B3D_RotateObject = Callee(ROTATE);
        dll_main_calls.B3D_ScaleObject = Callee(SCALE);
        fake(ROTATE, [](EeCtx* c) { ret(c, 1); }, "B3D_RotateObject");
        fake(SCALE, [this](EeCtx* c) {
            // The argument is a pointer, so the three floats are copied while the call is running;
            // the log keeps the address, not what it held at that moment.
            u32 v = arg(c, 1);
            scales.push_back({ld<float>(c, v), ld<float>(c, v + 4), ld<float>(c, v + 8)});
            ret(c, 1);
        }, "B3D_ScaleObject");
        fake(fn(S.SES_GetEnemyModelKind), [this](EeCtx* c) { ret(c, kinds[arg<u8>(c, 0)]); }, "SES_GetEnemyModelKind");
        fake(fn(S.SES_SetMotion), {}, "SES_SetMotion");
        fake(fn(S.SES_SetModelCallback), [](EeCtx* c) { ret(c, 0); }, "SES_SetModelCallback");
        fake(fn(S.SES_GetModelPosition), [](EeCtx* c) {
            u32 out = arg(c, 1);
            for (u32 k = 0; k < 3; k++) st<float>(c, out + 4 * k, 1.0f + (float)k);
        }, "SES_GetModelPosition");
        fake(fn(S.SEF_SetWeaponLocasDispCB), {}, "SEF_SetWeaponLocasDispCB");
        fake(fn(S.SEF_WeaponDispCustomVREK), {}, "SEF_WeaponDispCustomVREK");
        fake(
            addr_of::SWEF_GetLFilterForBattle,
            [this](EeCtx* c) {
                u32 state = arg(c, 0);
                if (filter && state) st<u32>(c, state, filter_state);
                ret(c, filter);
            },
            "SWEF_GetLFilterForBattle");

        // Units start without a model, and the flags and callbacks start nonzero, so a cleared
        // entry can be told from an untouched one. Common models sit at slot 93 plus the unit: the
        // enemy, unit 6, has slot 99.
        for (u32 u = 0; u < 11; u++) {
            SesUnitRec::model.set(c, unit_rec(u), -1);
            st<s32>(c, at(S.SesUnitCommonModelSlot) + 4 * u, 93 + (s32)u);
            B3DModel::flags.set(c, model(93 + (s32)u), 0x0005);
            wr8(c, at(S.SesUnitFlagTbl) + u, 7);
            wr8(c, at(S.SesUnitFlagTbl2) + u, 7);
            for (u32 k = 0; k < 20; k++) st<u32>(c, at(S.SesModelCallbackTbl) + 80 * u + 4 * k, 0xABCD);
        }
        SesUnitRec::model.set(c, unit_rec(PLAYER), PLAYER_BODY);
        SesUnitRec::model.set(c, unit_rec(ESCORT), ESCORT_BODY);
        SesUnitRec::model.set(c, unit_rec(FOE), FOE_BODY);
        party(PLAYER, 2, 5);
        party(ESCORT, 3, 6);
        for (u8 chara : {5, 6}) {
            u32 v = GlbVrekRec::at(chara);
            no_equipment(v + GlbVrekRec::equip);
            GlbVrekRec::parts.set(c, v, 0, PLAYER_ITEM);
        }
        // Enemies are numbered from unit 6, so unit 6 is enemy 0; the last argument is the index
        // of the record filled next.
        enemy(FOE - 6, 40, 1000, 12);
        u32 v = GlbEnemyVrekRec::at(12);
        no_equipment(v + GlbEnemyVrekRec::equip);
        GlbEnemyVrekRec::size.set(c, v, 15);
        GlbEnemyVrekRec::parts.set(c, v, 0, FOE_TYPE);
        // Motion models: the player body's columns 0 and 2, the enemy
        // type's column 1.
        put(at(S.SesMotionModelTbl) + 3 * PLAYER_ITEM, {5, 0, 7});
        // Rows are three bytes wide and this table begins at type 268, so type 270 is row 2, at
        // byte 6. A nonzero byte means the column has a motion model.
        put(at(S.SesMotionModelTbl268) + 3 * (FOE_TYPE - 268), {0, 9, 0});
        put(at(S.SesMotionJointNode), {11, 12, 13});
        // The units get (10, 11, 12) and (20, 21, 22), so that a mixed-up unit or axis changes the
        // result.
        for (u32 k = 0; k < 3; k++) {
            st<float>(c, at(S.SesStandPosTbl) + 12 * PLAYER + 4 * k, 10.0f + (float)k);
            st<float>(c, at(S.SesStandPosTbl) + 12 * FOE + 4 * k, 20.0f + (float)k);
        }
    }
    // Empties the six entries of a list. The position needs 0xFFFF too: position 0 is the hand, so
    // a zeroed entry would count as a hand weapon.
    void no_equipment(u32 list) {
        for (u32 e = 0; e < 6; e++) {
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, e), 0xFFFF);
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, e), 0xFFFF);
        }
    }
    void equip(u32 list, u32 e, u16 pos, u16 item) {
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, e), pos);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, e), item);
    }
    u32 unit_rec(u32 u) { return at(S.SesUnitTbl) + SesUnitRec::SIZE * u; }
    u32 rec(u32 u) { return at(S.SesMotionTbl) + SesMotionRec::SIZE * u; }
    u32 motion_models(u32 u) { return at(S.SesUnitMotionModelTbl) + SesUnitMotionModelRec::SIZE * u; }
    // Returns the first argument of each call in call order, so comparing the list checks which
    // units were served and in what order.
    std::vector<u32> units_of(u32 addr) {
        std::vector<u32> out;
        for (const FakeCall& k : calls_to(addr)) out.push_back((u32)k.a[0]);
        return out;
    }
};

TEST_F(SceneSetupTest, StartPoseTurnsOnlyPlayersAndScalesOnlyEnemyCommonModels) {
    run(S.SES_InitSceneUnits);
    auto rot = calls_to(ROTATE);
    ASSERT_EQ(rot.size(), 2u);
    for (u32 i = 0; i < 2; i++) {
        EXPECT_EQ(rot[i].a[0], model_matrix(i == 0 ? PLAYER_BODY : ESCORT_BODY));
        EXPECT_EQ(rot[i].a[1], at(S.SesPlayerTurnPivot));
        EXPECT_EQ(rot[i].a[2], at(S.SesPlayerTurnAxis));
        EXPECT_EQ(rot[i].a[3], 0u);
        EXPECT_EQ(rot[i].f[0], 0.5f);
    }
    // Size 15: 1.5 on all three axes, pre-concatenated.
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_EQ(scales[0], (std::array<float, 3>{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(calls_to(SCALE)[0].a[0], model_matrix(93 + (s32)FOE));
    EXPECT_EQ(calls_to(SCALE)[0].a[2], 0u);

    // Bodies translated to their stand positions, common models to the
    // body's position, both post-concatenated.
    auto moves = main_calls_to(&DllMainCalls::B3D_TranslateObject);
    // Two moves for each of the three units, the body and then its common model, in unit order.
    // Index 4 is therefore the enemy's body.
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(moves[0].a[0], model_matrix(PLAYER_BODY));
    EXPECT_EQ(moves[0].a[1], at(S.SesStandPosTbl) + 12 * PLAYER);
    EXPECT_EQ(moves[1].a[0], model_matrix(93 + (s32)PLAYER));
    EXPECT_EQ(moves[4].a[0], model_matrix(FOE_BODY));
    EXPECT_EQ(moves[4].a[1], at(S.SesStandPosTbl) + 12 * FOE);
    for (const FakeCall& m : moves) EXPECT_EQ(m.a[2], 1u);

    for (u32 u : {PLAYER, FOE}) {
        SCOPED_TRACE(u);
        s32 body = SesUnitRec::model.get(c, unit_rec(u));
        EXPECT_EQ(B3DModel::flags.get(c, model(body)), 0x0003);
        EXPECT_EQ(B3DModel::scene.get(c, model(body)), 0);
        EXPECT_EQ(B3DModel::preRenderCB.get(c, model(body)), fn(S.SES_UnitModelCB));
        EXPECT_EQ(B3DModel::flags.get(c, model(93 + (s32)u)), 0x0005);  // shown, the other bits kept
        u32 r = rec(u);
        EXPECT_EQ(SesMotionRec::unit.get(c, r), u);
        EXPECT_EQ(SesMotionRec::kind.get(c, r), 0xFFFF);
        EXPECT_EQ(SesMotionRec::flags.get(c, r), 0);
        EXPECT_EQ(SesMotionRec::shown.get(c, r), 0);
        EXPECT_EQ(SesMotionRec::effect0.get(c, r), 0xFF);
        EXPECT_EQ(SesMotionRec::effect2.get(c, r), 0xFF);
        EXPECT_EQ(SesMotionRec::lookAtSlot.get(c, r), 0xFF);
        // Component 2 of the stand position must come out as 12 for the player and 22 for the
        // enemy.
        float base = u == PLAYER ? 10.0f : 20.0f;
        EXPECT_EQ(SesMotionRec::standPos.get(c, r, 2), base + 2.0f);
        for (u32 k = 0; k < 20; k++) EXPECT_EQ(ld<u32>(c, at(S.SesModelCallbackTbl) + 80 * u + 4 * k), 0u);
    }
    // A unit without a model: no record, its common model hidden, its
    // callbacks left alone.
    EXPECT_EQ(SesMotionRec::unit.get(c, rec(2)), 0xFF);
    EXPECT_EQ(B3DModel::flags.get(c, model(93 + 2)), 0);
    EXPECT_EQ(ld<u32>(c, at(S.SesModelCallbackTbl) + 80 * 2), 0xABCDu);
    // Unlike the callbacks, these two tables are cleared for all eleven units, with or without a
    // model.
    for (u32 u = 0; u < 11; u++) {
        EXPECT_EQ(rd8(c, at(S.SesUnitFlagTbl) + u), 0) << u;
        EXPECT_EQ(rd8(c, at(S.SesUnitFlagTbl2) + u), 0) << u;
    }

    auto motions = calls_to(fn(S.SES_SetMotion));
    ASSERT_EQ(motions.size(), 3u);
    for (const FakeCall& m : motions) {
        EXPECT_EQ(m.a[1], 0u);
        EXPECT_EQ(m.a[2], 1u);
        EXPECT_EQ(m.a[3], 255u);
    }
    EXPECT_EQ(units_of(fn(S.SES_SetMotion)), (std::vector<u32>{PLAYER, ESCORT, FOE}));
    EXPECT_EQ(units_of(fn(S.SEF_SetWeaponLocasDispCB)), (std::vector<u32>{PLAYER, ESCORT, FOE}));
    auto cbs = calls_to(fn(S.SES_SetModelCallback));
    // The calls follow unit order, so index 2 belongs to the enemy.
    ASSERT_EQ(cbs.size(), 3u);
    EXPECT_EQ(cbs[2].a[0], FOE);
    EXPECT_EQ(cbs[2].a[1], fn(S.SES_CommonModelCB));

    // No light filter: prim 1508 untouched, no prim recorded.
    EXPECT_EQ(ld<s32>(c, at(S.SesLFilterPrim)), -1);
    EXPECT_EQ(B3D2DPrim::flags.get(c, prim(1508)), 0);
    for (u32 k = 0; k < 8; k++) EXPECT_EQ(ld<s32>(c, at(S.SesSceneRefTbl) + 4 * k), -1);
}

TEST_F(SceneSetupTest, HandWeaponIsTheFirstPositionZeroEntryAndClassTwoEnemiesShowNone) {
    struct Case {
        u32 unit;
        s32 kind;
        bool has_hand_weapon;
        bool displayed;
    };
    // The class matters for the enemy alone. Its class 2 row has a hand weapon and still expects
    // no display call, which separates that rule from the empty-hand rows.
    const Case cases[] = {{PLAYER, 0, true, true}, {PLAYER, 0, false, false}, {FOE, 0, true, true},
                          {FOE, 1, true, true},    {FOE, 2, true, false},     {FOE, 0, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << k.unit << " class " << k.kind << " hand " << k.has_hand_weapon);
        kinds[FOE] = k.kind;
        u32 list = k.unit == FOE ? GlbEnemyVrekRec::at(12) + GlbEnemyVrekRec::equip : GlbVrekRec::at(5) + GlbVrekRec::equip;
        // The cases share these lists and the same memory, so entries 3 and 4 of an earlier case
        // would otherwise still be there.
        no_equipment(list);
        // A decoy: it comes before the hand entries but has position 2, so a search that took the
        // first filled entry would wrongly pick item 500.
        equip(list, 1, 2, 500);
        // Two entries claim the hand. The first must win: item 420 gives 420 - 412 = 8, where 430
        // would give 18.
        if (k.has_hand_weapon) {
            equip(list, 3, 0, 420);
            equip(list, 4, 0, 430);
        }
        // The set-up runs once per case, so calls logged by the previous case must not be counted
        // again.
        calls.clear();
        run(S.SES_InitSceneUnits);
        std::vector<FakeCall> shown;
        for (const FakeCall& d : calls_to(fn(S.SEF_WeaponDispCustomVREK)))
            if (d.a[0] == k.unit) shown.push_back(d);
        ASSERT_EQ(shown.size(), k.displayed ? 1u : 0u);
        // With no display expected the list is empty, and reading its first element would be out
        // of range.
        if (!k.displayed) continue;
        EXPECT_EQ(shown[0].a[1], 8u);  // item 420 - 412
        EXPECT_EQ(shown[0].a[2], 1u);
        EXPECT_EQ(shown[0].a[3], 0u);
        EXPECT_EQ(shown[0].a[4], 1u);
    }
}

TEST_F(SceneSetupTest, MotionModelsAreJoinedForPlayersAndShownForEnemies) {
    kinds[FOE] = 2;  // class 2 still shows its motion models
    run(S.SES_InitSceneUnits);
    auto joints = main_calls_to(&DllMainCalls::B3D_JointModel);
    // Two columns for each of the two players; the enemy's motion model is shown without being
    // joined.
    ASSERT_EQ(joints.size(), 4u);
    // Unit 0: columns 0 and 2 in slots 4 and 5; unit 4 (an escort) from 51.
    const u32 expected[4][3] = {{4, 11, 11}, {5, 13, 13}, {51, 11, 11}, {52, 13, 13}};
    // Slots are packed while nodes follow the column: the unused column 1 takes no slot, so column
    // 2 lands in slot 5 but still uses node 13.
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ((s32)joints[i].a[0], i < 2 ? PLAYER_BODY : ESCORT_BODY);
        EXPECT_EQ(joints[i].a[1], expected[i][0]);
        EXPECT_EQ(joints[i].a[2], expected[i][1]);
        EXPECT_EQ(joints[i].a[3], expected[i][2]);
    }
    for (s32 slot : {4, 5, 51, 52, 63}) {
        EXPECT_EQ(B3DModel::flags.get(c, model(slot)) & 1, 1) << slot;
        EXPECT_EQ(B3DModel::scene.get(c, model(slot)), 0) << slot;
    }
    // The enemy type has a single column set, so slot 63 is filled and the next one stays hidden.
    EXPECT_EQ(B3DModel::flags.get(c, model(64)), 0);
    const u8 counts[3][2] = {{PLAYER, 2}, {ESCORT, 2}, {FOE, 1}};
    for (auto [u, n] : counts) {
        EXPECT_EQ(SesUnitMotionModelRec::firstSet.get(c, motion_models(u)), 1) << (int)u;
        EXPECT_EQ(SesUnitMotionModelRec::hidden.get(c, motion_models(u)), 0) << (int)u;
        EXPECT_EQ(SesUnitMotionModelRec::count.get(c, motion_models(u)), n) << (int)u;
    }
}

// An enemy type past the rows of the table of types 268 and up reads no
// table byte: no motion models.
TEST_F(SceneSetupTest, EnemyTypePastTheTableHasNoMotionModels) {
    // This row's offset field holds the table's row count, not an address, so changing it shortens
    // the table without touching its bytes.
    Off& rows = const_cast<Off&>(S.SesMotionModelTbl268Rows);
    u32 keep = rows.off;
    rows.off = FOE_TYPE - 268;  // the type's row is the first past the table
    run(S.SES_InitSceneUnits);
    // Put back before the checks, so the shortened count does not outlast this run.
    rows.off = keep;
    // The type's column byte is still 9 in memory, so an empty slot here shows that the row count
    // was what stopped the read.
    EXPECT_EQ(B3DModel::flags.get(c, model(63)), 0);
    EXPECT_EQ(SesUnitMotionModelRec::count.get(c, motion_models(FOE)), 0);
}

TEST_F(SceneSetupTest, LightFilterBecomesPrim1508) {
    filter = scratch(36);
    // The values 1 to 16 make each byte distinct, so a shifted or partial copy into the prim at
    // +24 is caught.
    for (u32 k = 0; k < 16; k++) wr8(c, filter + k, (u8)(k + 1));
    filter_state = 3;
    u32 p = prim(1508);
    // Fills +88 to +155 with a pattern, so the zeros expected at +136 must have been written by
    // the set-up.
    for (u32 k = 88; k < 156; k += 4) wr32(c, p + k, 0x5A5A5A5A);
    run(S.SES_InitSceneUnits);
    EXPECT_EQ(B3D2DPrim::flags.get(c, p), 0x4D05);
    EXPECT_EQ(B3D2DPrim::camera.get(c, p), 3);
    EXPECT_EQ(B3D2DPrim::blend.get(c, p), 3);
    EXPECT_EQ(B3D2DPrim::priority.get(c, p), 64);
    EXPECT_EQ(B3D2DPrim::layer.get(c, p), 3);
    for (u32 k = 0; k < 16; k++) EXPECT_EQ(rd8(c, p + 24 + k), k + 1) << k;
    // The corners run from top left through top right and bottom right to bottom left, covering
    // 512 by 448.
    const float xs[4] = {0, 512, 512, 0}, ys[4] = {0, 0, 448, 448};
    for (u32 v = 0; v < 4; v++) {
        EXPECT_EQ(B3D2DQuad::us.get(c, p, v), 0);
        EXPECT_EQ(B3D2DQuad::vs.get(c, p, v), 0);
        EXPECT_EQ(B3D2DQuad::px.get(c, p, v), xs[v]);
        EXPECT_EQ(B3D2DQuad::py.get(c, p, v), ys[v]);
        EXPECT_EQ(rd32(c, p + 136 + 4 * v), 0u);
    }
    EXPECT_EQ(B3D2DQuad::texture.get(c, p), -1);
    auto links = calls_to(addr_of::B3D_Link2DDrawPrim);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].a[0], 1508u);
    // The recorded number replaces the -1 that stands for no filter prim.
    EXPECT_EQ(ld<s32>(c, at(S.SesLFilterPrim)), 1508);
}
}  // namespace
