#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/tmap/town/unit_builder_fixture.h"

namespace {
using namespace unit_builder_fixture;

class UnitBuilderTest : public UnitBuilderFixture {};

// A character's unit from start to complete: the animation is read at the
// start, each entry reads its model then its texture file, is assembled
// into model 3 (the body's model from member 0 of its merged file) and
// every file is released; the status goes 4, 2, 1 and the model is
// animated.
TEST_F(UnitBuilderTest, BuildsACharacterUnitAndReleasesEveryFile) {
    // Body 10 (entry 0), part index 5 (entry 1) 11; inner parts 351 (kind 8:
    // colour area 7), 352 (area 6) and 353, which has no model.
    chara_parts(2, {{0, 10}, {5, 11}, {6, 351}, {7, 352}, {8, 353}});
    ASSERT_EQ(start(), 1);
    EXPECT_EQ(stat(), 4);
    EXPECT_EQ(reads, (std::vector<u16>{ANIM}));
    ASSERT_EQ(chara(2), 1);
    EXPECT_EQ(arg_list(dll_main_calls.B3D_CloneModel.addr), (std::vector<u32>{BASE_MODEL}));
    EXPECT_EQ(W::unitNo.get(c, work()), 2);
    EXPECT_EQ(until_ready(), (std::vector<s32>{2, 1}));

    EXPECT_EQ(reads, (std::vector<u16>{ANIM, body_model(10), body_model(11), weapon_model(351), weapon_model(352),
                                       body_tex(10, 0), body_tex(11, 5), weapon_tex(351, 7), weapon_tex(352, 6)}));
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, 10}, {1, 11}, {12, 351}, {13, 352}}));
    for (u32 k : {0u, 1u, 12u, 13u}) {
        EXPECT_EQ(W::installed.get(c, work(), k), k == 0 ? 10 : k == 1 ? 11 : k == 12 ? 351 : 352);
        EXPECT_EQ(W::pending.get(c, work(), k), NONE);
        EXPECT_EQ(W::modelStep.get(c, work(), k), 0);
    }
    EXPECT_EQ(W::installed.get(c, work(), 14), NONE);
    // Dictionary 38 + k, the model into slot 13 over it; the body's stream
    // is member 0 of its block.
    auto models = calls_to(dll_main_calls.B3D_SetModel.addr);
    ASSERT_EQ(models.size(), 4u);
    EXPECT_EQ(models[0].a[0] % BLOCK_BYTES, 0x40u);
    EXPECT_EQ(models[1].a[0] % BLOCK_BYTES, 0u);
    EXPECT_EQ((std::vector<u32>{(u32)models[0].a[1], (u32)models[1].a[1], (u32)models[2].a[1], (u32)models[3].a[1]}),
              (std::vector<u32>{38, 39, 50, 51}));
    EXPECT_EQ(models[0].a[2], 13u);
    EXPECT_EQ(arg_list(dll_main_calls.B3D_SetTextureDictionary.addr, 1), (std::vector<u32>{38, 39, 50, 51}));

    u32 m = model(3);
    EXPECT_EQ(B3DModel::currentAnim.get(c, m), 22);
    EXPECT_EQ(B3DModel::t1.get(c, m), 30.0f);
    EXPECT_EQ(B3DModel::t3.get(c, m), 1.0f);
    EXPECT_EQ(B3DModel::scene.get(c, m), 7);
    EXPECT_EQ(B3DModel::flags.get(c, m) & 0xE, 0xE);
    EXPECT_EQ(held(), "");
}

// A unit change while parts are read: the body's model, asked again, reads
// on; the loaded model of a part no longer wanted is released and the new
// one read; the texture read in flight for it is cancelled and the new one
// read once the cancel is through.
TEST_F(UnitBuilderTest, AUnitChangeMidReadKeepsWhatIsAskedAgain) {
    chara_parts(2, {{0, 10}, {5, 11}});
    chara_parts(3, {{0, 10}, {5, 12}});
    hold = {body_model(10), body_tex(10, 0), body_tex(11, 5)};
    start();
    chara(2);
    passes(2);  // entry 1's model is loaded, the rest in flight
    ASSERT_EQ(blocks.size(), 1u);
    chara(3);
    EXPECT_EQ(passes(1), (std::vector<s32>{2}));
    EXPECT_EQ(cancels, (std::vector<u16>{body_tex(11, 5)}));
    EXPECT_EQ(reads_of(body_model(12)), 1u);
    EXPECT_EQ(W::texStep.get(c, work(), 1), W::STEP_CANCELLING);
    pass();  // the cancel is through: the new texture is read
    EXPECT_EQ(reads_of(body_tex(12, 5)), 1u);
    hold.clear();
    EXPECT_EQ(until_ready().back(), 1);
    EXPECT_EQ(reads_of(body_model(10)), 1u);
    EXPECT_EQ(reads_of(body_tex(10, 0)), 1u);
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, 10}, {1, 12}}));
    EXPECT_EQ(held(), "");
}

// A read the queue does not take (full, or the file refused) stays asked
// and is queued again on the next frame; the animation's likewise. A cancel
// not acknowledged is asked again.
class UnitBuilderRefusalTest : public UnitBuilderTest, public testing::WithParamInterface<s32> {};
TEST_P(UnitBuilderRefusalTest, ARefusedReadIsQueuedAgain) {
    s32 answer = GetParam();
    chara_parts(2, {{0, 10}});
    full = 1;
    start();  // the animation is not taken
    EXPECT_EQ(W::anim.get(c, work()), -1);
    pass();
    EXPECT_EQ(reads, (std::vector<u16>{ANIM}));
    chara(2);
    if (answer == -1) full = 1;
    else refuse = {body_model(10)};
    pass();
    EXPECT_EQ(W::modelStep.get(c, work(), 0), W::STEP_UNQUEUED);
    EXPECT_EQ(W::requested.get(c, work(), 0), 10);
    EXPECT_EQ(stat(), 2);
    pass();
    EXPECT_EQ(stat(), 2);
    refuse.clear();
    EXPECT_EQ(until_ready().back(), 1);
    EXPECT_EQ(reads_of(body_model(10)), 1u);
    EXPECT_EQ(added.size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(FullOrRefused, UnitBuilderRefusalTest, testing::Values(-1, -2));

TEST_F(UnitBuilderTest, AnUnacknowledgedCancelIsAskedAgain) {
    chara_parts(2, {{0, 10}});
    chara_parts(3, {{0, 11}});
    hold = {body_model(10)};
    start();
    chara(2);
    pass();
    chara(3);
    cancel_refusals = 1;
    pass();
    EXPECT_EQ(W::modelStep.get(c, work(), 0), W::STEP_READING);
    pass();
    EXPECT_EQ(W::modelStep.get(c, work(), 0), W::STEP_CANCELLING);
    hold.clear();
    EXPECT_EQ(until_ready().back(), 1);
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, 11}}));
    EXPECT_EQ(held(), "");
}

// A texture file asked again while it is read goes on only when the
// entry's model read is not being cancelled: a new body sharing the old
// body's texture file has both reads cancelled, then both read again.
TEST_F(UnitBuilderTest, ATextureAskedAgainIsCancelledWithItsModel) {
    file_row(T.MakeVREK_BodyFileTable, 11, body_model(11), body_tex(10, 0));
    chara_parts(2, {{0, 10}});
    chara_parts(3, {{0, 11}});
    hold = {body_model(10), body_tex(10, 0)};
    start();
    chara(2);
    pass();
    chara(3);
    pass();
    EXPECT_EQ(W::modelStep.get(c, work(), 0), W::STEP_CANCELLING);
    EXPECT_EQ(W::texStep.get(c, work(), 0), W::STEP_CANCELLING);
    EXPECT_EQ(cancels, (std::vector<u16>{body_model(10), body_tex(10, 0)}));
    hold.clear();
    EXPECT_EQ(until_ready().back(), 1);
    EXPECT_EQ(reads_of(body_tex(10, 0)), 2u);
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, 11}}));
    EXPECT_EQ(W::installedTex.get(c, work(), 0), body_tex(10, 0));
    EXPECT_EQ(held(), "");
}

// Reflesh after a colour change takes every part off and reads it again
// with the new texture: 1, 2, then 1.
TEST_F(UnitBuilderTest, RefleshAfterAColourChangeRebuildsTheUnit) {
    chara_parts(4, {{0, 10}, {4, 14}});
    start();
    chara(4);
    ASSERT_EQ(until_ready().back(), 1);
    GlbVrekRec::colours.set(c, GlbVrekRec::at(4), 0, 9);
    added.clear();
    EXPECT_EQ(run_in(T, T.MakeVREK_Reflesh), 1);
    EXPECT_EQ(removed, (std::vector<std::pair<u32, u16>>{{0, 10}, {2, 14}}));
    EXPECT_EQ(stat(), 1);
    EXPECT_EQ(until_ready(), (std::vector<s32>{2, 1}));
    EXPECT_EQ(reads_of(body_tex(10, 9)), 1u);
    EXPECT_EQ(reads_of(body_model(10)), 2u);
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, 10}, {2, 14}}));
    EXPECT_EQ(W::installedTex.get(c, work(), 0), body_tex(10, 9));
    EXPECT_EQ(held(), "");
}

// A stock unit after a character's: the equipment's geometry comes off at
// the change and entries 6-11 show nothing; the stock unit's parts and
// colours come from its own record.
TEST_F(UnitBuilderTest, AStockUnitAfterACharacterUnitShowsNoEquipment) {
    chara_parts(1, {{0, 10}});
    equip(1, 0, 2, 420);
    GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(44), 0, 12);
    start();
    chara(1);
    ASSERT_EQ(until_ready().back(), 1);
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, 10}, {6, 420}}));
    added.clear(), reads.clear();
    ASSERT_EQ(stock(44), 1);
    EXPECT_EQ(removed, (std::vector<std::pair<u32, u16>>{{0, 10}, {6, 420}}));
    EXPECT_EQ(W::unitNo.get(c, work(), 0), 0x8000 + 44);
    for (u32 k = 6; k < 12; k++) EXPECT_EQ(W::requested.get(c, work(), k), NONE) << k;
    EXPECT_EQ(until_ready().back(), 1);
    EXPECT_EQ(reads, (std::vector<u16>{body_model(12), body_tex(12, 20)}));
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, 12}}));
    // Reflesh keeps to the stock unit; the model was cloned only once.
    run_in(T, T.MakeVREK_Reflesh);
    EXPECT_EQ(W::unitNo.get(c, work(), 0), 0x8000 + 44);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_CloneModel.addr).size(), 1u);
}

// The equipment entries by mount code, item and the piece's category: the
// key, the row of the file table and the colour area, or nothing.
TEST_F(UnitBuilderTest, EquipmentKeysRowsAndColours) {
    struct Case {
        u16 code, item;
        u8 category;
        u16 key;  // NONE: the entry shows nothing
        u32 row;
        u8 colour;
    } cases[] = {
        {2, 420, 0, 420, 8, 8},    {3, 420, 0, 420, 8, 9},    {4, 434, 0, 434, 22, 10}, {4, 435, 0, 852, 440, 10},
        {2, 435, 0, 435, 23, 8},   {2, 420, 31, 420, 8, 8},   {3, 420, 31, NONE, 0, 0}, {4, 435, 34, NONE, 0, 0},
        {3, 420, 35, 420, 8, 9},   {6, 420, 0, 420, 8, 0},    {0, 420, 0, NONE, 0, 0},  {1, 420, 0, NONE, 0, 0},
        {5, 420, 0, NONE, 0, 0},   {2, NONE, 0, NONE, 0, 0},
    };
    start();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "code " << k.code << " item " << k.item << " category " << +k.category);
        if (k.item != NONE) {
            GlbItemRec::index.set(c, GlbItemRec::at(k.item), 7);
            GlbEquipRec::category.set(c, GlbEquipRec::at(7), k.category);
        }
        equip(0, 3, k.code, k.item);
        reads.clear();
        chara(0);
        EXPECT_EQ(W::requested.get(c, work(), 9), k.key);
        pass();
        if (k.key == NONE) {
            EXPECT_TRUE(reads.empty());
            continue;
        }
        EXPECT_EQ(reads, (std::vector<u16>{equip_model(k.row), equip_tex(k.row, k.colour)}));
        until_ready();
        EXPECT_EQ(W::installed.get(c, work(), 9), k.key);
    }
    EXPECT_EQ(held(), "");
}

// The body's light models: member m of the merged file into model 10 + n
// with dictionary member m + 1 into 54 + n, joined at the light's node;
// shown in the scene's group and hidden again; taken down at the close.
// The assembly is reached at its known address in the town image.
TEST_F(UnitBuilderTest, TheBodysLightModelsComeFromItsMergedFile) {
    ASSERT_EQ(at_in(T, T.MakeVREK_SetPartsModel), TMAP_BASE + 0x05C3C8);
    lights(10, 0, 3, 5);
    for (u32 k = 0; k < W::SIZE; k++) wr8(c, WORK + k, 0xFF);
    W::pending.set(c, WORK, 0, 10);
    W::pendingTex.set(c, WORK, 0, body_tex(10, 0));
    W::childModels.set(c, WORK, 0);
    u32 model_block = load(body_model(10)), tex_block = load(body_tex(10, 0));
    run_at(TMAP_BASE + 0x05C3C8, {WORK, 0});
    u32 file = block_addr(model_block);
    auto dicts = calls_to(dll_main_calls.B3D_SetTextureDictionary.addr);
    ASSERT_EQ(dicts.size(), 3u);
    EXPECT_EQ(dicts[0].a[0], block_addr(tex_block));
    EXPECT_EQ(dicts[1].a[0], file + 0x40 + 0x10 * 4);  // member 4 into 54
    EXPECT_EQ(dicts[1].a[1], 54u);
    EXPECT_EQ(dicts[2].a[0], file + 0x40 + 0x10 * 6);  // member 6 into 55
    EXPECT_EQ(dicts[2].a[1], 55u);
    auto models = calls_to(dll_main_calls.B3D_SetModel.addr);
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[1].a[0], file + 0x40 + 0x10 * 3);
    EXPECT_EQ((std::vector<u64>{models[1].a[1], models[1].a[2]}), (std::vector<u64>{54, 10}));
    EXPECT_EQ(models[2].a[0], file + 0x40 + 0x10 * 5);
    EXPECT_EQ((std::vector<u64>{models[2].a[1], models[2].a[2]}), (std::vector<u64>{55, 11}));
    auto joints = calls_to(dll_main_calls.B3D_JointModel.addr);
    ASSERT_EQ(joints.size(), 2u);
    EXPECT_EQ((std::vector<u64>{joints[0].a[0], joints[0].a[1], joints[0].a[2], joints[0].a[3]}),
              (std::vector<u64>{3, 10, 22, 22}));
    EXPECT_EQ((std::vector<u64>{joints[1].a[1], joints[1].a[2], joints[1].a[3]}), (std::vector<u64>{11, 23, 23}));
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, 10}}));
    EXPECT_EQ(held(), "");

    // Through the builder: group and display of models 10 and 11 only.
    forget();
    chara_parts(2, {{0, 10}});
    start();
    chara(2);
    ASSERT_EQ(until_ready().back(), 1);
    wr8(c, model(12) + 8, 0x33);
    run_in(T, T.MakeVREK_SceneSetModel, {0x107});
    for (s32 n : {3, 10, 11}) EXPECT_EQ(B3DModel::scene.get(c, model(n)), 7) << n;
    EXPECT_EQ(B3DModel::scene.get(c, model(12)), 0x33);
    EXPECT_EQ(B3DModel::flags.get(c, model(10)) & 1, 1);
    EXPECT_EQ(B3DModel::flags.get(c, model(11)) & 1, 1);
    EXPECT_EQ(B3DModel::flags.get(c, model(3)) & 1, 0);
    run_in(T, T.MakeVREK_LightDispOFF);
    EXPECT_EQ(B3DModel::flags.get(c, model(10)) & 1, 0);
    EXPECT_EQ(B3DModel::flags.get(c, model(11)) & 1, 0);
    run_in(T, T.MakeVREK_Close);
    pass();
    EXPECT_EQ(arg_list(dll_main_calls.B3D_RemoveChildModel.addr), (std::vector<u32>{10, 11}));
    EXPECT_EQ(arg_list(dll_main_calls.B3D_DelTextureDictionary.addr), (std::vector<u32>{54, 55, 38}));
    EXPECT_EQ(stat(), 0);
}

// A unit without a body: no light models, and the scene call sets only
// the unit model's group.
TEST_F(UnitBuilderTest, AUnitWithoutABodyHasNoLights) {
    lights(10, 1, 3, 5);
    chara_parts(2, {{5, 11}});
    start();
    chara(2);
    EXPECT_EQ(W::childModels.get(c, work()), 1);
    ASSERT_EQ(until_ready().back(), 1);
    run_in(T, T.MakeVREK_SceneSetModel, {4});
    EXPECT_EQ(B3DModel::scene.get(c, model(3)), 4);
    for (s32 n : {10, 11, 12}) EXPECT_NE(B3DModel::scene.get(c, model(n)), 4) << n;
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_JointModel.addr).empty());
}

// The status turns to 1 only when both the parts and the animation are
// done, whichever comes last.
class UnitBuilderAnimationTest : public UnitBuilderTest, public testing::WithParamInterface<bool> {};
TEST_P(UnitBuilderAnimationTest, TheAnimationBeforeOrAfterTheParts) {
    bool parts_late = GetParam();
    chara_parts(2, {{0, 10}});
    hold = parts_late ? std::set<u16>{body_model(10)} : std::set<u16>{ANIM};
    start();
    chara(2);
    std::vector<s32> s = passes(3);
    EXPECT_EQ(B3DModel::flags.get(c, model(3)) & 0xE, 0);
    hold.clear();
    for (s32 v : passes(2)) s.push_back(v);
    EXPECT_EQ(s, (std::vector<s32>{2, 2, 2, 1, 1}));
    EXPECT_EQ(B3DModel::flags.get(c, model(3)) & 0xE, 0xE);
    EXPECT_EQ(held(), "");
}
INSTANTIATE_TEST_SUITE_P(AnimationFirstOrLast, UnitBuilderAnimationTest, testing::Bool());

// A close while reads are in flight, the animation's included: the task
// stays, with the status it had, until every read is cancelled or released
// and the animation's file released (or its failed read dropped); then the
// model is torn down, the task ends and nothing stays held.
class UnitBuilderCloseTest : public UnitBuilderTest, public testing::WithParamInterface<s32> {};
TEST_P(UnitBuilderCloseTest, ACloseWindsEveryReadDown) {
    s32 anim_end = GetParam();
    chara_parts(2, {{0, 10}, {5, 11}});
    hold = {ANIM, body_tex(10, 0)};
    start();
    chara(2);
    passes(2);  // models loaded, the body's texture and the animation in flight
    u32 rec = task();
    ASSERT_EQ(stat(), 2);
    ASSERT_EQ(run_in(T, T.MakeVREK_Close), 1);
    pass();
    EXPECT_EQ(cancels, (std::vector<u16>{body_tex(10, 0)}));
    pass();
    EXPECT_TRUE(task_live(rec));
    EXPECT_EQ(stat(), 2);
    EXPECT_EQ(held(), "request 15960; ");
    if (anim_end != 1) ends[ANIM] = anim_end;
    hold.clear();
    pass();
    EXPECT_FALSE(task_live(rec));
    EXPECT_EQ(stat(), 0);
    EXPECT_EQ(task(), 0u);
    EXPECT_EQ(held(), "");
    EXPECT_TRUE(calls_to(dll_main_calls.B3D_SetAnimation.addr).empty());
    EXPECT_EQ(arg_list(dll_main_calls.B3D_DelModel.addr).back(), 3u);
    EXPECT_EQ(arg_list(dll_main_calls.B3D_RemoveGeometry.addr, 1), (std::vector<u32>{0xFFFFFFFF}));
    EXPECT_EQ(arg_list(dll_main_calls.B3D_DelAnimation.addr), (std::vector<u32>{22}));
}
// The animation's read ends with its file (released) or fails (dropped).
INSTANTIATE_TEST_SUITE_P(AnimationReadEnds, UnitBuilderCloseTest, testing::Values(1, -2));

// An animation read the queue did not take is not asked again by the close.
TEST_F(UnitBuilderTest, TheCloseDoesNotQueueTheAnimationAgain) {
    full = 1;
    start();
    u32 rec = task();
    run_in(T, T.MakeVREK_Close);
    pass();
    EXPECT_FALSE(task_live(rec));
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(held(), "");
}

// After the close every call finds no builder: nothing is written to the
// freed work or the unit model, no unit check stops, and the status is 0.
TEST_F(UnitBuilderTest, CallsAfterTheCloseDoNothing) {
    chara_parts(2, {{0, 10}});
    start();
    chara(2);
    until_ready();
    u32 w = work();
    run_in(T, T.MakeVREK_Close);
    pass();
    ASSERT_EQ(task(), 0u);
    std::vector<u8> before;
    for (u32 k = 0; k < W::SIZE; k++) before.push_back(rd8(c, w + k));
    u8 group = (u8)B3DModel::scene.get(c, model(3));
    forget();
    EXPECT_EQ(chara(3), 0);
    EXPECT_EQ(stock(1), 0);
    EXPECT_EQ(run_in(T, T.MakeVREK_Reflesh), 0);
    EXPECT_EQ(run_in(T, T.MakeVREK_Close), 0);
    run_in(T, T.MakeVREK_SceneSetModel, {9});
    run_in(T, T.MakeVREK_LightDispOFF);
    EXPECT_EQ(stat(), 0);
    std::vector<u8> after;
    for (u32 k = 0; k < W::SIZE; k++) after.push_back(rd8(c, w + k));
    EXPECT_EQ(after, before);
    EXPECT_EQ((u8)B3DModel::scene.get(c, model(3)), group);
    EXPECT_TRUE(calls.empty());
}

// A unit number out of range, or a Reflesh before any unit, stops the game
// with the overlay's message and the number.
TEST_F(UnitBuilderTest, BadUnitNumbersStop) {
    start();
    struct Case {
        const Off& fn;
        u32 arg;
        const Off& text;
        u32 value;
    } cases[] = {
        {T.MakeVREK_Reflesh, 0, T.MakeVREK_RefleshErrorText, 0xFFFF},
        {T.MakeVREK_SetCharaUnitNo, 11, T.MakeVREK_CharaUnitNoErrorText, 11},
        {T.MakeVREK_SetCharaUnitNo, 0xFFFFFFFF, T.MakeVREK_CharaUnitNoErrorText, 0xFFFFFFFF},
        {T.MakeVREK_SetStockUnitNo, 45, T.MakeVREK_StockUnitNoErrorText, 45},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fn.name);
        try {
            run_in(T, k.fn, {k.arg});
            ADD_FAILURE() << "no stop";
        } catch (const GameStop& s) {
            EXPECT_EQ(s.msg, at_in(T, k.text));
            ASSERT_FALSE(s.values.empty());
            EXPECT_EQ(s.values[0], k.value);
        }
    }
    EXPECT_EQ(chara(10), 1);
    EXPECT_EQ(stock(44), 1);
}

// A body whose row the town image's layout lacks stops naming layout and
// row.
using UnitBuilderDeathTest = UnitBuilderTest;
TEST_F(UnitBuilderDeathTest, AnUnknownRowStopsNamingIt) {
    EXPECT_DEATH(
        {
            const_cast<TownLayout&>(T).MakeVREK_Stat.off = OFF_UNKNOWN;
            run_in(T, T.MakeVREK_GetStat);
        },
        "the tmap layout lacks the offset of MakeVREK_Stat");
}
}  // namespace
