// Effects on their road through the frames: registered, stepped by
// SEF_Main through the real effect program, its id sets, its placement and
// the unit models' callback rows, to their end or their deletion; and the
// damage numbers from their display to their last frame.
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/stage_road_fixture.h"

namespace {
using M = DllMainCalls;

class EffectRoadTest : public EffectRoadFixture {
protected:
    static constexpr u8 UNIT = 6;
    static constexpr s32 UNIT_MODEL = 20;
    static constexpr u16 ENDLESS = 0xFFFF;

    void SetUp() override {
        EffectRoadFixture::SetUp();
        if (HasFatalFailure()) return;
        run(S.SEF_Init);
        unit_model(UNIT, UNIT_MODEL);
        // Class 2 with row 3 of its table: the elements follow node 9 of
        // the acting unit's model.
        wr8(c, at(S.SefKindInfo) + SefKindInfo::SIZE * KIND, 2);
        wr16(c, at(S.SefKindInfo) + SefKindInfo::SIZE * KIND + 2, FILE);
        u32 row = at(S.SefPosTableClass2) + SefPosRow::SIZE * 3;
        wr16(c, row, 9);
        st<float>(c, row + 16 + 12, 1.0f);
        // A model element over frames 1-3, a particle system over 1-4 and
        // an element with no resource.
        kind(KIND, {element(0, 0x83, model_timing(1, 3)),
                    element(2, 0x83, particle_timing({{1, 4, -1}}), 0, false, false), element(1, 0, 0)});
        calls.clear();
    }
    s32 effect(u16 delay, u16 repeat) { return run(S.SEF_FuncRgst, {KIND, UNIT, 0, 0, 0, delay, repeat}); }
    u32 effect_count() { return rd8(c, at(S.SefEffectCount)); }
    void sef_frame() { run(S.SEF_Main); }
    u32 count(Callee DllMainCalls::*entry) { return (u32)main_calls_to(entry).size(); }
    std::vector<s32> args0(Callee DllMainCalls::*entry) {
        std::vector<s32> v;
        for (const FakeCall& k : main_calls_to(entry)) v.push_back((s32)k.a[0]);
        return v;
    }
    // Every id set is empty again: each search gives its first id.
    void expect_id_sets_empty() {
        EXPECT_EQ(first_free(S.SEF_ModelSlotSearch), 115);
        EXPECT_EQ(first_free(S.SEF_AnimSlotSearch), 73);
        EXPECT_EQ(first_free(S.SEF_TexDictSlotSearch), 276);
        EXPECT_EQ(first_free(S.SEF_PtclSlotSearch), 0);
    }
    u8 element_type(u32 e) { return SefElement::type.get(c, el(e)); }
    u8 callback_kind(u32 k) { return SefCallbackRec::kind.get(c, at(S.SefCallbackRec) + SefCallbackRec::SIZE * k); }
};

TEST_F(EffectRoadTest, AnEffectPlaysToItsEndAndGivesEverythingBack) {
    ASSERT_EQ(effect(1, 1), 0);
    EXPECT_EQ(effect_count(), 1u);
    sef_frame();  // the delay
    EXPECT_TRUE(main_calls_to(&M::B3D_SetModel).empty());

    // The first run loads and places: the ids come from the real sets and
    // both followers hold a slot of the unit's callback row.
    sef_frame();
    EXPECT_EQ(args0(&M::B3D_SetTextureDictionary), std::vector<s32>{(s32)entry_addr(FILE, 2)});
    ASSERT_EQ(count(&M::B3D_SetModel), 1u);
    EXPECT_EQ((s32)main_calls_to(&M::B3D_SetModel)[0].a[2], 115);
    EXPECT_EQ((s32)main_calls_to(&M::B3D_SetAnimation)[0].a[1], 73);
    ASSERT_EQ(count(&M::B3D_SetParticle), 1u);
    EXPECT_EQ((s32)main_calls_to(&M::B3D_SetParticle)[0].a[2], 0);
    EXPECT_EQ(first_free(S.SEF_ModelSlotSearch), 116);
    EXPECT_EQ(first_free(S.SEF_PtclSlotSearch), 1);
    EXPECT_EQ(model_callback(UNIT, 0), fn(S.SEF_UnitNodeFollowCB));
    EXPECT_EQ(model_callback(UNIT, 1), fn(S.SEF_UnitNodeFollowCB));
    for (u32 k = 0; k < 2; k++) {
        u32 r = at(S.SefCallbackRec) + SefCallbackRec::SIZE * k;
        EXPECT_EQ(SefCallbackRec::index.get(c, r), k);
        EXPECT_EQ(SefCallbackRec::followed.get(c, r), UNIT_MODEL);
    }
    EXPECT_EQ(callback_kind(0), 1);
    EXPECT_EQ(callback_kind(1), 3);
    // The element with no resource is given back in its first (and last)
    // pass.
    EXPECT_EQ(element_type(2), 0);

    // The model ends at time 3 (frame 4), the particle system at 4 (frame 5).
    sef_frame();
    sef_frame();
    EXPECT_EQ(args0(&M::B3D_DelModel), std::vector<s32>{115});
    EXPECT_EQ(model_callback(UNIT, 0), 0u);
    EXPECT_EQ(model_callback(UNIT, 1), fn(S.SEF_UnitNodeFollowCB));
    EXPECT_EQ(effect_count(), 1u);
    sef_frame();
    EXPECT_EQ(effect_count(), 0u);
    EXPECT_EQ(rd16(c, at(S.SefSlotKind)), 0xFFFF);

    EXPECT_EQ(args0(&M::B3D_DelTextureDictionary), std::vector<s32>{276});
    EXPECT_EQ(args0(&M::B3D_DelAnimation), std::vector<s32>{73});
    EXPECT_EQ(args0(&M::B3D_DelParticle), std::vector<s32>{0});
    expect_id_sets_empty();
    EXPECT_EQ(model_callback(UNIT, 1), 0u);
    auto cleared = calls_to(fn(S.SES_ClearModelCallback));
    ASSERT_EQ(cleared.size(), 2u);
    EXPECT_EQ((std::vector<u64>{cleared[0].a[0], cleared[0].a[1], cleared[1].a[0], cleared[1].a[1]}),
              (std::vector<u64>{UNIT, 0, UNIT, 1}));
    for (u32 k = 0; k < 2; k++) EXPECT_EQ(callback_kind(k), 0) << "callback record " << k;
    for (u32 e = 0; e < 3; e++) EXPECT_EQ(element_type(e), 0) << "element " << e;

    // Nothing left to step.
    calls.clear();
    sef_frame();
    EXPECT_TRUE(calls_to(fn(S.sef_effectMain)).empty());
}

TEST_F(EffectRoadTest, AnEffectDeletedMidwayGivesBackItsResources) {
    // A first effect has ended, so the second one reuses its ids and rows.
    ASSERT_EQ(effect(0, 1), 0);
    for (u32 f = 0; f < 4; f++) sef_frame();
    ASSERT_EQ(effect_count(), 0u);

    u32 slot = (u32)effect(0, ENDLESS);
    ASSERT_EQ(slot, 0u);
    for (u32 f = 0; f < 6; f++) sef_frame();  // past every element's end: it plays on
    EXPECT_EQ(effect_count(), 1u);
    EXPECT_EQ(model_callback(UNIT, 0), fn(S.SEF_UnitNodeFollowCB));
    EXPECT_EQ(model_callback(UNIT, 1), fn(S.SEF_UnitNodeFollowCB));
    EXPECT_EQ(first_free(S.SEF_ModelSlotSearch), 116);

    calls.clear();
    run(S.SEF_FuncDelete, {slot});
    EXPECT_EQ(effect_count(), 0u);
    EXPECT_EQ(rd16(c, at(S.SefSlotKind)), 0xFFFF);
    EXPECT_EQ(args0(&M::B3D_DelModel), std::vector<s32>{115});
    EXPECT_EQ(args0(&M::B3D_DelTextureDictionary), std::vector<s32>{276});
    EXPECT_EQ(args0(&M::B3D_DelAnimation), std::vector<s32>{73});
    EXPECT_EQ(args0(&M::B3D_DelParticle), std::vector<s32>{0});
    expect_id_sets_empty();
    EXPECT_EQ(model_callback(UNIT, 0), 0u);
    EXPECT_EQ(model_callback(UNIT, 1), 0u);
    for (u32 k = 0; k < 2; k++) EXPECT_EQ(callback_kind(k), 0) << "callback record " << k;
    EXPECT_EQ(element_type(0), 0);
    EXPECT_EQ(element_type(1), 0);
    // The element with no resource is given back too.
    EXPECT_EQ(element_type(2), 0);

    // The slot is free and the scan has nothing more to step.
    sef_frame();
    EXPECT_TRUE(calls_to(fn(S.sef_effectMain)).empty());
    EXPECT_EQ(effect(0, 1), 0);
}

// The callback row is full (other users hold its 20 slots): the followers
// get index 255, and giving them back must clear nothing, neither the
// others' callbacks nor the memory past the row. Class 2 follows the unit's
// model (both elements), class 9 the funnel (the particle system).
TEST_F(EffectRoadTest, FollowersOfAFullCallbackRowClearNothingAtTheirEnd) {
    constexpr u32 OTHER = 0x00C0FFEE, PAST = 0x5EED5EED;
    struct Case {
        u8 cls;
        u32 row;
        const Off* clear;
        u32 followers;
    } cases[] = {{2, at(S.SesModelCallbackTbl) + 80 * UNIT, &S.SES_ClearModelCallback, 2},
                 {9, at(S.SesFunnelCallbackTbl), &S.SES_ClearFunnelCallback, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "class " << (int)k.cls);
        run(S.SEF_Init);
        calls.clear();
        wr8(c, at(S.SefKindInfo) + SefKindInfo::SIZE * KIND, k.cls);
        for (u32 i = 0; i < 20; i++) wr32(c, k.row + 4 * i, OTHER + i);
        wr32(c, k.row + 4 * 255, PAST);
        ASSERT_EQ(effect(0, 1), 0);
        for (u32 f = 0; f < 4; f++) sef_frame();
        ASSERT_EQ(effect_count(), 0u);
        EXPECT_EQ(SefCallbackRec::index.get(c, at(S.SefCallbackRec)), 255);
        EXPECT_EQ(calls_to(fn(*k.clear)).size(), k.followers);
        for (u32 i = 0; i < 20; i++) EXPECT_EQ(rd32(c, k.row + 4 * i), OTHER + i) << "slot " << i;
        EXPECT_EQ(rd32(c, k.row + 4 * 255), PAST);
        for (u32 i = 0; i < 2; i++) EXPECT_EQ(callback_kind(i), 0) << "callback record " << i;
    }
}

TEST_F(EffectRoadTest, DamageNumbersRiseOverTheUnitAndGoAfterTheirLastFrame) {
    st<float>(c, model_matrix(UNIT_MODEL) + 48, 10.0f);
    st<float>(c, model_matrix(UNIT_MODEL) + 52, 20.0f);
    st<float>(c, model_matrix(UNIT_MODEL) + 56, 30.0f);
    u32 tag = at(S.SefTagOffsetTable) + 12 * 1;
    st<float>(c, tag + 4, 5.0f);
    project = [](float in[3], float out[3]) {
        out[0] = 100.0f + in[0];
        out[1] = 150.0f + in[1];
        out[2] = in[2];
    };
    put(at(S.SefDamageFixedColours) + 12, {1, 2, 3, 255});

    run(S.SEF_DamageNumDisp, {UNIT, 0x4000, 123, 0, 0});  // a number in the fixed colour
    auto linked = calls_to(addr_of::B3D_Link2DDrawPrim);
    ASSERT_EQ(linked.size(), 3u);
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(linked[k].a[0], 1586u + k);

    sef_frame();  // the delay
    sef_frame();  // placed at the unit's tagged screen position
    u32 p = prim(1586);
    EXPECT_EQ(B3D2DPrim::x.get(c, p), 110.0f);
    EXPECT_EQ(B3D2DPrim::y.get(c, p), 175.0f);
    EXPECT_EQ(B3D2DPrim::z.get(c, p), 30.0f);
    EXPECT_EQ(B3D2DPrim::y.get(c, prim(1588)), 175.0f);
    sef_frame();
    EXPECT_EQ(B3D2DPrim::y.get(c, p), 174.0f);

    // Twelve visible frames, fading over the last seven, then gone.
    for (u32 f = 0; f < 10; f++) sef_frame();
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
    EXPECT_EQ(rd8(c, p + B3D2DPrim::rgba + 3), 255 - 32 * 6);
    sef_frame();
    auto unlinked = calls_to(addr_of::B3D_UnLink2DDrawPrim);
    ASSERT_EQ(unlinked.size(), 3u);
    for (u32 k = 0; k < 3; k++) {
        EXPECT_EQ(unlinked[k].a[0], 1586u + k);
        EXPECT_EQ(SefDamageGlyph::flags.get(c, at(S.SefDamageGlyph) + SefDamageGlyph::SIZE * k) & 3, 0);
    }
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), 1586);
    sef_frame();
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 3u);
}
}  // namespace
