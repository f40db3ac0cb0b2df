// The current text state: area, focus and scale geometry, sizes, colours,
// saved states, the display range, flags, setters and the prim range.
#include "support/game/main/fsf/fsf_fixture.h"

namespace {
using C = FSFCurrent;
using S = FSFSystem;
}  // namespace

// Drives the FSF text-state calls through guest addresses and compares their results and side
// effects with fields read straight from guest memory. Two records are involved: the current state
// at FSF_CUR, which a save and load carries, and the shared system record at FSF_SYSTEM with the
// font pointer, printed range and prim count. Many tests first call without a font, then use
// mem_font(0) to register and select one, so that order matters. Fields are often planted by hand
// to stand for printed text or stale state.
class CurrentTest : public FsfFixture {
protected:
    float fx() { return C::focusX.get(c, FSF_CUR); }
    float fy() { return C::focusY.get(c, FSF_CUR); }
    // The indent is added to x for the line start, so 100 and 8 put the focus at 108.
    s32 area(s32 x, s32 y, u32 w, u32 h, s32 ind) { return call<s32>(c, 0, addr_of::FSF_SetDispArea, x, y, w, h, ind); }
};

TEST_F(CurrentTest, DisplayAreaPutsTheFocusAtTheLineStart) {
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetCurrent), 0x4431E4u);
    EXPECT_EQ(area(100, 50, 200, 100, 8), 0);  // no font: 0, but the area is set
    EXPECT_EQ(C::areaX.get(c, FSF_CUR), 100);
    EXPECT_EQ(fx(), 108.0f);
    mem_font(0);
    // These calls dirty the flags, both colours and the line marker, so the second area call has
    // something to reset; without them the checks below could pass on untouched defaults.
    call(c, 0, addr_of::FSF_FlagOn, 0x9400u);
    call(c, 0, addr_of::FSF_SetColor, 1u, 2u, 3u, 4u);
    call(c, 0, addr_of::FSF_SetFontColor, 1u, 2u, 3u, 4u);
    S::lineFirstPrim.set(c, FSF_SYSTEM, 5);
    EXPECT_EQ(area(100, 50, 200, 100, 8), 1);
    EXPECT_EQ(fx(), 108.0f);
    EXPECT_EQ(fy(), 50.0f);
    // The starting flags are 0x0800 and FlagOn made them 0x9C00, so setting the area clears the
    // three added bits.
    EXPECT_EQ(C::flags.get(c, FSF_CUR), 0x0800u);
    EXPECT_EQ(C::color.get(c, FSF_CUR), 0xFFFFFFFFu);
    EXPECT_EQ(C::fontColor.get(c, FSF_CUR), 0xFFFFFFFFu);  // font reset in mode 1
    // -1 marks a line with nothing printed on it yet; an index of 0 or more means text has begun.
    EXPECT_EQ(S::lineFirstPrim.get(c, FSF_SYSTEM), -1);
    EXPECT_EQ(S::rangeLeft.get(c, FSF_SYSTEM), 108.0f);
    EXPECT_EQ(S::rangeBottom.get(c, FSF_SYSTEM), 50.0f);
}

TEST_F(CurrentTest, ScaleAndFocusGeometry) {
    mem_font(0);
    area(100, 50, 200, 100, 8);
    // The origin is relative to the area's corner and the old scale is returned. The indent
    // doubles, 100 + 8 x 2 = 116, while y sits on the origin and stays at 50.
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_SetScale, 0, 0, 2.0f), 1.0f);
    EXPECT_EQ(fx(), 116.0f);
    EXPECT_EQ(fy(), 50.0f);
    EXPECT_EQ(S::rangeLeft.get(c, FSF_SYSTEM), 116.0f);  // nothing printed yet: the range follows
    // Mode 1 takes area coordinates and applies the scale: 100 + 10 x 2 = 120 and 50 + 20 x 2 =
    // 90. The getters undo this in mode 1, while mode 0 uses the final position directly.
    call(c, 0, addr_of::FSF_MoveFocus, 1, 10.0f, 20.0f);
    EXPECT_EQ(fx(), 120.0f);
    EXPECT_EQ(fy(), 90.0f);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_GetFocusXPos, 1), 10.0f);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_GetFocusYPos, 1), 20.0f);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_GetFocusXPos, 0), 120.0f);
    call(c, 0, addr_of::FSF_MoveFocus, 0, 7.5f, 9.0f);
    EXPECT_EQ(fx(), 7.5f);
    EXPECT_EQ(fy(), 9.0f);
    // A second scale compounds about its own origin; the range stays once text is on the line.
    call(c, 0, addr_of::FSF_MoveFocus, 1, 0.0f, 0.0f);
    S::lineFirstPrim.set(c, FSF_SYSTEM, 0);
    // The focus is at (100, 50) and the new origin at (110, 60), so halving the distance gives 110
    // - 5 = 105 and 60 - 5 = 55.
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_SetScale, 10, 10, 0.5f), 2.0f);
    EXPECT_EQ(fx(), 105.0f);
    EXPECT_EQ(fy(), 55.0f);
    // Still the value from the first scale: the focus moves in between did not touch the left edge
    // either.
    EXPECT_EQ(S::rangeLeft.get(c, FSF_SYSTEM), 116.0f);
    // The reset focus maps the line start about the origin through the scale.
    call(c, 0, addr_of::FSF_ResetFocus);
    EXPECT_EQ(fx(), 109.0f);  // 110 + (108 - 110) x 0.5
    EXPECT_EQ(fy(), 55.0f);
}

TEST_F(CurrentTest, FontSizeAndScale) {
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_SetFontSize, 32.0f), 0.0f);  // no font
    EXPECT_EQ(C::fontSize.get(c, FSF_CUR), 0.0f);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_SetFontScale, 2.0f), 0.0f);
    mem_font(0);
    // The font's own size is 16, so asking for 32 stores scale 2 and returns the old size. Size
    // and scale are kept in step: scale 0.5 then gives 16 x 0.5 = 8.
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_SetFontSize, 32.0f), 16.0f);
    EXPECT_EQ(C::fontScale.get(c, FSF_CUR), 2.0f);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_SetFontScale, 0.5f), 2.0f);
    EXPECT_EQ(C::fontSize.get(c, FSF_CUR), 8.0f);
    // A stored zero is not handed back as the previous value; both setters then return the new
    // value instead.
    C::fontSize.set(c, FSF_CUR, 0.0f);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_SetFontSize, 32.0f), 32.0f);
    C::fontScale.set(c, FSF_CUR, 0.0f);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_SetFontScale, 3.0f), 3.0f);
}

TEST_F(CurrentTest, SelectingFonts) {
    mem_font(0);
    EXPECT_EQ(C::lineSpace.get(c, FSF_CUR), 16);
    EXPECT_EQ(C::spaceSizeAS.get(c, FSF_CUR), 12u);
    EXPECT_EQ(C::spaceSizeSJ.get(c, FSF_CUR), 24u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_SetFont, 0u), 0u);  // its own id
    call(c, 0, addr_of::FSF_SetFontColor, 9u, 9u, 9u, 9u);
    FontSpec f;
    // A different glyph height makes the switch visible, as selecting this font must change the
    // size from 16 to 20.
    f.glyphHSJ = 20;
    put_font(FONT2_AT, f);
    call(c, 0, addr_of::FSF_AddMemFont, FONT2_AT, 1u, 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_SetFont, 1u), 0u);  // the previous id
    EXPECT_EQ(C::fontSize.get(c, FSF_CUR), 20.0f);
    EXPECT_EQ(C::fontColor.get(c, FSF_CUR), 0x09090909u);  // mode 0 keeps the colour
    // 255 reports failure for an unknown id, and the selected font stays. A font that is
    // registered but still loading is refused in the same way.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_SetFont, 7u), 255u);
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 1u);
    FSFFont::state.set(c, fsf_font_entry(0), FONT_LOADING);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_SetFont, 0u), 255u);  // not ready
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 1u);
}

TEST_F(CurrentTest, SavedStatesComeBack) {
    constexpr u32 BUF = 0x700001;  // no alignment needed
    call(c, 0, addr_of::FSF_SaveCurrent, BUF);          // saved with no font
    mem_font(0);
    area(10, 20, 30, 40, 0);
    call(c, 0, addr_of::FSF_LoadCurrent, BUF);
    // 255 is the id of a state without a font. Loading such a state leaves the system's font
    // pointer alone, so the id and the pointer can disagree until a font is selected again.
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 255u);
    EXPECT_EQ(C::areaW.get(c, FSF_CUR), 512u);
    EXPECT_EQ(S::curFont.get(c, FSF_SYSTEM), fsf_font_entry(0));  // kept
    call(c, 0, addr_of::FSF_SetFont, 0u);
    area(100, 50, 200, 100, 8);
    call(c, 0, addr_of::FSF_SaveCurrent, BUF);
    call(c, 0, addr_of::FSF_LoadCurrent, 0u);  // the defaults
    EXPECT_EQ(C::areaX.get(c, FSF_CUR), 0);
    // Both values are spoiled on purpose, so the load has to look the font up by its saved id and
    // place the focus again.
    C::focusX.set(c, FSF_CUR, 999.0f);
    S::curFont.set(c, FSF_SYSTEM, 0);
    call(c, 0, addr_of::FSF_LoadCurrent, BUF);
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 0u);
    EXPECT_EQ(S::curFont.get(c, FSF_SYSTEM), fsf_font_entry(0));
    EXPECT_EQ(fx(), 108.0f);  // the focus reset for the found font
}

TEST_F(CurrentTest, DisplayRange) {
    u32 p = 0x700000;
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetDispRange, p, p + 4, p + 8, p + 12), 0u);
    mem_font(0);
    S::rangeLeft.set(c, FSF_SYSTEM, 10.0f);
    S::rangeRight.set(c, FSF_SYSTEM, 46.0f);
    S::rangeTop.set(c, FSF_SYSTEM, 5.0f);
    S::rangeBottom.set(c, FSF_SYSTEM, 21.0f);
    // The -1 values prove that the zeros below are really written, although the range itself is
    // not empty.
    for (u32 i = 0; i < 4; i++) st<float>(c, p + 4 * i, -1.0f);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetDispRange, p, p + 4, p + 8, p + 12), 1u);
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(ld<float>(c, p + 4 * i), 0.0f) << i;  // nothing printed
    S::primsInUse.set(c, FSF_SYSTEM, 2);
    // A null pointer for the top edge is accepted and the other three are still filled. The last
    // two results are sizes, not edges: 46 - 10 = 36 and 21 - 5 = 16.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetDispRange, p, 0u, p + 8, p + 12), 1u);
    EXPECT_EQ(ld<float>(c, p), 10.0f);
    EXPECT_EQ(ld<float>(c, p + 8), 36.0f);
    EXPECT_EQ(ld<float>(c, p + 12), 16.0f);
}

TEST_F(CurrentTest, FlagsColoursAndOneFieldSetters) {
    // Both flag calls return the flags after the change, unlike the colour setters, which return
    // the previous value.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_FlagOn, 0x8400u), 0x8C00u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_FlagOff, 0x9400u), 0x0800u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_SetFontColor, 0x11u, 0x22u, 0x33u, 0x44u), 0xFFFFFFFFu);
    // The first argument lands in the lowest byte, and each is cut to 8 bits, so 0x1FF below is
    // stored as 0xFF.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_SetFontColor, 0u, 0u, 0u, 0u), 0x44332211u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_SetColor, 0x1FFu, 2u, 3u, 4u), 0xFFFFFFFFu);
    EXPECT_EQ(C::color.get(c, FSF_CUR), 0x040302FFu);
    struct Case {
        u32 addr, value;
        s64 first, second;  // the results of two calls with `value`
    } cases[] = {
        {addr_of::FSF_SetLineSpace, 0xFFFD, 0, -3},     // FSF_SetLineSpace: s16, sign-extended
        {addr_of::FSF_SetCanning, 0xFE, 0, -2},         // FSF_SetCanning: s8
        {addr_of::FSF_SetSpaceSizeAS, 0x1F0, 0, 0xF0},  // FSF_SetSpaceSizeAS: u8
        {addr_of::FSF_SetSpaceSizeSJ, 0xF1, 0, 0xF1},
        {addr_of::FSF_SetTabSize, 8, 4, 8},
        {addr_of::FSF_SetBaseLine, 2, 0, 2},
        {addr_of::FSF_SetPriority, 0x8001, 1, 0x8001},  // FSF_SetPriority: u16
        {addr_of::FSF_SetTiming, 2, 3, 2},
    };
    // Each setter returns the old value, so the first call shows the default and the second shows
    // what was stored after narrowing. The whole 64-bit result register is read to catch a wrong
    // sign extension: 0xFFFD must come back as -3, but 0x8001 as a positive number.
    for (auto& k : cases) {
        call(c, 0, k.addr, k.value);
        EXPECT_EQ((s64)c->r[R_V0].d[0], k.first) << std::hex << k.addr;
        call(c, 0, k.addr, k.value);
        EXPECT_EQ((s64)c->r[R_V0].d[0], k.second) << std::hex << k.addr;
    }
    // The result is the previous third argument, not either coordinate.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_SetRegion, (u32)-20, 300u, 2u), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_SetRegion, 0u, 0u, 0u), 2u);
    call(c, 0, addr_of::FSF_BeginClip, 5);
    EXPECT_EQ(C::clip.get(c, FSF_CUR), 1u);
    EXPECT_EQ(S::clipCamera.get(c, FSF_SYSTEM), 5);
    call(c, 0, addr_of::FSF_EndClip);
    EXPECT_EQ(C::clip.get(c, FSF_CUR), 0u);
}

TEST_F(CurrentTest, PrimRangeAndCamera) {
    u32 p = 0x700000;
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_Change2DPrimID, 600, 700), 1u);
    S::primsInUse.set(c, FSF_SYSTEM, 3);
    // The range may change only while no prims are in use; the read-back of 600 and 700 confirms
    // that the refused call altered nothing.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_Change2DPrimID, 0, 569), 0u);  // in use: refused
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_Get2DPrimNum, p, p + 4), 3);
    EXPECT_EQ(rd32(c, p), 600u);
    EXPECT_EQ(rd32(c, p + 4), 700u);
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_Get2DPrimNum, 0u, 0u), 3);
    // This 3 is the camera set before the call, not the prim count planted above.
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_ChangeCamera, 23), 3);
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_ChangeCamera, 3), 23);
}
