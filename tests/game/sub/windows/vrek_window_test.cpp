// The VREK display window: the render target and the viewer's model, the
// model ids, the turn and its wrap, a change of unit (also while closing),
// a viewer without a free slot, re-opening, the fade and closing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "game/common/window_kit/task_window.h"
#include "support/game/sub/sub_win_fixture.h"

namespace {
// One call to the viewer's set entry. The call passes position and rotation as addresses, so the
// fake copies the three floats of each at once; a kept address could show later values by the time
// a test looks.
struct Placed {
    s32 slot;
    float pos[3], rot[3];
};
}  // namespace

// The window's own code runs here against a scripted viewer: `open_answer` and `ready` choose what
// the viewer answers, while `opened_ids`, `placed`, `closed_slots` and `ended` record what it was
// asked. A test opens a window, runs frames and compares these records with the fields of the work
// block.
class VrekWindowTest : public SubWinFixture {
protected:
    using VW = VREKWinWork;
    using PR = ::B3D2DPrim;
    static constexpr u32 TEX_BASE = 100, TARGET = 182, CAMERA = 17;
    std::vector<Placed> placed;
    std::vector<s32> opened_ids, closed_slots;
    // `open_answer` is the slot given for a model, with -1 standing for no free slot. While
    // `ready` is 0 a window that holds a slot stays in state 2; 1 lets it go on to state 3.
    s32 open_answer = 2, ready = 0;
    int ended = 0;

    void SetUp() override {
        SubWinFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the writes below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        wr32(c, s(S.SubMenuTexBase), TEX_BASE);
        // The index is the state number. States 4, 5 and 6 share the common label, so a window in
        // one of them goes straight to the part that the other states reach after their own work.
        const Off* works[7] = {&S.vrek_state_build, &S.vrek_state_load,   &S.vrek_state_wait,  &S.vrek_state_shown,
                               &S.vrek_state_common, &S.vrek_state_common, &S.vrek_state_common};
        for (u32 i = 0; i < 7; i++) wr32(c, s(S.vrek_state_table) + 4 * i, s(*works[i]));
        for (u32 p = 0; p < 5; p++) {
            u32 part = s(S.vrek_f4) + WINF4Part::SIZE * p;
            for (u32 k = 0; k < 4; k++) wr8(c, part + k, 255);
            WINF4Part::w.set(c, part, 64);
            WINF4Part::h.set(c, part, 64);
        }
        put_text(s(S.vrek_raster_error), "no render target for the unit model");
        wr16(c, s(S.SubMenuTurnInput), 0);
        answer_jal_value(S.initVrekModel_jal, CAMERA);
        answer_jal(S.openVrekModel_jal, [this](EeCtx* c) {
            opened_ids.push_back(arg<s16>(c, 1));
            ret(c, open_answer);
        });
        answer_jal(S.waitVrekModel_jal, [this](EeCtx* c) { ret(c, ready); });
        answer_jal(S.setVrekModel_jal, [this](EeCtx* c) {
            Placed p{arg<s32>(c, 0), {}, {}};
            for (u32 i = 0; i < 3; i++) {
                p.pos[i] = ld<float>(c, arg(c, 1) + 4 * i);
                p.rot[i] = ld<float>(c, arg(c, 2) + 4 * i);
            }
            placed.push_back(p);
            ret(c, p.slot);
        });
        answer_jal(S.closeVrekModel_jal, [this](EeCtx* c) {
            closed_slots.push_back(arg<s32>(c, 0));
            ret(c, arg<s32>(c, 0));
        });
        answer_jal(S.endVrekModel_jal, [this](EeCtx*) { ended++; });
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    u32 handle() { return ld<u32>(c, s(S.vrek_task)); }
    // The second word of the task record points to the work block. This holds only while a window
    // exists: after a close or reset the handle is 0 and the address read here means nothing.
    u32 work() { return ld<u32>(c, handle() + 4); }
    u8 state() { return VW::state.get(c, work()); }
    float angle() { return VW::rot.get(c, work(), 1); }
    void open(s32 unit) {
        op(S.SUBGAMEN_VREKWinInit);
        op(S.SUBGAMEN_VREKWinOpen, unit);
    }
    // Open, the first frame and the model ready on the second.
    void shown(s32 unit) {
        // The frame that asks for the model does not poll for it, so two frames are needed even
        // when `ready` is already 1 from an earlier call. A failed assertion here leaves this
        // helper but not the calling test.
        open(unit);
        ready = 1;
        frame(2);
        ASSERT_EQ(state(), 3);
    }
    float degrees(float rad) { return rad * 180.0f / 3.14159265f; }
};

TEST_F(VrekWindowTest, TheFirstFrameMakesTheTargetAndAsksTheViewerForTheModel) {
    open(3);
    std::vector<FakeCall> init = jal_calls(S.initVrekModel_jal);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ((s16)init[0].a[0], 1);
    EXPECT_EQ((s16)init[0].a[1], (s16)TARGET);
    EXPECT_EQ(init[0].f[0], 0.75f);
    EXPECT_EQ(VW::camera.get(c, work()), (s32)CAMERA);
    // The viewer has already been given the target's number, 182, at opening, but the window
    // records the texture only once the first frame has made it.
    EXPECT_EQ(VW::texture.get(c, work()), -1);
    EXPECT_EQ(VW::model.get(c, work()), -1);
    EXPECT_EQ(state(), 0);

    frame();
    EXPECT_EQ(state(), 2);  // 0 -> 1 -> 2 in one frame
    EXPECT_EQ(VW::texture.get(c, work()), (s32)TARGET);
    std::vector<FakeCall> raster = calls_to(SUB_RASTER);
    ASSERT_EQ(raster.size(), 1u);
    EXPECT_EQ((s32)raster[0].a[2], 512);
    EXPECT_EQ((s32)raster[0].a[3], 448);
    std::vector<FakeCall> open_calls = jal_calls(S.openVrekModel_jal);
    ASSERT_EQ(open_calls.size(), 1u);
    EXPECT_EQ((s16)open_calls[0].a[0], 2);
    EXPECT_EQ((s16)open_calls[0].a[1], 1028);
    EXPECT_EQ((s16)open_calls[0].a[2], (s16)CAMERA);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].slot, 2);
    EXPECT_EQ(std::bit_cast<u32>(placed[0].pos[0]), 0x40942474u);
    EXPECT_EQ(std::bit_cast<u32>(placed[0].pos[1]), 0xC0AC1D15u);
    EXPECT_EQ(std::bit_cast<u32>(placed[0].pos[2]), 0x41E3A787u);
    // These bits are -3.0543 radians, the starting angle of -175 degrees. Comparing bits allows no
    // rounding difference.
    EXPECT_EQ(std::bit_cast<u32>(placed[0].rot[1]), 0xC0437A15u);
    EXPECT_EQ(placed[0].rot[0], 0.0f);
    EXPECT_EQ(placed[0].rot[2], 0.0f);
    EXPECT_EQ(linked_prims(), (std::vector<s32>{1444, 1445, 1446, 1447, 1448}));
    // The frame lies on the viewer camera's 2-D layer.
    for (s32 n : {1444, 1448}) EXPECT_EQ(PR::camera.get(c, prim(n)), CAMERA) << n;
    // The frame's first part is set in front each frame, the others keep
    // the toolkit's depth.
    EXPECT_EQ(PR::z.get(c, prim(1444)), 0.0f);
    EXPECT_EQ(PR::z.get(c, prim(1445)), 65535.0f);
}

TEST_F(VrekWindowTest, TheModelIdFollowsTheUnit) {
    // Units from 0 up give 1025 plus the unit, so 3 gives 1028 and 10 gives 1035. Unit -1 is a
    // case of its own: the sum would be 1024, but 1050 is expected.
    for (auto [unit, id] : {std::pair{3, 1028}, std::pair{-1, 1050}, std::pair{0, 1025}, std::pair{10, 1035}}) {
        opened_ids.clear();
        open(unit);
        frame();
        EXPECT_EQ(opened_ids, std::vector<s32>{id}) << unit;
        // The window has to go before the next round, since opening over an existing one would
        // neither take the new unit nor ask for its model.
        op(S.SUBGAMEN_VREKWinReset);
    }
}

TEST_F(VrekWindowTest, TheUnitMayChangeExceptWhileTheModelLoads) {
    EXPECT_EQ(op(S.SUBGAMEN_IsChangeVREK), 1);  // no window
    open(1);
    EXPECT_EQ(op(S.SUBGAMEN_IsChangeVREK), 1);
    frame(3);
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(op(S.SUBGAMEN_IsChangeVREK), 0);
    // Of the three frames the first sends the request and the other two poll, hence two calls.
    EXPECT_EQ(jal_calls(S.waitVrekModel_jal).size(), 2u);
    ready = 1;
    frame();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(op(S.SUBGAMEN_IsChangeVREK), 1);
}

TEST_F(VrekWindowTest, TheTurnInputTurnsTheModelWithinMinusPiToPi) {
    shown(0);
    placed.clear();
    frame();  // no turn: placed again where it is
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(std::bit_cast<u32>(placed[0].rot[1]), 0xC0437A15u);

    // -10 degrees from -175 is -185, kept as 175.
    wr16(c, s(S.SubMenuTurnInput), (u16)-320);
    frame();
    EXPECT_NEAR(degrees(angle()), 175.0f, 1e-3f);
    // The turn is applied before the model is placed, so the new angle reaches the viewer in the
    // same frame.
    EXPECT_NEAR(degrees(placed.back().rot[1]), 175.0f, 1e-3f);

    // One degree a frame: 180 frames from the start bring it to 5 degrees.
    op(S.SUBGAMEN_VREKWinReset);
    // The input still holds -320 during these two frames. The sum below comes out at 5 only
    // because loading frames do not turn the model.
    shown(0);
    // The input counts 32 to a degree, so the -320 above was ten degrees. The tolerance below is
    // wider because 180 additions gather rounding error.
    wr16(c, s(S.SubMenuTurnInput), 32);
    frame(180);
    EXPECT_NEAR(degrees(angle()), 5.0f, 1e-2f);
    wr16(c, s(S.SubMenuTurnInput), 0);
}

TEST_F(VrekWindowTest, AnotherUnitReleasesTheModelAndLoadsFromTheStart) {
    shown(2);
    // Ten degrees a frame for three frames moves the model from -175 to -145, so the return to the
    // starting angle after the change can be seen.
    wr16(c, s(S.SubMenuTurnInput), 320);
    frame(3);
    op(S.SUBGAMEN_VREKWinChangeChara, 5);
    // The slot is given back inside the call itself, before another frame runs. The model field
    // returns to -1 so that the old slot is not used again.
    EXPECT_EQ(closed_slots, std::vector<s32>{2});
    EXPECT_EQ(VW::model.get(c, work()), -1);
    EXPECT_EQ(state(), 1);
    placed.clear();
    frame();
    EXPECT_EQ(opened_ids, (std::vector<s32>{1027, 1030}));
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(std::bit_cast<u32>(placed[0].rot[1]), 0xC0437A15u);
    EXPECT_EQ(state(), 2);

    // Before the first frame the window only takes the unit.
    op(S.SUBGAMEN_VREKWinReset);
    open(1);
    op(S.SUBGAMEN_VREKWinChangeChara, 4);
    // Staying in state 0 matters: moving to state 1 here would skip the work of the first state,
    // which has not run yet.
    EXPECT_EQ(state(), 0);
    frame();
    EXPECT_EQ(opened_ids.back(), 1029);
}

TEST_F(VrekWindowTest, AChangeWhileClosingKeepsTheWindow) {
    shown(2);
    op(S.SUBGAMEN_VREKWinClose);
    EXPECT_EQ(state(), 6);
    op(S.SUBGAMEN_VREKWinChangeChara, 4);
    // The change replaces state 6 before a frame has acted on it, which cancels the close.
    EXPECT_EQ(state(), 1);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_VREKWinIsEnd), 0);
    EXPECT_EQ(opened_ids.back(), 1029);
    EXPECT_EQ(ended, 0);
}

TEST_F(VrekWindowTest, ViewerWithoutAFreeSlotGetsNoCallsForIt) {
    open_answer = -1;
    open(3);
    frame();
    EXPECT_EQ(VW::model.get(c, work()), -1);
    // `ready` is still 0, so reaching state 3 shows that the window does not depend on the
    // viewer's answer when it has no slot.
    frame(2);
    EXPECT_EQ(state(), 3);  // nothing to wait for
    EXPECT_EQ(op(S.SUBGAMEN_IsChangeVREK), 1);
    wr16(c, s(S.SubMenuTurnInput), 32);
    frame();
    wr16(c, s(S.SubMenuTurnInput), 0);
    // With the model field at -1 there is no slot to give back, so the change must not lead to a
    // close call.
    op(S.SUBGAMEN_VREKWinChangeChara, 4);
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(jal_calls(S.waitVrekModel_jal).empty());
    EXPECT_TRUE(closed_slots.empty());
}

TEST_F(VrekWindowTest, OpenOnAnOpenWindowOnlySetsStateFour) {
    shown(3);
    u32 task = handle();
    op(S.SUBGAMEN_VREKWinOpen, 7);
    EXPECT_EQ(handle(), task);
    EXPECT_EQ(state(), 4);
    // The 7 passed to the second open is dropped and the window keeps unit 3.
    EXPECT_EQ(VW::unit.get(c, work()), 3);
    EXPECT_EQ(jal_calls(S.initVrekModel_jal).size(), 1u);
    placed.clear();
    size_t opens = opened_ids.size();
    frame(2);
    EXPECT_EQ(state(), 4);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(opened_ids.size(), opens);
    EXPECT_EQ(linked_prims().size(), 5u);  // still drawn
    // A close from there ends the window as from any other state.
    op(S.SUBGAMEN_VREKWinClose);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_VREKWinIsEnd), 1);
}

TEST_F(VrekWindowTest, SuspendDimsTheFrameAndTheModelGoesOnTurning) {
    shown(1);
    op(S.SUBGAMEN_VREKWinSuspendON);
    wr16(c, s(S.SubMenuTurnInput), 32);
    std::vector<s32> levels;
    for (int i = 0; i < 5; i++) {
        frame();
        levels.push_back(VW::fade.get(c, work()));
    }
    // The fade starts at 4, drops by one a frame and stops at 0, so the fifth frame repeats the 0.
    EXPECT_EQ(levels, (std::vector<s32>{3, 2, 1, 0, 0}));
    EXPECT_EQ(rgba(1444, 0, 0), 128);
    // Five frames at one degree each take -175 to -170; dimming holds up none of them.
    EXPECT_NEAR(degrees(angle()), -170.0f, 1e-3f);
    op(S.SUBGAMEN_VREKWinSuspendOFF);
    frame(4);
    EXPECT_EQ(VW::fade.get(c, work()), 4);
    EXPECT_EQ(rgba(1444, 0, 0), 255);
    wr16(c, s(S.SubMenuTurnInput), 0);
}

TEST_F(VrekWindowTest, CloseReleasesEverythingOnTheNextRun) {
    shown(1);
    op(S.SUBGAMEN_VREKWinClose);
    EXPECT_EQ(op(S.SUBGAMEN_VREKWinIsEnd), 0);
    // Each drawn frame sets this depth to 0, so a 5 that survives the next frame proves the
    // closing run left before drawing.
    PR::z.set(c, prim(1444), 5.0f);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_VREKWinIsEnd), 1);
    EXPECT_EQ(handle(), 0u);
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_EQ(deleted_textures, std::vector<s32>{(s32)TARGET});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(PR::z.get(c, prim(1444)), 5.0f);  // nothing drawn in that run
    // Reset without a window does nothing.
    op(S.SUBGAMEN_VREKWinReset);
    EXPECT_EQ(ended, 1);
}

TEST_F(VrekWindowTest, ResetBeforeTheFirstFrameEndsOnlyTheTaskAndTheViewer) {
    open(1);
    op(S.SUBGAMEN_VREKWinReset);
    EXPECT_EQ(handle(), 0u);
    // No frame has run, so no primitives were linked and no target was made. The viewer was
    // started by the open call, however, and still has to be ended.
    EXPECT_TRUE(unlinked.empty());
    EXPECT_TRUE(deleted_textures.empty());
    EXPECT_EQ(ended, 1);
}

TEST_F(VrekWindowTest, ARenderTargetThatCannotBeMadeStopsTheGame) {
    fake(SUB_RASTER, [](EeCtx* c) { ret(c, -1); }, "B3D_MakeSubRaster");
    open(1);
    try {
        frame();
        // The stop is expected to arrive as an exception out of `frame()`; without this line a
        // normal return would let the test pass unnoticed.
        ADD_FAILURE() << "the frame returned";
    } catch (const GameStop& stop) {
        EXPECT_EQ(stop.text, "no render target for the unit model");
    }
}

TEST_F(VrekWindowTest, AStateWordThatIsNoLabelOfTheTaskContinuesWhereItPoints) {
    constexpr u32 ELSEWHERE = 0x1200000;
    int reached = 0;
    fake(ELSEWHERE, [&reached](EeCtx*) { reached++; }, "elsewhere");
    wr32(c, s(S.vrek_state_table), ELSEWHERE);
    open(1);
    frame();
    EXPECT_EQ(reached, 1);
    // Control leaves through the foreign address, so neither the state change nor the drawing that
    // normally follows state 0 takes place.
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(linked_prims().empty());  // no common part after it
}
