// The player work record, the map change requests and the camera settings.
#include <gtest/gtest.h>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

// Guest address of the request record handed to the calls under test. It spans 32 bytes, the size
// fill_request paints.
constexpr u32 REQ = 0x1C60000;
using PW = FMAP_PlayerWork;
using CR = FMAP_ChengReq;
using CW = FMAP_CameraWork;

// Each test writes guest memory through the record accessors, runs one routine by its table offset
// and reads the memory back. pw and cw hold the guest addresses of the two global records and are
// looked up again in every SetUp.
class PlayerWorkTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        pw = global(R.FMAP_PlayerWork_hi);
        cw = global(R.FMAP_CameraWork_hi);
    }
    float f(u32 a) const { return ld<float>(c, a); }
    // Paints the record with 0xA5 first, so a halfword that a call leaves alone can be told from
    // one it wrote. The six floats start at offset 8 and count up from base: base 1.5 gives 1.5 to
    // 6.5 and ends at byte 32.
    void fill_request(s16 map, s16 entrance, float base) {
        for (u32 k = 0; k < 32; k += 4) wr32(c, REQ + k, 0xA5A5A5A5u);
        CR::mapNo.set(c, REQ, map);
        CR::iriguchi.set(c, REQ, entrance);
        for (u32 i = 0; i < 6; i++) st<float>(c, REQ + 8 + 4 * i, base + (float)i);
    }
    void angle2(s32 target, s32 step, s32 zoom, s32 pivot) {
        run(R.FMAP_CameraAngle2, {(u32)target, (u32)step, (u32)zoom, (u32)pivot});
    }
    u32 pw = 0, cw = 0;
};

TEST_F(PlayerWorkTest, AChangeRequestRoundTripsThroughThePlayerWork) {
    EXPECT_EQ((u32)run(R.FMAP_PlayerWorkGet), pw);
    fill_request(17, -1, 1.5f);
    run(R.FMAP_ChengSet, {REQ});
    EXPECT_EQ(PW::mapNo.get(c, pw), 17);
    EXPECT_EQ(PW::entranceNo.get(c, pw), -1);
    EXPECT_EQ(PW::place.get(c, pw), -1);
    EXPECT_EQ(f(pw + 32), 1.5f);
    EXPECT_EQ(f(pw + 40), 3.5f);
    // The request packs two triples at 8 and 20, while the work spaces them 16 bytes apart at 32
    // and 48. The fourth float of each group is not in the request and must come out as 1.0.
    EXPECT_EQ(f(pw + 44), 1.0f);
    EXPECT_EQ(f(pw + 48), 4.5f);
    EXPECT_EQ(f(pw + 56), 6.5f);
    EXPECT_EQ(f(pw + 60), 1.0f);
    ASSERT_EQ(calls_to(fn(npc().FMAP_mapVrekFree)).size(), 1u);
    EXPECT_EQ((u32)calls_to(fn(npc().FMAP_mapVrekFree))[0].a[0], REQ);

    // Wipes the old values, so that what is read next can only have come from the work.
    fill_request(0, 0, 0.0f);
    run(R.FMAP_ChengGet, {REQ});
    EXPECT_EQ(CR::mapNo.get(c, REQ), 17);
    EXPECT_EQ(CR::iriguchi.get(c, REQ), -1);
    EXPECT_EQ(rd16(c, REQ), 0xA5A5u);      // +0 and +6 are not written
    EXPECT_EQ(rd16(c, REQ + 6), 0xA5A5u);
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(f(REQ + 8 + 4 * i), 1.5f + (float)i) << i;
    st<float>(c, pw + 32, 99.0f);
    run(R.FMAP_ChengSet, {REQ});
    EXPECT_EQ(f(pw + 32), 1.5f);
    EXPECT_EQ(PW::mapNo.get(c, pw), 17);
}

TEST_F(PlayerWorkTest, AnEntranceRequestKeepsThePlaceAndANegativeMapKeepsTheMap) {
    fill_request(5, -1, 10.0f);
    run(R.FMAP_ChengSet, {REQ});
    // A place of 3 makes the -1 below proof that the second request wrote it. The floats must stay
    // at 10 and 13, not become 50 and 53.
    PW::place.set(c, pw, 3);
    fill_request(-1, 0, 50.0f);  // map 0xFFFF, entrance 0
    run(R.FMAP_ChengSet, {REQ});
    EXPECT_EQ(PW::mapNo.get(c, pw), 5);
    EXPECT_EQ(PW::entranceNo.get(c, pw), 0);
    EXPECT_EQ(PW::place.get(c, pw), -1);
    EXPECT_EQ(f(pw + 32), 10.0f);
    EXPECT_EQ(f(pw + 48), 13.0f);
    EXPECT_EQ(calls_to(fn(npc().FMAP_mapVrekFree)).size(), 2u);
}

TEST_F(PlayerWorkTest, PlayerSetMovesThePlayerOnTheGivenOrTheCurrentMap) {
    PW::mapNo.set(c, pw, 40);
    st<float>(c, pw + 48, 7.0f);
    // The -1 case has to run first: it relies on map 40 still being there, and the second case
    // replaces it with 12.
    for (auto [map, expect] : {std::pair<s32, u16>{-1, 40}, {12, 12}}) {
        PW::entranceNo.set(c, pw, 3);
        // The position travels in the float argument registers f12 to f14, apart from the integer
        // map argument.
        c->f[12] = 1.0f, c->f[13] = 2.0f, c->f[14] = 3.0f;
        run(R.FMAP_PlayerSet, {(u32)map});
        EXPECT_EQ(PW::mapNo.get(c, pw), expect);
        EXPECT_EQ(PW::entranceNo.get(c, pw), -1);
        EXPECT_EQ(PW::place.get(c, pw), -1);
        EXPECT_EQ(f(pw + 36), 2.0f);
        EXPECT_EQ(f(pw + 44), 1.0f);
        EXPECT_EQ(f(pw + 48), 7.0f);  // the rotation stays
    }
    run(R.FMAP_PlayerMode, {0x12345});
    EXPECT_EQ(rd16(c, global(R.FMAP_playerMode_hi)), 0x2345u);
}

TEST_F(PlayerWorkTest, CameraSettingsWriteOnlyWhatTheirArgumentsGive) {
    CW::placed.set(c, cw, 1);
    run(R.FMAP_CameraMode, {0x107});
    EXPECT_EQ(CW::mode.get(c, cw), 7);
    EXPECT_EQ(CW::placed.get(c, cw), 0);

    CW::placed.set(c, cw, 1);
    CW::target.set(c, cw, 11);
    CW::step.set(c, cw, 22);
    CW::zoom.set(c, cw, 9.0f);
    angle2(-1, -1, -1, 250);
    EXPECT_EQ(CW::pivot.get(c, cw), 2.5f);
    // A zoom of 0 is ignored just like -1, but a negative pivot is a real value in hundredths: -10
    // becomes -0.1.
    angle2(-1, -1, 0, -10);
    EXPECT_EQ(CW::pivot.get(c, cw), (float)(-10.0 / 100.0));
    EXPECT_EQ(CW::placed.get(c, cw), 1);
    EXPECT_EQ(CW::target.get(c, cw), 11);
    EXPECT_EQ(CW::step.get(c, cw), 22);
    EXPECT_EQ(CW::zoom.get(c, cw), 9.0f);

    // The stored factor is 100 / zoom, so 200 gives 0.5 and 50 gives 2.0.
    for (auto [zoom, factor] : {std::pair<s32, float>{100, 1.0f}, {200, 0.5f}, {50, 2.0f}}) {
        angle2(3, 4, zoom, 10);
        EXPECT_EQ(CW::zoom.get(c, cw), factor) << zoom;
    }
    EXPECT_EQ(CW::target.get(c, cw), 3);
    EXPECT_EQ(CW::step.get(c, cw), 4);
    EXPECT_EQ(CW::placed.get(c, cw), 0);

    // This form takes no pivot argument. Afterwards the pivot must read 0.1, which is also what
    // the loop's pivot of 10 left.
    run(R.FMAP_CameraAngle, {0, 0, 0});
    EXPECT_EQ(CW::pivot.get(c, cw), (float)(10.0 / 100.0));
}

}  // namespace
