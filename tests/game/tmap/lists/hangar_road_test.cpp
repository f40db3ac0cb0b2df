// The hangar's road through its windows, as the map menu's hangar branches
// walk it: the unit list over the party, the unit view beside it showing the
// unit under the cursor, built by the unit model builder through the disc
// read queue, the parts list for one slot of the shown unit, and the view's
// refresh after the chosen part is written into the unit record. Every
// window, the view and the builder run their real bodies in the game's task
// list; only the 3-D layer, the read queue, the frames and the town rules
// beneath them are fakes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/tmap/lists/parts_list.h"
#include "tests/game/tmap/town/unit_builder_fixture.h"

namespace {
using namespace unit_builder_fixture;
namespace tw = town_window;

class HangarRoadTest : public UnitBuilderFixture {
protected:
    // Ares (character 2) in battle slot 0 and Bora (character 3) in slot 1;
    // each unit has a body and an inner part in part entry 6, which the
    // parts list's slot 0 (category 3) stands for.
    static constexpr u8 ARES = 2, BORA = 3;
    static constexpr u16 ARES_BODY = 10, BORA_BODY = 20;
    static constexpr u16 ARES_INNER = 351, BORA_INNER = 352, SPARE = 355;
    static constexpr u32 SLOT = 0, SLOT_ENTRY = 6, INNER_KEY = 12;
    static constexpr u32 CAMERA = 3;
    static constexpr u32 RW_CAMERA = 0x1C90000, CAMERA_FRAME = 0x1C90100, CAMERA_WORLD = 0x1C90200;

    std::set<u32> tasks_before;

    void SetUp() override {
        UnitBuilderFixture::SetUp();
        if (HasFatalFailure()) return;

        // The party and its units.
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        member(0, 0, ARES, "Ares");
        member(1, 1, BORA, "Bora");
        chara_parts(ARES, {{0, ARES_BODY}, {SLOT_ENTRY, ARES_INNER}});
        chara_parts(BORA, {{0, BORA_BODY}, {SLOT_ENTRY, BORA_INNER}});
        part_kind(SPARE, 3);

        // The unit list.
        frames(T.VREKList_Open_BaseWindowOpen_jal);
        wr16(c, at_in(T, T.VREKList_WindowPriority), 100);
        wr32(c, at_in(T, T.VREKList_FramePriority), 0x30);
        wr16(c, at_in(T, T.VREKList_FirstPrim), 700);
        put_text(at_in(T, T.VREKList_NameFormat), "%s");

        // The unit view on camera 3, whose frame has a world matrix; the
        // builder's model in slot 3 has one too.
        wr32(c, camera(CAMERA), RW_CAMERA);
        wr32(c, RW_CAMERA + 4, CAMERA_FRAME);
        unit(CAMERA_WORLD);
        fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, arg(c, 0) == CAMERA_FRAME ? CAMERA_WORLD : 0u); });
        for (u32 a : {addr_of::B3D_AngleToViewWindow, addr_of::RwV3dTransformVector, addr_of::RwV3dTransformPoint,
                      addr_of::RwMatrixOrthoNormalize, dll_main_calls.RwMatrixUpdate.addr})
            fake(a);
        B3DModel::rootMatrix.set(c, model(3), model_matrix(3));
        unit(model_matrix(3));
        wr16(c, at_in(T, T.VREKDispWindow_Priority), 0x50);
        wr16(c, at_in(T, T.VREKDispWindow_RotStep), 64);
        wr32(c, at_in(T, T.VREKDispWindow_FirstPanelPrim), 1000);
        put_text(at_in(T, T.VREKDispWindow_Caption), "caption");

        // The parts list: slot 0 takes category 3; the spare part is owned
        // once and fitted nowhere (the count of pieces in use is the town
        // rules', answered here).
        frames(T.PartsList_Open_BaseWindowOpen_jal);
        put(at_in(T, T.PartsList_SlotCategory), {3, 3, 6, 4});
        st<u16>(c, at_in(T, T.PartsList_WindowPriority), 0x200);
        wr32(c, at_in(T, T.PartsList_FramePriority), 0x40);
        st<u16>(c, at_in(T, T.PartsList_FirstPrim), 100);
        put_text(at_in(T, T.PartsList_RowFormat), "row");
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
        GlbInventoryItem.set(c, 0, SPARE);
        GlbInventoryNum.set(c, SPARE, 1);
        GlbItemRec::itemClass.set(c, GlbItemRec::at(SPARE), 2);
        fake(at_in(T, T.sobiChuItemCnt), [](EeCtx* c) { ret(c, 0); });

        tasks_before = live_tasks();
    }

    void member(u32 slot, u8 m, u8 chara, const char* name) {
        GlbBattleSlot.set(c, slot, m);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), chara);
        put_text(GlbVrekRec::name.at(GlbVrekRec::at(chara)), name);
    }
    std::set<u32> live_tasks() const {
        std::set<u32> s;
        for (u32 r = SYS_TaskUseTop.get(c); r != 0; r = SYS_TaskRec::next.get(c, r))
            if (SYS_TaskRec::func.get(c, r) != 0) s.insert(r);
        return s;
    }
    s32 call0(const Off& f, std::initializer_list<u32> args = {}) { return run_in(T, f, args); }
    // Passes until the view's builder has the unit complete (at most 8);
    // the builder's status after each.
    std::vector<s32> until_shown() {
        std::vector<s32> s;
        for (int i = 0; i < 8 && (s.empty() || s.back() != 1); i++) pass(), s.push_back(stat());
        return s;
    }
    bool shown() const { return (B3DModel::flags.get(c, model(3)) & 1) != 0; }
    u16 installed(u32 key) { return W::installed.get(c, work(), key); }
};

// The whole road: list, view, builder, the cursor moving the view to the
// other unit, a part changed through the parts list and the view refreshed,
// then everything closed with nothing left held or running.
TEST_F(HangarRoadTest, ListViewBuilderPartsListAndRefresh) {
    // The parts service's list over the party, its first frame taking no
    // input; the view opened beside it with the unit under the cursor.
    ASSERT_EQ(call0(T.VREKList_Open, {3, (u32)-1, 3}), 0);
    pass();
    ASSERT_EQ(call0(T.VREKList_GetVREKNo), ARES);
    ASSERT_EQ(call0(T.VREKDispWindow_Open, {CAMERA}), 0);
    call0(T.VREKDispWindow_SetUnitNo, {(u32)call0(T.VREKList_GetVREKNo)});
    call0(T.VREKDispWindow_Rotation, {1});
    EXPECT_EQ(call0(T.VREKDispWindow_GetStat), 1);

    // The builder reads Ares's unit; the view shows it once complete.
    EXPECT_EQ(until_shown().back(), 1);
    EXPECT_EQ(W::unitNo.get(c, work()), ARES);
    EXPECT_EQ((std::vector<u16>{installed(0), installed(INNER_KEY)}), (std::vector<u16>{ARES_BODY, ARES_INNER}));
    EXPECT_EQ(reads_of(body_model(ARES_BODY)), 1u);
    EXPECT_EQ(reads_of(weapon_model(ARES_INNER)), 1u);
    pass();
    EXPECT_TRUE(shown());
    EXPECT_FALSE(calls_to(dll_main_calls.B3D_RotateObject.addr).empty());

    // Down moves the list's cursor to Bora; the branch gives the view the
    // new unit: the model is hidden, Ares's parts come off and Bora's are
    // read and assembled.
    added.clear();
    press(tw::PAD_DOWN);
    EXPECT_EQ(sounds(true), std::vector<u32>{tw::SND_MOVE});
    ASSERT_EQ(call0(T.VREKList_GetVREKNo), BORA);
    call0(T.VREKDispWindow_SetUnitNo, {BORA});
    pass();
    EXPECT_FALSE(shown());
    EXPECT_EQ(W::unitNo.get(c, work()), BORA);
    EXPECT_EQ(until_shown().back(), 1);
    EXPECT_EQ(removed, (std::vector<std::pair<u32, u16>>{{0, ARES_BODY}, {INNER_KEY, ARES_INNER}}));
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, BORA_BODY}, {INNER_KEY, BORA_INNER}}));
    EXPECT_EQ(reads_of(weapon_model(BORA_INNER)), 1u);
    pass();
    EXPECT_TRUE(shown());
    EXPECT_EQ(held(), "");

    // Bora's unit is chosen; the list is hidden and left to flip the units
    // with L1/R1 while a slot is picked, then suspended under the parts
    // list for slot 0 of the shown unit: the head entry, then the spare
    // part. Down and decide choose the spare and reach the parts list alone.
    press(tw::PAD_CROSS);
    ASSERT_EQ(call0(T.VREKList_GetSata), tw::STATE_DECIDED);
    EXPECT_EQ(call0(T.VREKList_GetPressButton), 1);
    EXPECT_EQ(call0(T.VREKList_IsSelect), 1);
    call0(T.VREKList_Disp, {0});
    call0(T.VREKList_Suspend, {0});
    call0(T.VREKList_ButtonMode, {2});
    ASSERT_EQ(call0(T.PartsList_Open, {SLOT, BORA, 3}), 0);
    call0(T.VREKList_Suspend, {1});
    pass();
    sounds(true);
    press(tw::PAD_DOWN);
    press(tw::PAD_CROSS);
    EXPECT_EQ(sounds(true), (std::vector<u32>{tw::SND_MOVE, tw::SND_DECIDE}));
    EXPECT_EQ(call0(T.VREKList_GetVREKNo), BORA);
    EXPECT_EQ(call0(T.VREKList_GetSata), tw::STATE_DECIDED);
    ASSERT_EQ(call0(T.PartsList_GetStat), tw::STATE_DECIDED);
    EXPECT_EQ(call0(T.PartsList_GetPressButton), 1);
    ASSERT_EQ(call0(T.PartsList_GetSelectItem), SPARE);

    // The branch carries the choice out, closes the list and refreshes the
    // view: the builder takes the unit's geometry off and reads and
    // assembles it again, the new part's model file among the reads.
    GlbVrekRec::parts.set(c, GlbVrekRec::at(BORA), SLOT_ENTRY, SPARE);
    call0(T.PartsList_Close);
    pass();
    EXPECT_EQ(call0(T.PartsList_GetStat), 0);
    added.clear(), removed.clear();
    size_t body_reads = reads_of(body_model(BORA_BODY));
    call0(T.VREKDispWindow_Refresh);
    std::vector<s32> s = until_shown();
    EXPECT_EQ(s.front(), 2);
    EXPECT_EQ(s.back(), 1);
    EXPECT_EQ(reads_of(weapon_model(SPARE)), 1u);
    EXPECT_EQ(reads_of(weapon_model(BORA_INNER)), 1u);
    EXPECT_EQ(removed, (std::vector<std::pair<u32, u16>>{{0, BORA_BODY}, {INNER_KEY, BORA_INNER}}));
    EXPECT_EQ(added, (std::vector<std::pair<u32, u16>>{{0, BORA_BODY}, {INNER_KEY, SPARE}}));
    EXPECT_EQ(reads_of(body_model(BORA_BODY)), body_reads + 1);
    EXPECT_EQ((std::vector<u16>{installed(0), installed(INNER_KEY)}), (std::vector<u16>{BORA_BODY, SPARE}));
    pass();
    EXPECT_TRUE(shown());

    // Leaving: the list closes, the view is closed and polled until it says
    // 0; the builder has ended with nothing held, and no task of the road
    // is left in the task list.
    call0(T.VREKList_Close);
    ASSERT_EQ(call0(T.VREKDispWindow_Close), 0);
    std::vector<s32> view;
    for (int i = 0; i < 8 && (view.empty() || view.back() != 0); i++)
        pass(), view.push_back(call0(T.VREKDispWindow_GetStat));
    EXPECT_EQ(view.back(), 0);
    EXPECT_EQ(stat(), 0);
    EXPECT_EQ(held(), "");
    EXPECT_EQ(live_tasks(), tasks_before);
}

// Leaving while the view's unit is still being read: the view says 2 while
// the builder winds its reads down, then 0, and neither a read nor a block
// nor a task of the road is left.
TEST_F(HangarRoadTest, LeavingWhileTheUnitIsReadLeavesNothingHeld) {
    hold = {body_tex(ARES_BODY, 0), weapon_model(ARES_INNER)};
    call0(T.VREKList_Open, {3, (u32)-1, 3});
    pass();
    call0(T.VREKDispWindow_Open, {CAMERA});
    call0(T.VREKDispWindow_SetUnitNo, {(u32)call0(T.VREKList_GetVREKNo)});
    pass(), pass();
    ASSERT_EQ(stat(), 2);
    ASSERT_FALSE(held().empty());

    call0(T.VREKList_Close);
    ASSERT_EQ(call0(T.VREKDispWindow_Close), 0);
    std::vector<s32> view;
    for (int i = 0; i < 8 && (view.empty() || view.back() != 0); i++)
        pass(), view.push_back(call0(T.VREKDispWindow_GetStat));
    EXPECT_EQ(view.front(), 2);
    EXPECT_EQ(view.back(), 0);
    EXPECT_FALSE(shown());
    EXPECT_EQ(stat(), 0);
    EXPECT_EQ(held(), "");
    EXPECT_EQ(live_tasks(), tasks_before);
}
}  // namespace
