/*
 * Drives the level window through opening, dimming, closing and resetting with its system and
 * drawing calls replaced by fakes. The tests run the window's functions directly and call its task
 * by hand, one call per frame, so each state change happens at a known point. Results are read
 * from the work and frame records, from the logged calls and from the brightness noted at each
 * drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/screen_effects/seff.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using K = TMENU_KaiLvWinWork;
using F = TMENU_KaiLvWinFrameRec;

class KaizoWindowTest : public TownFixture {
protected:
    // REC stands for the task record and WORK for the window's work. No real task system is behind
    // them, so the memory stays readable after the task is deleted.
    static constexpr u32 REC = 0x1ECA000, WORK = 0x1ECA100;
    void SetUp() override {
        TownFixture::SetUp();
        for (u32 a :
             {addr_of::FSF_SetDispArea, addr_of::FSF_SetFont, addr_of::FSF_SetCanning, addr_of::FSF_SetPriority,
              addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus, addr_of::FSF_Print, addr_of::FSF_FlagOn,
              addr_of::FSF_SetRegion, addr_of::FSF_PrintNum, addr_of::B3D_UnLink2DDrawPrim, addr_of::SYS_DelTask})
            fake(a);
        // The fixed return value plays the previous camera, so a test can recognise it when the
        // window hands it back.
        fake(addr_of::FSF_ChangeCamera, [](EeCtx* c) { ret(c, 0x77u); });
        // The second word of the record points to the work, which is how the window reaches WORK
        // from its handle. The flag is read at call time, so a test can still make registration
        // fail after SetUp.
        fake(addr_of::SYS_RgstTask, [this](EeCtx* c) {
            put_words(REC, {0, WORK});
            ret(c, registered ? REC : 0u);
        });
        setup = hook(T, T.TMENU_KaiLvWinTask_FrameInit_jal);
        // Brightness is taken from the frame record at the moment of drawing, giving one entry per
        // drawn frame.
        draw = hook(T, T.TMENU_KaiLvWinTask_FrameDraw_jal, [this](EeCtx* c) {
            brightness.push_back(F::bright.get(c, arg(c, 0)));
        });
        run_in(T, T.TMENU_KaiLvWinInit);
    }
    // The handle is 0 when no window exists and REC while one is open.
    u32 handle() { return rd32(c, global(T, T.TMENU_KaiLvWinHandle_Init_hi)); }
    void frame() { run_in(T, T.TMENU_KaiLvWinTask, {REC}); }
    bool registered = true;
    u32 setup = 0, draw = 0;
    std::vector<s32> brightness;
};

TEST_F(KaizoWindowTest, OpensSetsUpTheFrameAndShowsTheRowsNumber) {
    u32 table = global(T, T.TMENU_KaiLvWinNumTable_hi);
    // Rows are 14 bytes apart, so row 3 starts at byte 42. A negative number shows that the 16-bit
    // value is sign-extended on its way to the print call.
    wr16(c, table + 14 * 3, (u16)-7);
    run_in(T, T.TMENU_KaiLvWinOpen, {3});
    auto reg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].a[0], global(T, T.TMENU_KaiLvWinTaskAddr_hi));
    EXPECT_EQ(reg[0].a[1], 12u);
    EXPECT_EQ(reg[0].a[2], 254u);
    EXPECT_EQ(handle(), REC);
    EXPECT_EQ(K::row.get(c, WORK), 3);
    EXPECT_EQ(K::step.get(c, WORK), 4);
    EXPECT_EQ(run_in(T, T.TMENU_KaiLvWinIsEnd), 0);

    frame();
    u32 f = global(T, T.TMENU_KaiLvWinFrame_hi);
    ASSERT_EQ(calls_to(setup).size(), 1u);
    EXPECT_EQ(calls_to(setup)[0].a[0], f);
    EXPECT_EQ(F::prim.get(c, f), 773);
    EXPECT_EQ(F::left.get(c, f), 312);
    EXPECT_EQ(F::height.get(c, f), 30);
    EXPECT_EQ(F::prio.get(c, f), 138);
    EXPECT_EQ(F::addr1.get(c, f), global(T, T.TMENU_KaiLvWinFrameAddr1_hi));
    EXPECT_EQ(K::state.get(c, WORK), 2);
    EXPECT_EQ(brightness, (std::vector<s32>{255}));
    auto num = calls_to(addr_of::FSF_PrintNum);
    ASSERT_EQ(num.size(), 1u);
    EXPECT_EQ((s32)num[0].a[0], -7);
    EXPECT_EQ(num[0].a[1], 0x4000u);
    EXPECT_EQ(calls_to(addr_of::FSF_Print)[0].a[0], global(T, T.TMENU_KaiLvWinCaption_hi));
    auto cam = calls_to(addr_of::FSF_ChangeCamera);
    // The first change selects the window's camera, the second restores the earlier one.
    ASSERT_EQ(cam.size(), 2u);
    EXPECT_EQ(cam[1].a[0], 0x77u);  // the previous camera back
    auto focus = calls_to(addr_of::FSF_MoveFocus);
    EXPECT_EQ(focus[0].f[0], 6.0f);
    EXPECT_EQ(focus[0].f[1], 10.0f);
}

// Suspended it fades to 128 and stays; resumed it climbs back in four
// frames.
TEST_F(KaizoWindowTest, DimsWhileSuspended) {
    run_in(T, T.TMENU_KaiLvWinOpen, {0});
    frame();
    run_in(T, T.TMENU_KaiLvWinSuspendON);
    // The 127 between 255 and 128 is covered in quarters, rounded down: 223, 191, 159, 128. The
    // fifth frame on each side shows that the value holds at its end.
    for (int i = 0; i < 5; i++) frame();
    run_in(T, T.TMENU_KaiLvWinSuspendOFF);
    for (int i = 0; i < 5; i++) frame();
    EXPECT_EQ(brightness, (std::vector<s32>{255, 223, 191, 159, 128, 128, 159, 191, 223, 255, 255}));
}

TEST_F(KaizoWindowTest, ClosingAndResetting) {
    // Closed before its first frame: no set-up, one drawing, then the
    // reset unlinks the prims and deletes the task.
    run_in(T, T.TMENU_KaiLvWinOpen, {0});
    run_in(T, T.TMENU_KaiLvWinClose);
    frame();
    // The missing set-up call shows that closing took over before the first frame could prepare
    // anything.
    EXPECT_TRUE(calls_to(setup).empty());
    EXPECT_EQ(calls_to(draw).size(), 1u);
    std::vector<u32> prims;
    for (auto& k : calls_to(addr_of::B3D_UnLink2DDrawPrim)) prims.push_back((u32)k.a[0]);
    // The first of the five consecutive prims is the 773 that the opening test finds in the frame
    // record.
    EXPECT_EQ(prims, (std::vector<u32>{773, 774, 775, 776, 777}));
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], REC);
    EXPECT_TRUE(calls_to(addr_of::FSF_Print).empty());
    EXPECT_EQ(handle(), 0u);
    EXPECT_EQ(run_in(T, T.TMENU_KaiLvWinIsEnd), 1);

    // Reset right after opening: nothing to unlink; a second reset finds
    // no window.
    calls.clear();
    run_in(T, T.TMENU_KaiLvWinOpen, {0});
    run_in(T, T.TMENU_KaiLvWinReset);
    run_in(T, T.TMENU_KaiLvWinReset);
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);

    // Opened twice before its first frame: running at once, never set up;
    // opening again also cancels a close.
    calls.clear();
    run_in(T, T.TMENU_KaiLvWinOpen, {0});
    run_in(T, T.TMENU_KaiLvWinOpen, {5});
    // The second opening does not change the row: 0 stays and the 5 is ignored.
    EXPECT_EQ(K::row.get(c, WORK), 0);
    run_in(T, T.TMENU_KaiLvWinClose);
    run_in(T, T.TMENU_KaiLvWinOpen, {5});
    frame();
    EXPECT_TRUE(calls_to(setup).empty());
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 1u);
    // Had the close still been pending, this frame would have deleted the task and cleared the
    // handle, as in the first part.
    EXPECT_EQ(handle(), REC);
}

TEST_F(KaizoWindowTest, AFailedRegistrationStops) {
    registered = false;
    // A registration that returns 0 must end in GameStop, before the window could use a null
    // record.
    EXPECT_THROW(run_in(T, T.TMENU_KaiLvWinOpen, {0}), GameStop);
}
}  // namespace
