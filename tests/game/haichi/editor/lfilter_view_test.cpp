// The light-filter page values and view over the editor image's fixture: the
// screen filter's seventeen values in the page's order, a placed filter's
// values, prints and the camera's orbit and view window, and nothing done
// without a filter, a field task, a camera or an area.
#include "support/game/haichi/haichi_fixture.h"

#include <bit>
#include <cmath>

#include "game/common/window_kit/win_common.h"

namespace {

// Runs the page-value and view routines of the editor image against hand-laid memory and replaced
// calls, then reads back what they wrote. SetUp lays a chain from the field task pointer through
// the task and its work record to a camera number and an area reference, and puts one filter block
// behind the slot lookup. Each test changes one link or some bytes of the block, makes the call,
// and checks page rows, recorded calls, and camera and matrix fields.
constexpr u32 BLOCK = 0x1B00000, PTR = 0x1B00100, TASK = 0x1B00200, WORK = 0x1B00300, CAM = 0x1B00600,
              MATRIX = 0x1B00800, AREA = 0x1B00A00;
constexpr u32 GET_DATA = 0x3F2000, MATRIX_POS = 0x3F2010;

class LfilterView : public HaichiFixture {
protected:
    // The fakes read these three members at call time through the captured this, so a test can
    // make a lookup fail by assigning 0 without installing the fake again.
    u32 block = BLOCK;
    u32 camera = CAM;
    u32 area = AREA;
    void SetUp() override {
        HaichiFixture::SetUp();
        st<s32>(c, at(L.lfcurslot), 2);
        put_jal(at(L.jal_ESEF_LFilterGetData), GET_DATA);
        fake(GET_DATA, [this](EeCtx* c) { ret(c, block); }, "ESEF_LFilterGetData");
        put_jal(at(L.jal_matrixpos), MATRIX_POS);
        // The matrix position is taken to lie 48 bytes into the matrix, so whatever is stored
        // through this result shows up at MATRIX + 48.
        fake(MATRIX_POS, [](EeCtx* c) { ret(c, arg(c, 0) + 48); }, "matrix position");
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), PTR);
        st<u32>(c, PTR, TASK);
        st<u32>(c, TASK + 4, WORK);
        st<s32>(c, WORK + 84, 3);
        st<u32>(c, WORK + 104, 0x40007u);
        // The camera is handed out for number 3 alone, the value stored at WORK + 84, so a view
        // that asked with another number would get none. The area fake below does the same with
        // the reference 0x40007 from WORK + 104.
        fake(
            addr_of::B3D_GetCamera, [this](EeCtx* c) { ret(c, arg(c, 0) == 3 ? camera : 0u); }, "B3D_GetCamera");
        answer(L.maddr2ptr, [this](EeCtx* c) { ret(c, arg(c, 0) == 0x40007u ? area : 0u); });
        fake(addr_of::B3D_SetMatrixLookAt, {}, "B3D_SetMatrixLookAt");
        for (u32 a : {addr_of::FSF_SetDispArea, addr_of::FSF_SetPriority, addr_of::FSF_SetTiming, addr_of::FSF_SetFont,
                      addr_of::FSF_MoveFocus, addr_of::FSF_SetLineSpace, addr_of::FSF_SetRegion,
                      addr_of::FSF_SetFontColor, addr_of::FSF_PrintRegion})
            fake(a, {}, "FSF");
        st<u32>(c, CAM + 20, MATRIX);
        st<u16>(c, CAM + 32, 0x00C1);
        st<float>(c, AREA + 32, 60.0f);
        st<float>(c, at(L.lfviewdist), 40.0f);
        // A placed filter at (1, 2, 3) with sizes 4, 5, 6 and bytes 24..33 = 10..19.
        for (u32 k = 0; k < 6; k++) st<float>(c, BLOCK + 4 * k, (float)(k + 1));
        for (u32 b = 24; b < 34; b++) st<u8>(c, BLOCK + b, (u8)(b - 14));
        // The -7 marks a row as untouched: no filter value used here equals it, so a row still
        // holding -7 was not written.
        for (u32 r = 0; r < 18; r++) {
            st<s16>(c, at(L.lfpagerows) + 8 * r + 4, -7);
            st<s16>(c, at(L.screenpagerows) + 8 * r + 4, -7);
        }
    }
    // Rows are 8 bytes with the value at +4, and value i sits in row i + 1, past the first row.
    // Value 16 is thus in row 17, the last of the eighteen that SetUp marks.
    s16 page(const Off& rows, u32 i) { return ld<s16>(c, at(rows) + 8 * (i + 1) + 4); }
    void view() { call(c, 0, at(L.viewlfilter)); }
};

TEST_F(LfilterView, TheScreenFiltersPageListsTheThirdColourBeforeTheSecond) {
    for (u32 b = 0; b < 16; b++) st<u8>(c, BLOCK + b, (u8)(b < 8 ? 100 + b : b - 7));  // bytes 8..15 = 1..8
    st<u8>(c, BLOCK + 33, 1);
    call(c, 0, at(L.getlfilterparam));
    // The last eight colour bytes come out in swapped halves: values 8 to 11 are bytes 12 to 15 (5
    // to 8), and values 12 to 15 are bytes 8 to 11 (1 to 4). The final 1 is byte 33.
    const s16 want[17] = {100, 101, 102, 103, 104, 105, 106, 107, 5, 6, 7, 8, 1, 2, 3, 4, 1};
    for (u32 i = 0; i < 17; i++) EXPECT_EQ(page(L.screenpagerows, i), want[i]) << i;
    EXPECT_EQ((s32)calls_to(GET_DATA)[0].a[0], 2);
    // The page is not marked again, so the 1 left by the first call must still be there after the
    // second.
    block = 0;
    call(c, 0, at(L.getlfilterparam));  // no filter in the slot: nothing
    EXPECT_EQ(page(L.screenpagerows, 16), 1);
}

TEST_F(LfilterView, APlacedFilterIsShownAndTheCameraOrbitsIt) {
    view();
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(page(L.lfpagerows, 6 + i), (s16)(10 + i)) << i;
    EXPECT_EQ(page(L.lfpagerows, 14), 19);  // the flag, +33
    EXPECT_EQ(page(L.lfpagerows, 15), 18);  // the kind, +32
    EXPECT_EQ(page(L.lfpagerows, 5), -7);   // the float rows are printed instead

    std::vector<FakeCall> prints = calls_to(addr_of::FSF_PrintRegion);
    ASSERT_EQ(prints.size(), 7u);
    EXPECT_EQ((u32)prints[0].a[0], at(L.lftitlefmt));
    EXPECT_EQ((s32)prints[0].a[1], 3);  // slot 2 is filter 3
    const Off* fmts[6] = {&L.lffmt0, &L.lffmt1, &L.lffmt2, &L.lffmt3, &L.lffmt4, &L.lffmt5};
    for (u32 k = 0; k < 6; k++) {
        EXPECT_EQ((u32)prints[k + 1].a[0], at(*fmts[k]));
        // The float reaches the print call widened to a double whose bits fill one 64-bit argument
        // register, so the comparison is made on the bits.
        EXPECT_EQ(prints[k + 1].a[1], std::bit_cast<u64>((double)(k + 1))) << k;
    }
    std::vector<FakeCall> colours = calls_to(addr_of::FSF_SetFontColor);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ((u32)colours[1].a[0], 128u);
    EXPECT_EQ((u32)colours[1].a[3], 200u);

    // Angle 0, distance 40, height 0: the eye 40 along +z, the target 10 below.
    auto f3 = [&](u32 a) { return std::array<float, 3>{ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; };
    EXPECT_EQ(f3(at(L.lfviewcentre)), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(f3(at(L.lfvieweye)), (std::array<float, 3>{1, 2, 43}));
    EXPECT_EQ(f3(at(L.lfviewtarget)), (std::array<float, 3>{1, -8, 3}));
    // The eye must also be written into the camera's own matrix, through the address that the
    // matrix position fake returned.
    EXPECT_EQ(f3(MATRIX + 48), (std::array<float, 3>{1, 2, 43}));
    EXPECT_EQ(ld<u8>(c, at(L.lfviewflag)), 1);
    std::vector<FakeCall> look = calls_to(addr_of::B3D_SetMatrixLookAt);
    ASSERT_EQ(look.size(), 1u);
    EXPECT_EQ((u32)look[0].a[0], MATRIX);
    EXPECT_EQ(f3((u32)look[0].a[1]), (std::array<float, 3>{1, -8, 3}));
    EXPECT_EQ((u32)look[0].a[2], at(L.lfviewup));

    EXPECT_EQ(ld<float>(c, CAM + 52), 1.0f);
    EXPECT_EQ(ld<float>(c, CAM + 56), 10000.0f);
    // The area's 60.0 works as an angle in degrees: the tangent of its half, 30, is 0.57735, and
    // three quarters of that is 0.43301.
    EXPECT_NEAR(ld<float>(c, CAM + 60), 0.57735f, 1e-5);
    EXPECT_NEAR(ld<float>(c, CAM + 64), 0.43301f, 1e-5);
    // Only bit 0x40 is cleared from the 0x00C1 set up before; the other bits must survive.
    EXPECT_EQ(ld<u16>(c, CAM + 32), 0x0081);
    ASSERT_EQ(row_calls(L.FMAP_CameraMode).size(), 1u);
    EXPECT_EQ((s8)row_calls(L.FMAP_CameraMode)[0].a[0], -1);
}

TEST_F(LfilterView, NothingWithoutFilterTaskCameraOrArea) {
    struct Case {
        const char* what;
        std::function<void()> take;
    };
    for (const Case& k : std::vector<Case>{
             {"no filter", [&] { block = 0; }},
             {"no field task", [&] { st<u32>(c, PTR, 0u); }},
             {"no camera", [&] { camera = 0; }},
             {"no area", [&] { area = 0; }},
             {"an area of no map", [&] { area = 0xFFFFFFFFu; }},
         }) {
        k.take();
        // Recorded calls pile up over the cases, so the search for prints starts at this case's
        // first call.
        size_t from = calls.size();
        view();
        EXPECT_EQ(page(L.lfpagerows, 6), -7) << k.what;
        EXPECT_EQ(ld<float>(c, CAM + 56), 0.0f) << k.what;
        EXPECT_EQ(ld<u8>(c, at(L.lfviewflag)), 0) << k.what;
        for (size_t i = from; i < calls.size(); i++) EXPECT_NE(calls[i].addr, addr_of::FSF_PrintRegion) << k.what;
        // Every link is put back so that the next case fails for its own reason alone.
        block = BLOCK, camera = CAM, area = AREA;
        st<u32>(c, PTR, TASK);
    }
}

}  // namespace
