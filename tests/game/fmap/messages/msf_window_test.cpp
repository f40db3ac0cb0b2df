// The message windows' lifecycle: module start and end, creation with its
// text area and frame, switching messages on and off, the status queries.
#include "support/game/fmap/messages/msf_fixture.h"

#include "game/main/fsf/fsf.h"

using W = MSF_MsgWnd;

class MsfWindowTest : public MsfFixture {
protected:
    static constexpr u32 PARAM = 0x1C40000, FRAME_DESC = 0x1C40100, CUR_DESC = 0x1C40200, FORM_ITEMS = 0x1C40300;
    void SetUp() override {
        MsfFixture::SetUp();
        W::no.set(c, wnd(0), -1);
        for (u32 a : {OFFS.trigger_assign.off, OFFS.setup_form.off, OFFS.update_form.off, OFFS.remove_form.off, OFFS.msg_task.off})
            fake(BASE + a);
        fake(BASE + OFFS.attr_form.off, [](EeCtx* c) { ret(c, 0); });
        // The printer: a font 0 of 24 x 24 double-byte and 12 x 24 single-byte glyphs.
        fake(addr_of::FSF_GetImageFontSizeSJ, [](EeCtx* c) {
            if (arg(c, 1)) wr16(c, arg(c, 1), 24);
            if (arg(c, 2)) wr16(c, arg(c, 2), 24);
            ret(c, 1);
        });
        fake(addr_of::FSF_GetImageFontSizeAS, [](EeCtx* c) {
            if (arg(c, 1)) wr16(c, arg(c, 1), 12);
            ret(c, 1);
        });
        for (u32 a : {addr_of::FSF_SetDispArea, addr_of::FSF_SetFont, addr_of::FSF_SetPriority,
                      addr_of::FSF_SetLineSpace, addr_of::FSF_FlagOn, addr_of::FSF_SetColor, addr_of::FSF_SaveCurrent})
            fake(a);
        put_text(BASE + OFFS.def_str1.off, SPK_COLOR);
        put_text(BASE + OFFS.def_str2.off, CHOICE_COLOR);
        put_text(BASE + OFFS.def_str3.off, "{co:FFFFFFF}");
        // 3 lines, spacing 4, 12 characters a line, offsets 8 x 8, a frame.
        put(PARAM, {0x20, 0, 0x40, 0, 8, 0, 8, 0, 12, 0, 3, 4});
        wr32(c, PARAM + 12, 0);
        wr32(c, PARAM + 16, FRAME_DESC);
        put(FRAME_DESC, {0x41, 0x02, 0, 0, 1, 0, 0, 0, 9, 8, 7, 6});
        wr32(c, FRAME_DESC + 12, 0);  // the built-in frame items
    }
    s32 create(s32 n, u32 first = 0) { return call<s32>(c, 0, BASE + OFFS.create.off, n, 0u, PARAM, first); }
    s32 q(u32 off, s32 n) { return call<s32>(c, 0, BASE + off, n); }
};

TEST_F(MsfWindowTest, CreateSizesTheTextAreaAndTheFrame) {
    ASSERT_EQ(create(0, 0x1C50000), 0);
    u32 w = wnd(0);
    auto area = calls_to(addr_of::FSF_SetDispArea);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].a[0], 0x28u);   // x + offset x
    EXPECT_EQ(area[0].a[1], 0x48u);
    EXPECT_EQ(area[0].a[2], 288u);    // 12 x 24
    EXPECT_EQ(area[0].a[3], 80u);     // 3 x 24 + 2 x 4
    EXPECT_EQ(calls_to(addr_of::FSF_SetLineSpace)[0].a[0], 28u);  // line space
    EXPECT_EQ(calls_to(addr_of::FSF_SaveCurrent)[0].a[0], w + W::textState);
    EXPECT_EQ(W::text.get(c, w), 0x1C50000u);
    EXPECT_EQ(W::textNum.get(c, w), 1);
    EXPECT_EQ(W::glyphW.get(c, w), 24);
    EXPECT_EQ(W::glyphWAS.get(c, w), 12);
    EXPECT_EQ(W::option.get(c, w), 0x20800000u);
    EXPECT_EQ(W::phase.get(c, w), 3);
    EXPECT_EQ(W::msgNo.get(c, w), -1);
    EXPECT_EQ(W::baseSpeed.get(c, w), 2.0f);
    EXPECT_EQ(text(w + W::spkColor), SPK_COLOR);
    EXPECT_EQ(text(w + W::choiceColor), CHOICE_COLOR);
    // The frame on the built-in items of window 0, with the description's prim and colour.
    EXPECT_EQ(rd8(c, w + 520), 1u);
    EXPECT_EQ(rd32(c, w + 528), w + 532);
    u32 items = BASE + OFFS.frame_table0.off;
    EXPECT_EQ(rd32(c, items), 0x0241u);
    EXPECT_EQ(rd32(c, items + 18), 0x06070809u);
    auto setup = calls_to(BASE + OFFS.setup_form.off);
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].a[0], w + 532);
    EXPECT_EQ(setup[0].a[1], items);
    EXPECT_EQ(setup[0].a[2], BASE + OFFS.frame_elems0.off);
    EXPECT_EQ(setup[0].a[3], 3u);
    EXPECT_EQ(setup[0].a[4], 0x20u);
    // No cursors: their kinds are -1.
    EXPECT_EQ(ld<s8>(c, w + 556 + 4), -1);
    EXPECT_EQ(ld<s8>(c, w + 600 + 4), -1);
    EXPECT_EQ(ld<s8>(c, w + 644 + 4), -1);
    // An existing window, or a number other than 0 and 1: -1.
    EXPECT_EQ(create(0), -1);
    EXPECT_EQ(create(2), -1);
    EXPECT_EQ(create(-1), -1);
}

TEST_F(MsfWindowTest, FrameSizeFromTheSavedArea) {
    // The printer's save of the area comes back through the saved state.
    fake(addr_of::FSF_SaveCurrent, [](EeCtx* c) {
        wr16(c, arg(c, 0) + 16, 288);
        wr16(c, arg(c, 0) + 18, 80);
    });
    ASSERT_EQ(create(0), 0);
    EXPECT_EQ(rd16(c, wnd(0) + 548), 304u);
    EXPECT_EQ(rd16(c, wnd(0) + 550), 96u);
    EXPECT_EQ(W::textNum.get(c, wnd(0)), 0);
}

TEST_F(MsfWindowTest, CursorDescriptions) {
    // Page cursor: a text cursor (kind 0, byte +5 0); end cursor: kind 0 but +5 set, a form.
    put(CUR_DESC, {0x81, 0xA5, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4});
    wr32(c, CUR_DESC + 12, 0);
    put(CUR_DESC + 0x20, {0, 0, 0, 0, 0, 1, 5, 0, 0, 0, 0, 0});
    wr32(c, CUR_DESC + 0x20 + 12, FORM_ITEMS);
    wr32(c, CUR_DESC + 0x20 + 16, FORM_ITEMS + 0x40);
    wr32(c, PARAM + 20, CUR_DESC);
    wr32(c, PARAM + 24, CUR_DESC + 0x20);
    ASSERT_EQ(create(0), 0);
    u32 w = wnd(0);
    EXPECT_EQ(rd16(c, w + 556), 0xA581u);
    EXPECT_EQ(rd32(c, w + 556 + 8), 0x04030201u);
    auto setup = calls_to(BASE + OFFS.setup_form.off);
    ASSERT_EQ(setup.size(), 2u);  // the frame and the end cursor's form
    EXPECT_EQ(setup[1].a[0], w + 620);
    EXPECT_EQ(setup[1].a[1], FORM_ITEMS);
    EXPECT_EQ(setup[1].a[6], 2u);  // priority
}

TEST_F(MsfWindowTest, OnOffAndTheStatusQueries) {
    EXPECT_EQ(q(OFFS.get_status.off, 0), -1);  // before creation
    EXPECT_EQ(q(OFFS.ge_busy.off, 0), -1);
    ASSERT_EQ(create(0), 0);
    u32 w = wnd(0);
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.msg_on.off, 0, 17), 1);
    EXPECT_EQ(q(OFFS.get_status.off, 0), 1);
    EXPECT_EQ(q(OFFS.ge_busy.off, 0), 0);
    EXPECT_EQ(W::msgNo.get(c, w), 17);
    EXPECT_TRUE(W::state.get(c, w) & 0x80000000u);
    W::phase.set(c, w, 2);
    EXPECT_EQ(q(OFFS.ge_busy.off, 0), 2);
    // Off hides every shown form once; the second time they are hidden already.
    wr32(c, w + 532, 0x1C60000);  // the frame form's item table
    EXPECT_EQ(q(OFFS.msg_off.off, 0), 1);
    EXPECT_EQ(q(OFFS.get_status.off, 0), 0);
    EXPECT_EQ(q(OFFS.ge_busy.off, 0), 3);
    EXPECT_EQ(W::state.get(c, w), 0u);
    ASSERT_EQ(calls_to(BASE + OFFS.update_form.off).size(), 1u);
    EXPECT_EQ(calls_to(BASE + OFFS.update_form.off)[0].a[1], 0x10000000u);
    fake(BASE + OFFS.attr_form.off, [](EeCtx* c) { ret(c, 1); });
    q(OFFS.msg_off.off, 0);
    EXPECT_EQ(calls_to(BASE + OFFS.update_form.off).size(), 1u);
    // A close request with a frame waits for the task; without one it switches off at once.
    W::status.set(c, w, 2);
    EXPECT_EQ(q(OFFS.req_off.off, 0), 1);
    EXPECT_EQ(W::state.get(c, w), 0x200u);
    EXPECT_EQ(W::status.get(c, w), 2);
    st<s8>(c, w + 520, -1);
    EXPECT_EQ(q(OFFS.req_off.off, 0), 1);
    EXPECT_EQ(W::status.get(c, w), 0);
    EXPECT_EQ(q(OFFS.msg_on.off, 1), 0);  // no window 1
}

TEST_F(MsfWindowTest, WndStatusRules) {
    ASSERT_EQ(create(0), 0);
    u32 w = wnd(0);
    struct Case {
        u32 state, callback, option;
        s8 kind, anim;
        s32 result;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 0, 1},                    // frame not open
        {0x02000000, 0x2000, 0, 1, 0, 0},      // a callback owns it
        {0x02000000, 0, 0, 1, 0, 0},           // the built-in animation
        {0x02000000, 0, 0x80000000, 1, 0, 1},  // built-in animation off
        {0x02000000, 0, 0, -1, 0, 1},          // no frame
        {0x02000000, 0, 0, 1, 3, 1},           // another animation kind
    };
    for (const Case& k : cases) {
        W::state.set(c, w, k.state);
        wr32(c, w + 524, k.callback);
        W::option.set(c, w, k.option);
        st<s8>(c, w + 520, k.kind);
        st<s8>(c, w + 521, k.anim);
        EXPECT_EQ(q(OFFS.get_wnd_status.off, 0), k.result) << k.state << " " << k.callback << " " << k.option;
    }
    EXPECT_EQ(q(OFFS.get_wnd_status.off, 1), 0);
}

TEST_F(MsfWindowTest, InitExitAndDestroy) {
    u32 mod = BASE + OFFS.task_word.off;
    fake(addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, 0x1C70000u); });
    fake(addr_of::SYS_DelTask);
    call(c, 0, BASE + OFFS.msf_init.off);
    EXPECT_EQ(rd32(c, mod), 0x1C70000u);
    EXPECT_EQ(rd32(c, BASE + OFFS.table_var.off), BASE + OFFS.windows.off);
    auto t = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].a[0], BASE + OFFS.msg_task.off);
    EXPECT_EQ(t[0].a[2], 1u);
    EXPECT_EQ(W::no.get(c, wnd(1)), -1);
    // A second start keeps the windows.
    ASSERT_EQ(create(0), 0);
    call(c, 0, BASE + OFFS.msf_init.off);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 1u);
    EXPECT_EQ(W::no.get(c, wnd(0)), 0);
    // Destroy removes set-up forms; then the number can be created again.
    wr32(c, wnd(0) + 532, 0x1C60000);
    EXPECT_EQ(q(OFFS.destroy.off, 0), 1);
    EXPECT_EQ(W::no.get(c, wnd(0)), -1);
    ASSERT_EQ(calls_to(BASE + OFFS.remove_form.off).size(), 1u);
    EXPECT_EQ(q(OFFS.destroy.off, 0), 0);
    EXPECT_EQ(create(0), 0);
    // The end destroys both windows and the task, once.
    call(c, 0, BASE + OFFS.msf_exit.off);
    EXPECT_EQ(W::no.get(c, wnd(0)), -1);
    EXPECT_EQ(rd32(c, mod), 0u);
    ASSERT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], 0x1C70000u);
    call(c, 0, BASE + OFFS.msf_exit.off);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
}
