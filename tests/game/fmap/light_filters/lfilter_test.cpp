// Light filters: creation from a map's block, parameters, visibility,
// removal, battle tints, and the drawing of glows, beams and tints from the
// light's projected position.
#include "support/game/fmap/screen_effects/seff_fixture.h"

#include <cmath>
using F = SWEFLightFilter;
using W = ESEFLFilterWork;

// Puts light records into emulated memory, calls the module's own filter routines on them, and
// reads the results back from the filter's work, its row of prim addresses and the prims
// themselves. Making a filter only takes a slot; the tests call run_frame before they look at
// prims, because the first frame sets them up. Every address helper counts from a slot number, so
// tests need to know which slot make returned.
class LFilterTest : public SeffFixture {
protected:
    static constexpr u32 BLOCK = 0x1C00000, REC = 0x1C01000, OUT = 0x1C02000;
    // A record at `at`: light (x, y, z), size, length, angle, colours, kind, blend, link.
    void put_rec(u32 at, float x, float y, float z, float size, u8 kind, s16 link = 0, u8 blend = 0,
                 float length = 0, float angle = 0, u32 a = 0xFF204080u, u32 b = 0x00000000u) {
        // A record is 36 bytes: six floats at 0 to 20, two colours at 24 and 28, then kind, blend
        // and link packed into the last word. Arrays of records therefore step by 36.
        const float f[6] = {x, y, z, size, length, angle};
        for (u32 i = 0; i < 6; i++) wr32(c, at + 4 * i, float_bits(f[i]));
        wr32(c, at + 24, a);
        wr32(c, at + 28, b);
        wr8(c, at + 32, kind);
        wr8(c, at + 33, blend);
        wr16(c, at + 34, (u16)link);
    }
    // Returns the slot taken, counted from 0, or -1 when there is no record or no free slot.
    s32 make(u32 rec) { return call<s32>(c, 0, fn(OFFS.lf_make.off), rec); }
    s32 chunk(u32 block) { return call<s32>(c, 0, fn(OFFS.lf_make_chunk.off), block); }
    s32 q(u32 off, s32 a = 0) { return call<s32>(c, 0, fn(off), a); }
    s32 set_disp(s32 slot, s32 show) { return call<s32>(c, 0, fn(OFFS.lf_set_disp.off), slot, show); }
    // Each slot has a row of 32 prim addresses, 4 bytes each, hence 128.
    u32 row(u32 slot) { return BASE + OFFS.lf_prim_table.off + 128 * slot; }
    // Slots own consecutive runs of 32 prims from number 1509, so slot 1 starts at 1541. A tint
    // uses just the first of its run.
    u32 fprim(u32 slot, u32 k) { return prim(1509 + 32 * slot + k); }
    // Bit 0 of the prim's flags is visibility alone; whether the prim is linked is a separate byte
    // at 20.
    bool shown(u32 p) { return (rd16(c, p + 8) & 1) != 0; }
    float x(u32 p, u32 v) { return ld<float>(c, p + 104 + 4 * v); }
    float y(u32 p, u32 v) { return ld<float>(c, p + 120 + 4 * v); }
    u32 colour(u32 p, u32 v) { return rd32(c, p + 24 + 4 * v); }
};

TEST_F(LFilterTest, ABlockMakesUpToSevenFiltersOnce) {
    put_rec(BLOCK + 4, 0, 0, 0, 0.0f, 0, 1);
    put_rec(BLOCK + 40, 0, 0, 0, 1.0f, 0, 0);
    EXPECT_EQ(chunk(BLOCK), 0);  // a first record of size 0 holds no filters
    EXPECT_EQ(q(OFFS.lf_query.off), 0);
    EXPECT_EQ(chunk(0), 0);
    // Records 0 to 7 carry link 1, meaning another follows, and record 8 ends the chain with 0.
    // Nine records for seven slots leave two without a filter. Kind 2 at records 2 and 8 puts one
    // tint inside the table and one past it.
    for (u32 i = 0; i < 9; i++) put_rec(BLOCK + 4 + 36 * i, 0, 0, 0, 1.0f, i == 2 || i == 8 ? 2 : 0, i < 8 ? 1 : 0);
    put_rec(BLOCK + 4 + 36 * 9, 0, 0, 0, 1.0f, 0, 0);  // after the last: never read
    EXPECT_EQ(chunk(BLOCK), 1);
    for (u32 s = 0; s < 7; s++) {
        u32 w = filter_work(s);
        ASSERT_NE(w, 0u) << s;
        EXPECT_EQ(rd32(c, w + 36), row(s));
        EXPECT_EQ(ld<s16>(c, w + 40), (s16)s);
        EXPECT_EQ(rd16(c, w + 44), s == 2 ? 2u : 0u);
        EXPECT_EQ(ld<s16>(c, w + 46), 0);
        EXPECT_EQ(rd16(c, w + 42), 0u);
        EXPECT_EQ(rd32(c, w + 12), float_bits(1.0f));
    }
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 7u);
    auto tint = calls_to(addr_of::SWEF_SetLFilterForBattle);  // the dropped ninth too
    ASSERT_EQ(tint.size(), 2u);
    EXPECT_EQ(tint[1].a[0], BLOCK + 4 + 36 * 8);
    EXPECT_EQ(make(REC), -1);
    EXPECT_EQ(make(0), -1);
    EXPECT_EQ(chunk(BLOCK), 0);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 7u);
    // The other image has filters of its own.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.lf_query.off, BASE2)), 0);
}

TEST_F(LFilterTest, SlotsOutsideTheTableAndFreeSlotsAreRefused) {
    put_rec(REC, 0, 0, 0, 1.0f, 2);
    ASSERT_EQ(make(REC), 0);
    // A word past the table's end that a slot 7 would read as a task.
    wr32(c, BASE + OFFS.lf_table.off + 28, rd32(c, BASE + OFFS.lf_table.off));
    // Slot 7 is just past the seven-word table, -1 is before it and 1 is inside it but free. The
    // copied task word makes sure 7 is refused by a range check and not because it happened to
    // read zero.
    for (s32 s : {7, -1, 1}) {
        EXPECT_EQ(q(OFFS.lf_get_data.off, s), 0) << s;
        EXPECT_EQ(set_disp(s, 0), 0) << s;
        EXPECT_EQ(call<s32>(c, 0, fn(OFFS.lf_set_data.off), REC, s), 0) << s;
    }
    EXPECT_EQ(rd16(c, filter_work(0) + 42), 0u);
    EXPECT_EQ((u32)q(OFFS.lf_get_data.off, 0), filter_work(0));
}

TEST_F(LFilterTest, ShowAndHideAllTheTintDrawnOnTheMapLayer) {
    put_rec(REC, 0, 0, 0, 1.0f, 2, 0, 1);
    // A tint has no position, so the words that hold x, y, z and size for other kinds hold its
    // four corner colours. This must come after put_rec, which writes floats there.
    put_words(REC, {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u});
    ASSERT_EQ(make(REC), 0);
    ASSERT_EQ(make(REC), 1);
    run_frame();
    u32 p = fprim(1, 0);
    EXPECT_EQ(rd32(c, row(1)), p);
    EXPECT_EQ(rd8(c, p + 12), 3u);
    EXPECT_EQ(rd8(c, p + 13), 3u);
    EXPECT_EQ(rd8(c, p + 14), 1u);
    EXPECT_EQ(rd8(c, p + 15), 3u);
    EXPECT_EQ(ld<s16>(c, p + 152), -1);
    EXPECT_EQ(x(p, 2), 512.0f);
    EXPECT_EQ(y(p, 3), 448.0f);
    EXPECT_EQ(ld<float>(c, p + 136), 65535.0f);
    EXPECT_EQ(rd16(c, p + 96 + 4), 448u);
    EXPECT_EQ(colour(p, 3), 0x44444444u);
    EXPECT_EQ(rd16(c, p + 8), 0x488Du);
    EXPECT_EQ(q(OFFS.lf_set_disp_chunk.off, 0), 1);
    run_frame();
    EXPECT_FALSE(shown(p));
    EXPECT_FALSE(shown(fprim(0, 0)));
    // Sets the visible bit by hand while the filter is hidden, to show that hiding is applied each
    // frame and not once when the call is made.
    wr16(c, p + 8, 0x488D);  // the bit is cleared again every frame
    run_frame();
    EXPECT_FALSE(shown(p));
    EXPECT_EQ(rd8(c, p + 20), 1u);  // hiding keeps the prim linked
    q(OFFS.lf_set_disp_chunk.off, 1);
    run_frame();
    EXPECT_TRUE(shown(p));
}

TEST_F(LFilterTest, RemoveUnlinksOnePrimOfATintAndAllOfAGlow) {
    put_rec(REC, 0, 0, 1, 1.0f, 0);
    put_rec(REC + 64, 0, 0, 0, 1.0f, 2);
    ASSERT_EQ(make(REC), 0);
    ASSERT_EQ(make(REC + 64), 1);
    run_frame();
    EXPECT_EQ(q(OFFS.lf_remove.off), 0);
    // 32 prims for the glow in slot 0 and one for the tint in slot 1.
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 33u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 2u);
    EXPECT_EQ(q(OFFS.lf_query.off), 0);
    EXPECT_EQ(rd32(c, row(0) + 124), fprim(0, 31));  // the row keeps its addresses
    wr32(c, OUT, 0);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.unlink_prim.off), OUT), 0);
    wr32(c, OUT, fprim(0, 3));
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.unlink_prim.off), OUT), 0);  // already unlinked
}

TEST_F(LFilterTest, BattleTintsComeFromTheirTables) {
    // The battle table takes 0 to 53 and the event table 0 to 3, so 54, -1 and 4 are the nearest
    // values outside them.
    EXPECT_EQ(q(OFFS.lf_make_for_battle.off, 54), 0);
    EXPECT_EQ(q(OFFS.lf_make_for_battle.off, -1), 0);
    EXPECT_EQ(q(OFFS.lf_make_for_event_btl.off, 4), 0);
    EXPECT_TRUE(calls_to(addr_of::SWEF_SetLFilterForBattle).empty());
    std::vector<u32> rec;
    // Copies the nine words of the record during the call, and takes the place of the real
    // routine.
    fake(addr_of::SWEF_SetLFilterForBattle, [&](EeCtx* c) {
        for (u32 i = 0; i < 36; i += 4) rec.push_back(rd32(c, arg(c, 0) + i));
    });
    EXPECT_EQ(q(OFFS.lf_make_for_battle.off, 53), 1);
    ASSERT_EQ(rec.size(), 9u);
    EXPECT_EQ(rec[0], 53u);
    EXPECT_EQ(rec[3], 56u);
    EXPECT_EQ(rec[4], 1u);
    EXPECT_EQ(rec[8], 0x0102u);  // kind 2, blend 1, link 0
    EXPECT_EQ(rec[6], 0u);
    // The fake appends, so without this rec[0] would still be the 53 of the first call.
    rec.clear();
    EXPECT_EQ(q(OFFS.lf_make_for_event_btl.off, 3), 1);
    EXPECT_EQ(rec[0], 0x103u);
    EXPECT_EQ(rec[8], 0x0002u);
    EXPECT_EQ(q(OFFS.lf_query.off), 0);
}

TEST_F(LFilterTest, NewParametersRecolourThePrimsForTheRecordsKind) {
    put_rec(REC, 0, 0, 1, 0.0f, 0);
    ASSERT_EQ(make(REC), 0);
    run_frame();
    ASSERT_EQ(ld<s16>(c, filter_work(0) + 46), 1);
    put_rec(REC + 64, 0, 0, 1, 0.0f, 1, 0, 1, 0, 0, 0x00000000u, 0xFF0864C8u);
    // No frame runs between this call and the colour checks, so the call itself must recolour the
    // prims.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.lf_set_data.off), REC + 64, 0), 1);
    u32 w = filter_work(0);
    EXPECT_EQ(rd16(c, w + 44), 1u);
    // At band 4 both weights are one half: 0xFF gives 127.5, cut to 0x7F, and 0xC8 gives 0x64.
    EXPECT_EQ(ld<s16>(c, w + 46), 1);  // the state is not reset
    // Band b of the beam: A x (1 - b/8) + B x b/8, truncated.
    EXPECT_EQ(lfilter_band_colour(0, 0xFF0864C8u, 4), 0x7F043264u);
    EXPECT_EQ(lfilter_band_colour(0, 0xFF0864C8u, 8), 0xFF0864C8u);
    for (u32 b = 0; b < 8; b++)
        for (u32 j = 0; j < 4; j++) {
            // A beam is 8 bands of 4 columns, so the prim number is 4 x band + column. Vertex 0
            // lies on the band's near edge and vertex 2 on its far edge, which has the next band's
            // first colour, so bands meet without a step.
            u32 p = fprim(0, 4 * b + j);
            EXPECT_EQ(colour(p, 0), lfilter_band_colour(0, 0xFF0864C8u, b));
            EXPECT_EQ(colour(p, 2), lfilter_band_colour(0, 0xFF0864C8u, b + 1));
            EXPECT_EQ(rd8(c, p + 13), 3u);
        }
}

TEST_F(LFilterTest, ProjectionGoesThroughTheMapCameraView) {
    put_words(REC, {float_bits(100.0f), float_bits(50.0f), float_bits(200.0f)});
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.project_point.off), REC, OUT), 0);  // no camera
    EXPECT_EQ(rd32(c, OUT), 0u);
    set_camera(3, true);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.project_point.off), REC, OUT), 1);
    // 100 / 200 x 512 is 256, and 50 / 200 x 448 is 112.
    EXPECT_EQ(ld<s32>(c, OUT), 256);
    EXPECT_EQ(ld<s32>(c, OUT + 4), 112);
    wr32(c, REC + 8, float_bits(-200.0f));
    // A point behind the camera returns 0 but its coordinates are still written: 100 / -200 x 512
    // is -256. Callers must go by the result, not by the output.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.project_point.off), REC, OUT), 0);
    EXPECT_EQ(ld<s32>(c, OUT), -256);
    wr32(c, REC + 8, 0);
    // A depth of exactly 0 still counts as visible, and the quotient saturates at the largest s32.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.project_point.off), REC, OUT), 1);
    EXPECT_EQ(ld<s32>(c, OUT), 2147483647);
}

TEST_F(LFilterTest, AGlowBehindTheCameraIsHiddenButStaysLinked) {
    set_camera(3, true);
    put_rec(REC, 1.0f, 0.0f, 1.0f, 0.25f, 0);
    ASSERT_EQ(make(REC), 0);
    run_frame();
    for (u32 k = 0; k < 32; k++) EXPECT_TRUE(shown(fprim(0, k))) << k;
    // Unclipped: the inner vertices sit on the centre with colour A.
    u32 p = fprim(0, 5);
    EXPECT_EQ(x(p, 0), 512.0f);
    EXPECT_EQ(x(p, 1), 512.0f);
    EXPECT_EQ(colour(p, 1), 0xFF204080u);
    EXPECT_EQ(x(fprim(0, 0), 3), 512.0f);
    EXPECT_EQ(y(fprim(0, 0), 3), 112.0f);  // rim point 0 below the centre (512, 0), R 112
    // Segment k runs from rim point k at vertex 3 to point k + 1 at vertex 2, so segment 31 closes
    // the ring on segment 0.
    EXPECT_EQ(x(fprim(0, 31), 2), x(fprim(0, 0), 3));
    EXPECT_EQ(x(fprim(0, 4), 2), x(fprim(0, 5), 3));
    wr32(c, filter_work(0) + 8, float_bits(-1.0f));
    run_frame();
    for (u32 k = 0; k < 32; k++) {
        EXPECT_FALSE(shown(fprim(0, k))) << k;
        EXPECT_EQ(rd8(c, fprim(0, k) + 20), 1u);
    }
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
}

TEST_F(LFilterTest, AGlowFarOffScreenIsClippedAtItsLine) {
    set_camera(3, true);
    // The centre is 512 x lx / lz and 448 x ly / lz, and the radius 448 x size / lz. The first
    // case gives (2000, 112) with radius 1456, the second (-600, 500) with radius 640, so both
    // rims reach back across their clip lines.
    struct Case {
        float lx, ly, lz, size;
        s32 cx, cy;
        float line;
        u32 seg;
    } cases[] = {
        {3.90625f, 0.25f, 1.0f, 3.25f, 2000, 112, 1024.0f, 23},  // right: x = 1024
        {-8.203125f, 7.8125f, 7.0f, 10.0f, -600, 500, -512.0f, 7},  // |cx| >= |cy|: x = -512
    };
    for (const Case& k : cases) {
        // Frees slot 0 again, since the checks read that slot's prims in both cases.
        q(OFFS.lf_remove.off);
        put_rec(REC, k.lx, k.ly, k.lz, k.size, 0, 0, 0, 0, 0, 0xFF0000FFu, 0x00FF0000u);
        ASSERT_EQ(make(REC), 0);
        run_frame();
        // The chosen segment ends at the rim point nearest the screen: point 24, to the left, for
        // a centre on the right, and point 8 for one on the left.
        u32 p = fprim(0, k.seg);
        EXPECT_EQ(x(p, 0), k.line) << k.cx;
        EXPECT_EQ(x(p, 1), k.line) << k.cx;
        // The inner vertex on the clip line carries the gradient at its distance.
        float dout = std::hypot(x(p, 2) - k.cx, y(p, 2) - k.cy), din = std::hypot(x(p, 1) - k.cx, y(p, 1) - k.cy);
        // In the first case the line is 976 from the centre and the rim 1456, so t is about 0.67:
        // the low byte, full in colour A, falls to about 84 and the third, full in colour B, rises
        // to about 171.
        float t = din / dout;
        EXPECT_NEAR(rd8(c, p + 24 + 4), 255.0f * (1 - t), 1.0f) << k.cx;
        EXPECT_NEAR(rd8(c, p + 24 + 6), 255.0f * t, 1.0f) << k.cx;
        // Where the rim lies beyond the line, the line moves out to it.
        u32 r = fprim(0, k.cx > 0 ? 8 : 24);
        EXPECT_EQ(x(r, 0), x(r, 3)) << k.cx;  // vertex 3 last
    }
}

TEST_F(LFilterTest, ABeamLaysOutItsGridAndLimitsItsColumns) {
    put_rec(REC, 0.0f, 0.0f, 1.0f, 0.0f, 1, 0, 0, 1.0f, 0.0f);
    ASSERT_EQ(make(REC), 0);
    set_camera(3, true);
    run_frame();
    run_frame();
    EXPECT_EQ(x(fprim(0, 31), 2), 16.0f);  // width 0: never laid out after the set-up
    EXPECT_EQ(rd8(c, fprim(0, 31) + 20), 1u);
    wr32(c, filter_work(0) + 12, float_bits(10.0f));  // 5120 pixels wide
    run_frame();
    // Half of 5120 would reach 2560 either side of the centre at 0. The limit holds it to 2048,
    // which leaves four columns of 1024.
    EXPECT_EQ(x(fprim(0, 0), 0), -2048.0f);
    EXPECT_EQ(x(fprim(0, 3), 1), 2048.0f);
    EXPECT_EQ(x(fprim(0, 1), 0), -1024.0f);
    EXPECT_EQ(y(fprim(0, 31), 2), 448.0f);  // 8 bands of 56
    EXPECT_EQ(y(fprim(0, 4), 0), 56.0f);
    EXPECT_EQ(x(fprim(0, 5), 3), x(fprim(0, 4), 2));
    EXPECT_TRUE(shown(fprim(0, 17)));
    // Turned a quarter: the beam hangs to the right.
    wr32(c, filter_work(0) + 20, float_bits(1.5707964f));
    run_frame();
    // Prim 28 is the first column of the last band. Its far edge, 448 down before the turn, is now
    // 448 across.
    EXPECT_NEAR(x(fprim(0, 28), 3), 448.0f, 0.01f);
    set_disp(0, 0);
    run_frame();
    EXPECT_FALSE(shown(fprim(0, 17)));
}
