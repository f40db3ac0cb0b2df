// The encyclopedia's unit model view as built, over a scripted viewer: its
// steps from the set-up to the release, turning and the page toggle, the
// motion file a unit's pieces choose, browsing during a read, and the stops.
#include <functional>

#include "zukan_fixture.h"

namespace {
// NONE in a slot's pos field marks the slot as empty. TRIANGLE toggles the page, CIRCLE closes the
// view.
constexpr u16 NONE = 0xFFFF, TRIANGLE = 0x0010, CIRCLE = 0x0020;
// This one number, 182, ties the steps together: the raster is made under it, the viewer and its
// camera are given it, and the release deletes the texture of that number.
constexpr u32 RENDER = 100 + 82;
}  // namespace

// One view() is one pass of the model view. Its state word does not run in numeric order: a full
// set-up goes through 0, 1, 3, 4, 2 and 5, and the release brings it back to 0.
class ZukanModelTest : public ZukanFixture {
protected:
    static constexpr u32 E = 40, VREK = 5;
    // What the scripted disc answers when asked whether a read has ended: 1 is finished, 0 still
    // reading, and -1 or -2 makes the loader stop the game.
    s32 read_end = 1;
    u32 vrek() const { return GlbEnemyVrekRec::at(VREK); }
    void SetUp() override {
        ZukanFixture::SetUp();
        // A fatal assertion leaves just the function it is in, so a failed base set-up has to be
        // caught here before the records are written.
        if (HasFatalFailure()) return;
        GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(E), VREK);
        // Both entries use the same unit record, so browsing from 40 to 41 changes the entry but
        // not the pieces.
        GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(E + 1), VREK);
        for (u32 s = 0; s < 6; s++) GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek() + GlbEnemyVrekRec::equip, s), NONE);
        // The answer reads read_end at the time of the call, so a test can change the outcome
        // between two passes.
        answer_main(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, read_end); });
        run(S.ZUKAN_Init);
    }
    s32 view(s32 e = E) { return run(S.ZUKAN_ModelView, (u32)e); }
    s32 view_state() { return ld<s32>(c, s(S.zukan_view_state)); }
    // Fills slot s. The item's index is set to its own number, so one number serves for both the
    // item record and the equip record.
    void piece(u32 s, u16 item, u8 mount, s16 power, u8 kind) {
        u32 slot = GlbEquipEntry::at(vrek() + GlbEnemyVrekRec::equip, s);
        GlbEquipEntry::pos.set(c, slot, 1);
        GlbEquipEntry::item.set(c, slot, item);
        GlbItemRec::index.set(c, GlbItemRec::at(item), item);
        u32 p = GlbEquipRec::at(item);
        GlbEquipRec::mountKind.set(c, p, mount);
        GlbEquipRec::power.set(c, p, power);
        GlbEquipRec::category.set(c, p, kind);
    }
    // Lists the file number of each read request in call order, refused requests included, since
    // it works from the recorded calls.
    std::vector<u32> read_files() {
        std::vector<u32> out;
        for (const FakeCall& k : calls_to(addr_of::_DISC_RegistReadFile)) out.push_back((u32)k.a[0]);
        return out;
    }
    // The rotation is three floats in radians, and y is the second, at byte 4.
    float rot_y() { return ld<float>(c, s(S.zukan_model_rot) + 4); }
};

TEST_F(ZukanModelTest, StepsFromSetUpToReleaseInTheirOrder) {
    EXPECT_EQ(view(), 0);  // 0: set-up
    auto raster = calls_to(dll_main_calls.B3D_MakeSubRaster.addr);
    ASSERT_EQ(raster.size(), 1u);
    EXPECT_EQ(std::vector<u64>(raster[0].a, raster[0].a + 5), (std::vector<u64>{0, 0, 512, 448, RENDER}));
    auto init = jal_calls(S.zukan_init_vrek_jal);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].a[0], 1u);
    EXPECT_EQ(init[0].a[1], RENDER);
    EXPECT_EQ(init[0].f[0], 0.75f);
    EXPECT_EQ(view_state(), 1);

    // Bit 0 is set beforehand so that its clearing shows. The camera stays off from here until the
    // pass that reaches state 5 sets the bit again.
    wr16(c, cam(VIEWER_CAMERA) + 32, 1);
    EXPECT_EQ(view(), 0);  // 1: the camera, drawing into the render texture
    EXPECT_EQ(ld<s16>(c, cam(VIEWER_CAMERA) + 18), (s16)RENDER);
    EXPECT_EQ(ld<u16>(c, cam(VIEWER_CAMERA) + 32) & 1, 0);
    // Offset 48 is the model's sideways place: 10 beside the page, 0 once the page is switched
    // off.
    EXPECT_EQ(ld<float>(c, MATRIX + 48), 10.0f);
    EXPECT_EQ(ld<float>(c, MATRIX + 56), 30.0f);
    EXPECT_EQ(ld<float>(c, cam(VIEWER_CAMERA) + 52), 1.0f);
    EXPECT_EQ(ld<float>(c, cam(VIEWER_CAMERA) + 56), 500.0f);
    EXPECT_EQ(view_state(), 3);

    EXPECT_EQ(view(), 0);  // 3: the model request, turned 150 degrees
    auto open = jal_calls(S.zukan_open_vrek_jal);
    ASSERT_EQ(open.size(), 1u);
    // The model is asked for as 750 plus the entry, here 790.
    EXPECT_EQ(std::vector<u64>(open[0].a, open[0].a + 3), (std::vector<u64>{2, 750 + E, VIEWER_CAMERA}));
    // 150 * pi / 180 = 2.617994.
    EXPECT_EQ(rot_y(), 2.617994f);
    EXPECT_EQ(view_state(), 4);

    // An answer of 0 holds the view in state 4, and 1 lets it go on to the motion.
    answer_jal_value(S.zukan_wait_vrek_jal, 0);
    EXPECT_EQ(view(), 0);  // 4: waiting
    EXPECT_EQ(view_state(), 4);
    answer_jal_value(S.zukan_wait_vrek_jal, 1);
    EXPECT_EQ(view(), 0);
    EXPECT_EQ(view_state(), 2);

    // The word at byte 12 of the motion file is an offset to the animation, so with 0x40 there
    // SetAnimation must be given MOTION + 0x40.
    wr8(c, MOTION + 12, 0x40);
    EXPECT_EQ(view(), 0);  // 2: the motion read queued
    EXPECT_EQ(read_files(), std::vector<u32>{17350});
    // Queuing the read does not move the state. The next pass asks whether the read has ended, and
    // read_end is 1 by default.
    EXPECT_EQ(view_state(), 2);
    EXPECT_EQ(view(), 0);  // read: on model 3, the picture drawn
    EXPECT_EQ(view_state(), 5);
    EXPECT_EQ(calls_to(dll_main_calls.B3D_SetAnimation.addr)[0].a[0], MOTION + 0x40);
    EXPECT_EQ(ld<s16>(c, MODEL + 40), ZUKAN_MOTION_SLOT);
    EXPECT_EQ(ld<s16>(c, MODEL + 42), -1);
    EXPECT_EQ(ld<u16>(c, MODEL + 14) & 2, 2);
    EXPECT_EQ(ld<float>(c, MODEL + 48), 2.5f);
    EXPECT_EQ(ld<float>(c, MODEL + 56), 1.0f);
    EXPECT_EQ(ld<u16>(c, cam(VIEWER_CAMERA) + 32) & 1, 1);
    // Back at 0, the loader is free to queue another file.
    EXPECT_EQ(ld<s32>(c, s(S.zukan_loader_state)), 0);

    // Triangle twice: the page off with the model in the middle, then back.
    wr16(c, cam(18) + 32, 1);
    press(TRIANGLE);
    view();
    EXPECT_EQ(ld<u16>(c, cam(18) + 32) & 1, 0);
    EXPECT_EQ(ld<float>(c, MATRIX + 48), 0.0f);
    // TRIANGLE is still set, so this second pass toggles the page back on.
    view();
    EXPECT_EQ(ld<u16>(c, cam(18) + 32) & 1, 1);
    EXPECT_EQ(ld<float>(c, MATRIX + 48), 10.0f);

    // Circle: sound 254 once, then the release answers 1.
    press(CIRCLE);
    EXPECT_EQ(view(), 0);
    EXPECT_EQ(sounds, std::vector<u32>{254});
    // The release needs no key: the pass with CIRCLE closes the view but still answers 0, and the
    // next one frees everything.
    press(0);
    EXPECT_EQ(view(), 1);
    EXPECT_EQ(jal_calls(S.zukan_close_vrek_jal).size(), 1u);
    EXPECT_EQ(jal_calls(S.zukan_end_vrek_jal).size(), 1u);
    EXPECT_EQ(deleted_textures, std::vector<s32>{(s32)RENDER});
    EXPECT_EQ(view_state(), 0);
}

TEST_F(ZukanModelTest, TurnsByAThirtySecondOfADegreePerUnitAndWrapsPastPi) {
    // The state is put straight to 5 to skip the set-up. The stored entry matches the argument of
    // view(), since a different entry makes the view load its model again.
    st<s32>(c, s(S.zukan_view_state), 5);
    st<s32>(c, s(S.zukan_model_entry), (s32)E);
    st<s32>(c, s(S.zukan_model_handle), 2);
    // 32 units at 1/32 degree each turn the model by one degree, about 0.01745.
    wr16(c, s(S.SubMenuTurnInput), 32);
    st<float>(c, s(S.zukan_model_rot) + 4, 0.0f);
    view();
    EXPECT_NEAR(rot_y(), 3.14159265f / 180.0f, 1e-6);
    EXPECT_EQ(jal_calls(S.zukan_set_vrek_jal).size(), 1u);
    st<float>(c, s(S.zukan_model_rot) + 4, 3.14f);
    view();
    // 3.14 + 0.01745 = 3.15745 is past pi, so a full turn comes off and leaves about -3.12573.
    EXPECT_NEAR(rot_y(), 3.14f + 3.14159265f / 180.0f - 2 * 3.14159265f, 1e-5);
    wr16(c, s(S.SubMenuTurnInput), 0);
    view();  // still: no new pose
    // The count stays at 2, one for each pass that turned.
    EXPECT_EQ(jal_calls(S.zukan_set_vrek_jal).size(), 2u);
}

TEST_F(ZukanModelTest, TheStrongestWeaponPieceChoosesTheMotion) {
    struct Case {
        const char* what;
        // Run when the case's turn comes, after the slots have been emptied, not while the table
        // is built.
        std::function<void()> pieces;
        u32 file;
    };
    // Kinds 5 to 8 give files 17351 to 17354, and 17350 is the fallback. A later slot must be
    // strictly stronger to win: 10 against 10 keeps slot 1's kind 6, while 11 against 10 takes
    // slot 5's kind 7. Empty slots do not end the search. In the last case mount 2 does not count
    // and kind 17 has no file of its own, so power 50 helps neither.
    const Case cases[] = {
        {"no piece", [] {}, 17350},
        {"kind 5", [this] { piece(1, 20, 1, 10, 5); }, 17351},
        {"equal: the earlier slot", [this] { piece(1, 20, 1, 10, 6); piece(4, 21, 1, 10, 5); }, 17352},
        {"stronger later", [this] { piece(0, 20, 1, 10, 6); piece(5, 21, 1, 11, 7); }, 17353},
        {"empty slots skipped to slot 5", [this] { piece(5, 21, 1, 3, 8); }, 17354},
        {"not a weapon mount, kinds past 16", [this] { piece(0, 20, 2, 50, 6); piece(1, 21, 1, 50, 17); }, 17350},
    };
    for (const Case& k : cases) {
        for (u32 s = 0; s < 6; s++) GlbEquipEntry::pos.set(c, GlbEquipEntry::at(vrek() + GlbEnemyVrekRec::equip, s), NONE);
        k.pieces();
        // With a read still marked as queued, the loader would check on that one instead of asking
        // for this case's file.
        st<s32>(c, s(S.zukan_loader_state), 0);
        calls.clear();
        run(S.ZUKAN_LoadMotion, E);
        EXPECT_EQ(read_files(), std::vector<u32>{k.file}) << k.what;
    }
}

TEST_F(ZukanModelTest, BrowsingDuringAReadCancelsItAndReadsTheNewUnit) {
    for (s32 i = 0; i < 5; i++) view();  // up to the motion, queued as request 3
    // The read now stays unfinished, which holds the view in state 2 with the loader at 1.
    read_end = 0;
    view();
    ASSERT_EQ(view_state(), 2);
    EXPECT_EQ(ld<s32>(c, s(S.zukan_loader_state)), 1);
    // Entry 41: the camera and the model again, then its read.
    size_t opens = jal_calls(S.zukan_open_vrek_jal).size();
    // Switched off by hand so that the new entry can be seen to bring the page back.
    wr16(c, cam(18) + 32, 0);
    view(E + 1);
    EXPECT_EQ(view_state(), 3);
    EXPECT_EQ(ld<u16>(c, cam(18) + 32) & 1, 1);
    view(E + 1);
    EXPECT_EQ(jal_calls(S.zukan_open_vrek_jal).size(), opens + 1);
    EXPECT_EQ(jal_calls(S.zukan_open_vrek_jal).back().a[1], 750u + E + 1);
    view(E + 1);
    // The old read is left running while the new model is fetched. It is cancelled when the loader
    // is next called, for the new entry.
    EXPECT_TRUE(calls_to(addr_of::DISC_ReadCancel).empty());
    view(E + 1);
    ASSERT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel)[0].a[0], 3u);
    EXPECT_EQ(read_files().size(), 2u);  // the old entry's, then the new one's
    EXPECT_EQ(ld<s32>(c, s(S.zukan_loader_entry)), (s32)E + 1);
}

TEST_F(ZukanModelTest, AMotionReadThatCannotEndStops) {
    // Every request busy: asked again in the next step.
    answer_main(addr_of::_DISC_RegistReadFile, [](EeCtx* c) { ret(c, -1); });
    // A refusal of -1 is no error here: the loader stays at 0, so the second call sends the same
    // request again.
    EXPECT_EQ(run(S.ZUKAN_LoadMotion, E), 0);
    EXPECT_EQ(ld<s32>(c, s(S.zukan_loader_state)), 0);
    EXPECT_EQ(run(S.ZUKAN_LoadMotion, E), 0);
    EXPECT_EQ(read_files().size(), 2u);

    struct Case {
        s32 request, end;
        std::vector<u32> values;
    };
    // In the first case the request itself fails with -2. In the others request 3 is accepted and
    // the read then ends with -2 or -1. So -1 means try again from a request, but a stop from a
    // read. The stop reports the file and the code.
    const Case cases[] = {{-2, 0, {17350, (u32)-2}}, {3, -2, {17350, (u32)-2}}, {3, -1, {17350, (u32)-1}}};
    for (const Case& k : cases) {
        st<s32>(c, s(S.zukan_loader_state), 0);
        answer_main(addr_of::_DISC_RegistReadFile, [k](EeCtx* c) { ret(c, k.request); });
        read_end = k.end;
        try {
            // Two calls are needed for the accepted requests: the first queues the read, the
            // second finds how it ended.
            run(S.ZUKAN_LoadMotion, E);
            run(S.ZUKAN_LoadMotion, E);
            ADD_FAILURE() << k.request << " " << k.end << ": no stop";
        } catch (const GameStop& stop) {
            EXPECT_EQ(stop.values, k.values);
        }
    }
}

TEST_F(ZukanModelTest, AnEntryPastTheTableOrNoRenderTargetStops) {
    try {
        // Entries run from 0 to 269, so 270 is the first one past the table.
        view(270);
        ADD_FAILURE() << "entry 270";
    } catch (const GameStop& stop) {
        EXPECT_EQ(stop.text, "model entry %d");
        EXPECT_EQ(stop.values, std::vector<u32>{270});
    }
    answer_main_value(dll_main_calls.B3D_MakeSubRaster.addr, -1);
    try {
        // The stop on entry 270 left the view at state 0, so this pass still begins with the
        // set-up.
        view();
        ADD_FAILURE() << "no render target";
    } catch (const GameStop& stop) {
        EXPECT_EQ(stop.text, "no render target");
    }
    // Neither stop may get as far as starting the viewer.
    EXPECT_TRUE(jal_calls(S.zukan_init_vrek_jal).empty());
}
