// The message windows' setters: the text list, callbacks, position and
// placement, colour, speed, priority, camera, options, fades, triggers.
#include "support/game/fmap/messages/msf_fixture.h"

using W = MSF_MsgWnd;

// Window 0 starts with known values, so a test can tell a stored setting from a refused one and
// compare the old value that several setters return. Only update_form is faked here, so that
// calls_to can show when a setter asked for a redraw of a form and with which flags.
class MsfSettingsTest : public MsfFixture {
protected:
    static constexpr u32 FRAME_ELEMS = 0x1C40000, PRIMS = 0x1C41000, LIST = 0x1C42000, STR = 0x1C43000;
    void SetUp() override {
        MsfFixture::SetUp();
        fake(BASE + OFFS.update_form.off);
        // Nine different defaults, 0x100 for trigger 0 up to 0x10000 for trigger 8, so that a
        // value read back shows which entry it came from.
        for (u32 i = 0; i < 9; i++) wr32(c, BASE + OFFS.def_trig.off + 4 * i, 0x100u << i);
        put(BASE + OFFS.def_color.off, {0x11, 0x22, 0x33, 0x44});
        w = wnd(0);
        W::baseSpeed.set(c, w, 2.0f);
        W::option.set(c, w, 0x20800000u);
        st<u16>(c, w + 464, 2);
        // A kind of -1 means the part is absent: 520 is the frame's, 560 the page cursor's, 648
        // the select cursor's.
        st<s8>(c, w + 520, -1);
        st<s8>(c, w + 560, -1);
        st<s8>(c, w + 648, -1);
    }
    // A frame form of three elements on prims, the middle one never set up.
    void give_frame() {
        st<s8>(c, w + 520, 1);
        // A non-zero word here marks the form as set up; the priority test does the same for a
        // cursor's form at 576.
        wr32(c, w + 532, 0x1C44000);
        wr32(c, w + 536, FRAME_ELEMS);
        wr16(c, w + 540, 3);
        // Elements are 52 bytes apart and begin with their prim's address. Element 1 keeps 0
        // there, so code that walks the three has to skip it.
        for (u32 i = 0; i < 3; i++) wr32(c, FRAME_ELEMS + 52 * i, i == 1 ? 0u : PRIMS + 0x40 * i);
    }
    // Arguments left out are passed as 0, and v has no room for a sixth. The list holds only u32,
    // so tests that pass or receive a float use call directly.
    s32 f(u32 off, std::initializer_list<u32> a) {
        auto it = a.begin();
        u32 v[5] = {};
        for (u32 i = 0; it != a.end(); ++it, ++i) v[i] = *it;
        return call<s32>(c, 0, BASE + off, v[0], v[1], v[2], v[3], v[4]);
    }
    u32 w = 0;
};

TEST_F(MsfSettingsTest, MissingWindowsAnswerTheirFailureValues) {
    // Window 1 lies in the table, but its number -1 marks it as not created, while 7 and -1 are
    // numbers outside the table. The failure value differs by function: 0, -1, 0.0 or the default
    // colour.
    W::no.set(c, wnd(1), -1);
    EXPECT_EQ(f(OFFS.add.off, {1, 0x1234, 1}), 0);
    EXPECT_EQ(f(OFFS.set_camera.off, {1, 5}), -1);
    EXPECT_EQ(f(OFFS.get_camera.off, {7}), -1);
    EXPECT_EQ((u32)f(OFFS.set_color.off, {1, 0xFFFFFFFF}), 0x44332211u);
    EXPECT_EQ(call<float>(c, 0, BASE + OFFS.set_speed.off, 1, 4.0f), 0.0f);
    EXPECT_EQ(f(OFFS.set_priority.off, {1, 9}), 0);
    EXPECT_EQ(f(OFFS.set_flag.off, {-1u, 1, 1}), 0);
    EXPECT_EQ(f(OFFS.trigger_on.off, {1, 3}), 0);
}

TEST_F(MsfSettingsTest, TextListFillsAndFreesSlotsWithoutCompacting) {
    for (u32 t = 1; t <= 4; t++) EXPECT_EQ(f(OFFS.add.off, {0, 0x1000 * t, 1}), 1);
    EXPECT_EQ(f(OFFS.add.off, {0, 0x5000, 1}), 0);
    EXPECT_EQ(f(OFFS.add.off, {0, 0x9000, 0}), 0);  // not in the list
    EXPECT_EQ(W::textNum.get(c, w), 4);
    EXPECT_EQ(f(OFFS.add.off, {0, 0x2000, 0}), 1);
    EXPECT_EQ(f(OFFS.add.off, {0, 0x5000, 1}), 1);
    // Removing 0x2000 emptied slot 1 and moved nothing, so the new text goes there and not to the
    // end.
    EXPECT_EQ(W::text.get(c, w, 1), 0x5000u);
    EXPECT_EQ(W::textNum.get(c, w), 4);
}

TEST_F(MsfSettingsTest, CallbacksNeedTheirSlot) {
    EXPECT_EQ(f(OFFS.set_insert_cb.off, {0, 0x111}), 1);
    EXPECT_EQ(f(OFFS.set_pak_cb.off, {0, 0x444}), 1);
    EXPECT_EQ(W::cbInsert.get(c, w), 0x111u);
    EXPECT_EQ(W::cbPak.get(c, w), 0x444u);
    EXPECT_EQ(f(OFFS.set_anim_cb_wnd.off, {0, 0x555}), 0);    // no frame
    EXPECT_EQ(f(OFFS.set_anim_cb_slcur.off, {0, 0x888}), 0);  // no select cursor
    st<s8>(c, w + 648, 2);
    EXPECT_EQ(f(OFFS.set_anim_cb_slcur.off, {0, 0x888}), 1);
    EXPECT_EQ(rd32(c, w + 656), 0x888u);
    give_frame();
    EXPECT_EQ(f(OFFS.set_anim_cb_wnd.off, {0, 0x555}), 1);
    EXPECT_EQ(rd32(c, w + 524), 0x555u);
}

TEST_F(MsfSettingsTest, PositionMovesTextAreaAndFrame) {
    W::offsetX.set(c, w, 8);
    W::offsetY.set(c, w, 6);
    // The text area is the position plus the offsets: 100 + 8 = 108 and -20 + 6 = -14. The cast
    // only carries -20 through the u32 list.
    EXPECT_EQ(f(OFFS.set_position.off, {0, 100, (u32)-20}), 1);
    EXPECT_EQ(W::areaX.get(c, w), 108);
    EXPECT_EQ(W::areaY.get(c, w), -14);
    EXPECT_TRUE(calls_to(BASE + OFFS.update_form.off).empty());
    give_frame();
    f(OFFS.set_position.off, {0, 30, 40});
    // The frame takes the position itself, without the offsets.
    EXPECT_EQ(ld<s16>(c, w + 544), 30);
    EXPECT_EQ(ld<s16>(c, w + 546), 40);
    auto up = calls_to(BASE + OFFS.update_form.off);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].a[0], w + 532);
    EXPECT_EQ((u32)up[0].a[1], 0x80000000u);
}

TEST_F(MsfSettingsTest, OffsetRegionAndRegionFlag) {
    W::offsetX.set(c, w, 8);
    W::lineLen.set(c, w, 24);
    // -1 keeps the old value, so only the line count changes here.
    EXPECT_EQ(f(OFFS.set_offset.off, {0, -1u, -1u, -1u, 2}), 1);
    EXPECT_EQ(W::offsetX.get(c, w), 8);
    EXPECT_EQ(W::lineLen.get(c, w), 24);
    EXPECT_EQ(W::lines.get(c, w), 2);
    f(OFFS.set_offset.off, {0, 4, 5, 10, -1u});
    // The length is stored doubled: 10 becomes 20.
    EXPECT_EQ(W::lineLen.get(c, w), 20);
    EXPECT_EQ(W::lines.get(c, w), 2);
    // An empty region refuses the flags.
    EXPECT_EQ(f(OFFS.set_region_flag.off, {0, 0x2400}), 0);
    EXPECT_EQ(W::regionFlag.get(c, w), 0);
    // A height of 0 still makes the region empty, although the width is 300.
    f(OFFS.set_region.off, {0, 10, 20, 300, 0});
    EXPECT_EQ(f(OFFS.set_region_flag.off, {0, 0x2400}), 0);
    f(OFFS.set_region.off, {0, 10, 20, 300, 100});
    EXPECT_EQ(f(OFFS.set_region_flag.off, {0, 0x2400}), 1);
    EXPECT_EQ(W::regionFlag.get(c, w), 0x2400);
    // Flags 0 put the window back at its own position.
    W::x.set(c, w, 50);
    W::y.set(c, w, 60);
    EXPECT_EQ(f(OFFS.set_region_flag.off, {0, 0}), 1);
    EXPECT_EQ(W::areaX.get(c, w), 54);
    EXPECT_EQ(W::areaY.get(c, w), 65);
}

TEST_F(MsfSettingsTest, ColourSpeakerColourAndSpaces) {
    put(w + 480, {1, 2, 3, 4});
    EXPECT_EQ((u32)f(OFFS.set_color.off, {0, 0xA0B0C0D0}), 0x04030201u);
    EXPECT_EQ(rd32(c, w + 480), 0xA0B0C0D0u);
    put_text(STR, "F00");
    EXPECT_EQ(f(OFFS.set_spk_color.off, {0, STR}), 1);
    // The record starts at 280 and its first five characters stay, so the colour digits begin at
    // 285 and the closing '>' sits at 291.
    EXPECT_EQ(rd8(c, w + 285), 'F');
    EXPECT_EQ(rd8(c, w + 288), 0);
    EXPECT_EQ(rd8(c, w + 291), '>');
    // A string longer than the room is cut at 7 characters: the byte after
    // the record's 13 stays.
    wr8(c, w + 293, 0x5A);
    put_text(STR, "123456789AB");
    f(OFFS.set_spk_color.off, {0, STR});
    // Seven characters fill 285 to 291, but '>' takes 291, so six digits remain and the string
    // ends at 292, the record's last byte.
    EXPECT_EQ(text(w + 280), std::string(SPK_COLOR).substr(0, 5) + "123456>");
    EXPECT_EQ(rd8(c, w + 293), 0x5A);
    f(OFFS.set_space_size.off, {0, -1u, 9});
    EXPECT_EQ(W::spaceAS.get(c, w), 6);
    EXPECT_EQ(W::spaceSJ.get(c, w), 9);
}

TEST_F(MsfSettingsTest, SpeedAndFades) {
    // The answer is the old base speed from SetUp. These values are exact in binary, so comparing
    // floats with EXPECT_EQ works.
    EXPECT_EQ(call<float>(c, 0, BASE + OFFS.set_speed.off, 0, 0.5f), 2.0f);
    EXPECT_EQ(W::speed.get(c, w), 0.5f);
    EXPECT_EQ(W::baseSpeed.get(c, w), 0.5f);
    // The argument after the window picks the side: 0 is the fade-out with option bit 0x4000, 1
    // the fade-in with 0x8000.
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.set_fade.off, 0, 0, 0.25f), 1);
    EXPECT_EQ(W::fadeOut.get(c, w), 0.25f);
    EXPECT_TRUE(W::option.get(c, w) & 0x4000);
    call<s32>(c, 0, BASE + OFFS.set_fade.off, 0, 1, 0.125f);
    EXPECT_EQ(W::fadeIn.get(c, w), 0.125f);
    EXPECT_TRUE(W::option.get(c, w) & 0x8000);
    call<s32>(c, 0, BASE + OFFS.set_fade.off, 0, 0, 0.0f);
    EXPECT_EQ(W::fadeOut.get(c, w), 0.0f);
    // A value of 0 switches off its own side only: the fade-in bit stays.
    EXPECT_EQ(W::option.get(c, w) & 0xC000, 0x8000u);
}

TEST_F(MsfSettingsTest, PriorityPutsFrameUnderTextAndCursorsAbove) {
    // Without a frame the set-up cursors take priority 1.
    wr32(c, w + 576, 0x1C45000);
    EXPECT_EQ(f(OFFS.set_priority.off, {0, 10}), 2);
    EXPECT_EQ(rd16(c, w + 586), 1u);
    give_frame();
    EXPECT_EQ(f(OFFS.set_priority.off, {0, 10}), 10);
    EXPECT_EQ(rd16(c, w + 464), 10u);
    // The frame goes one step under the text, 10 - 1 = 9, while the cursor shares the text's 10.
    EXPECT_EQ(rd16(c, w + 542), 9u);
    EXPECT_EQ(rd16(c, w + 586), 10u);
    EXPECT_EQ(rd16(c, w + 630), 0u);  // the end cursor has no form
    auto up = calls_to(BASE + OFFS.update_form.off);
    // The first priority change updated the cursor alone; the second updated the frame and then
    // the cursor.
    ASSERT_EQ(up.size(), 3u);
    EXPECT_EQ(up[1].a[0], w + 532);
    EXPECT_EQ(up[2].a[0], w + 576);
    EXPECT_EQ(up[2].a[1], 0x08000000u);
}

TEST_F(MsfSettingsTest, CameraMovesFramePrimsThatExist) {
    give_frame();
    for (u32 i = 0; i < 3; i++) wr8(c, PRIMS + 0x40 * i + 12, 3);
    wr8(c, 12, 0x77);  // what an unset prim word would reach
    // The setter answers the previous camera. The window keeps the whole 0x117, while a prim's
    // byte takes only the low eight bits, 0x17.
    EXPECT_EQ(f(OFFS.set_camera.off, {0, 23}), 0);
    EXPECT_EQ(f(OFFS.set_camera.off, {0, 0x117}), 23);
    EXPECT_EQ(rd8(c, PRIMS + 12), 0x17u);
    EXPECT_EQ(rd8(c, PRIMS + 0x80 + 12), 0x17u);
    EXPECT_EQ(rd8(c, 12), 0x77u);
    EXPECT_EQ(f(OFFS.get_camera.off, {0}), 0x117);
}

TEST_F(MsfSettingsTest, FlagsCarryPrinterFlags) {
    st<u16>(c, w + 468, 0x0800);
    // The answer is the option word from before the change. These two bits have no counterpart in
    // the printer flags at 468.
    EXPECT_EQ((u32)f(OFFS.set_flag.off, {0, 0x20800000, 0}), 0x20800000u);
    EXPECT_EQ(W::option.get(c, w), 0u);
    EXPECT_EQ(rd16(c, w + 468), 0x0800u);
    f(OFFS.set_flag.off, {0, 0x00040000, 1});
    // 0x00040000 brings 0x6000 with it, 0x0800 | 0x6000 = 0x6800, and 0x10000000 then adds 0x1000.
    EXPECT_EQ(rd16(c, w + 468), 0x6800u);
    f(OFFS.set_flag.off, {0, 0x10000000, 1});
    EXPECT_EQ(rd16(c, w + 468), 0x7800u);
    EXPECT_EQ((u32)f(OFFS.set_flag.off, {0, 0x00040000, 0}), 0x10040000u);
    // Clearing removes only the 0x6000 that belongs to this flag: 0x7800 becomes 0x1800.
    EXPECT_EQ(rd16(c, w + 468), 0x1800u);
    EXPECT_EQ(W::option.get(c, w), 0x10000000u);
}

TEST_F(MsfSettingsTest, Triggers) {
    // 0xFFFFFFFF in a list asks for the default, so both ends of the table, 0 and 8, read back as
    // 0x100 and 0x10000.
    for (u32 i = 0; i < 9; i++) wr32(c, LIST + 4 * i, i == 0 || i == 8 ? 0xFFFFFFFFu : i);
    EXPECT_EQ(f(OFFS.trigger_assign.off, {0, LIST}), 1);
    EXPECT_EQ((u32)f(OFFS.get_trigger.off, {0, 0}), 0x100u);
    EXPECT_EQ((u32)f(OFFS.get_trigger.off, {0, 3}), 3u);
    EXPECT_EQ((u32)f(OFFS.get_trigger.off, {0, 8}), 0x10000u);
    EXPECT_EQ(f(OFFS.get_trigger.off, {0, 9}), 0);
    // A null list brings the defaults back: 0x100 << 3 = 0x800.
    f(OFFS.trigger_assign.off, {0, 0});
    EXPECT_EQ((u32)f(OFFS.get_trigger.off, {0, 3}), 0x800u);
    f(OFFS.trigger_on.off, {0, 5});
    f(OFFS.trigger_on.off, {0, 2});
    // The later request replaces the earlier one; merging them would give 5 | 2 = 7.
    EXPECT_EQ(W::trigger.get(c, w), 2u);
    EXPECT_EQ(f(OFFS.trigger_auto_on.off, {0, 2, 60}), 1);
    EXPECT_EQ(W::autoTrig0Count.get(c, w), 0);
    EXPECT_EQ(W::autoTrig1Period.get(c, w), 60);
    EXPECT_EQ(W::autoTrig1Count.get(c, w), 60);
}

TEST_F(MsfSettingsTest, EachImageKeepsItsOwnWindows) {
    // The second image has its own window table, which needs a window before the setter can work
    // on it.
    put_window(BASE2 + OFFS.windows.off);
    EXPECT_EQ(call<s32>(c, 0, BASE2 + OFFS.set_camera.off, 0, 9), 0);
    EXPECT_EQ(W::camera.get(c, BASE2 + OFFS.windows.off), 9);
    EXPECT_EQ(W::camera.get(c, w), 0);
}
