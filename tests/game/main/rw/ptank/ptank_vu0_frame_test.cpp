// The instancers' shared frame: the VU0 sine and cosine, the unrolled-loop
// entry, the scratchpad steps and the instancer selection.
#include "support/game/main/rw/ptank/ptank_vu0_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_generic.h"

namespace {
constexpr u32 PI_2 = 0x3FC90FDB, PI = 0x40490FDB, MINUS_PI = 0xC0490FDB;
u32 bits(float v) { return float_bits(v); }
}  // namespace

// The evaluation takes four angles in VF1 and leaves its results in VF7: cosines of the x and y
// lanes, sines of the z and w lanes. The remaining tests here cover the loop and scratchpad
// helpers that the instancers build on.
class PTankVu0FrameTest : public PTankVu0Fixture {
protected:
    // VF1 = (a, b, a2, b2) by bit patterns, then the constants and one evaluation.
    void eval(u32 a, u32 b, u32 a2, u32 b2) {
        const u32 in[4] = {a, b, a2, b2};
        // Lanes are copied as raw bits, because a pattern such as 0xFFFFFFFF is not an ordinary
        // float value and has to arrive unchanged.
        for (u32 l = 0; l < 4; l++) std::memcpy(&c->vf[1][l], &in[l], 4);
        // The constants are loaded again before each evaluation, so a result does not depend on
        // what an earlier one left in the registers.
        ptank_vu0_sincos_load(c);
        ptank_vu0_sincos(c);
    }
};

TEST_F(PTankVu0FrameTest, ConstantLoadWritesOnlyItsLanesAndLeavesIOne) {
    // The marker shows which lanes the load leaves alone: w of VF10 to VF12, and y, z and w of
    // VF13. A load that wrote whole registers would fail on those lanes.
    for (u32 r = 10; r <= 13; r++) vf_fill(r, 0x12345678);
    ptank_vu0_sincos_load(c);
    const u32 want[4][4] = {{0x3FC90FDB, 0x40490FDB, 0x40090FDB, 0x12345678},
                            {0xC0490FDB, 0xC08487ED, 0xB94FB21F, 0x12345678},
                            {0xBE2AAAA4, 0x3C08873E, 0x362E9C14, 0x12345678},
                            {0x3F800000, 0x12345678, 0x12345678, 0x12345678}};
    for (u32 r = 0; r < 4; r++)
        for (u32 l = 0; l < 4; l++) EXPECT_EQ(vf_bits(10 + r, l), want[r][l]) << r << " " << l;
    EXPECT_EQ(vu0_cfc2(c, 21), 0x3F800000u);
}

TEST_F(PTankVu0FrameTest, SineAndCosineAtTheQuarterTurns) {
    // (angle, cos lanes x/y, sin lane z, sin lane w) as bit patterns where exact.
    eval(0, 0, 0, 0);
    // The cosine of zero comes out one step below 1.0, not exactly 1.0. Comparing bits fixes that
    // result, which a tolerance would hide.
    EXPECT_EQ(vf_bits(7, 0), 0x3F7FFFFFu);
    EXPECT_EQ(vf_bits(7, 1), 0x3F7FFFFFu);
    EXPECT_EQ(c->vf[7][2], 0.0f);
    EXPECT_EQ(c->vf[7][3], 0.0f);

    eval(PI_2, PI_2, PI_2, PI_2);
    EXPECT_EQ(c->vf[7][0], 0.0f);
    EXPECT_EQ(c->vf[7][1], 0.0f);
    EXPECT_NEAR(c->vf[7][2], 1.0f, 1e-7);
    EXPECT_NEAR(c->vf[7][3], 1.0f, 1e-7);

    eval(PI, PI, PI, PI);
    EXPECT_NEAR(c->vf[7][0], -1.0f, 1e-7);
    EXPECT_EQ(c->vf[7][2], 0.0f);
    EXPECT_EQ(c->vf[7][3], 0.0f);

    // -pi: the w lane folds against -3.1415925, the z lane against -pi.
    eval(MINUS_PI, MINUS_PI, MINUS_PI, MINUS_PI);
    EXPECT_EQ(c->vf[7][2], 0.0f);
    // The float for pi and 3.1415925 are neighbours about 2.4e-7 apart. Folding -pi against the
    // smaller one leaves that difference as the angle, and the sine of so small an angle is the
    // angle itself. The z lane folds to exactly zero.
    EXPECT_NE(c->vf[7][3], 0.0f);
    EXPECT_NEAR(c->vf[7][3], 2.4e-7, 0.2e-7);

    // No wrapping: 2 pi gives a cosine of about 0.604.
    eval(bits(6.2831855f), bits(6.2831855f), bits(6.2831855f), bits(6.2831855f));
    // The true cosine is 1, so this value shows that angles outside -pi to pi are not reduced.
    // Code that supplies angles has to keep them in that range.
    EXPECT_NEAR(c->vf[7][0], 0.604f, 0.005f);
}

TEST_F(PTankVu0FrameTest, StaleInputLanesDoNotReachTheOtherAngle) {
    eval(bits(0.7f), bits(-2.9f), bits(0.7f), bits(1.1f));
    // Both results are copied out before the next evaluation overwrites VF7. That evaluation
    // changes only the y and w inputs, one of them to a pattern that is not a number, and the x
    // and z results must keep exactly the same bits.
    const float cosx = c->vf[7][0], sinz = c->vf[7][2];
    eval(bits(0.7f), bits(123.0f), bits(0.7f), 0xFFFFFFFF);
    EXPECT_EQ(bits(c->vf[7][0]), bits(cosx));
    EXPECT_EQ(bits(c->vf[7][2]), bits(sinz));
}

TEST_F(PTankVu0FrameTest, SweepOfMinusPiToPiIsWithinOneAndAHalfTenMillionths) {
    // Lanes x, y and z over the whole range; the w lane folds angles below
    // -pi/2 against -3.1415925 and is off by up to 2.4e-7 there.
    double worst = 0, worst_w_low = 0;
    for (int i = 0; i <= 4000; i++) {
        // The 4001 samples are about 0.00157 apart and include both ends. The second angle runs
        // the opposite way, so the two cosine lanes and the two sine lanes each see different
        // inputs in one evaluation.
        float t = -3.14159265f + 6.2831853f * (float)i / 4000.0f;
        // Float rounding at the ends could push the negated angle just past pi, where the
        // approximation no longer holds, so it is clamped.
        float t2 = std::max(-3.14159265f, std::min(3.14159265f, -t));
        eval(bits(t), bits(t2), bits(t), bits(t2));
        const double want[4] = {std::cos((double)t), std::cos((double)t2), std::sin((double)t), std::sin((double)t2)};
        for (u32 l = 0; l < 4; l++) {
            double e = std::fabs(c->vf[7][l] - want[l]);
            // Only the w lane below -pi/2 gets the looser limit. An angle of -3 in the z lane
            // still counts towards the stricter one, so the exception cannot hide a loss of
            // accuracy elsewhere.
            if (l == 3 && t2 < -1.5707964f) worst_w_low = std::max(worst_w_low, e);
            else worst = std::max(worst, e);
        }
    }
    EXPECT_LT(worst, 1.5e-7);
    EXPECT_LT(worst_w_low, 2.5e-7);
}

TEST_F(PTankVu0FrameTest, UnrolledLoopsEnterAtTheRemainder) {
    // The first pass takes the remainder, or a full group when the count divides evenly. With
    // groups of four, 5 starts with 1 and leaves 4, while 8 starts with 4. Only a count of zero or
    // less gives 0.
    const s32 first4[] = {0, 1, 2, 3, 4, 1, 2, 3, 4};  // n = 0 .. 8
    for (s32 n = 0; n <= 8; n++) EXPECT_EQ(ptank_unroll_first(n, 4), first4[n]) << n;
    EXPECT_EQ(ptank_unroll_first(-3, 4), 0);
    EXPECT_EQ(ptank_unroll_first(204, 12), 12);
    EXPECT_EQ(ptank_unroll_first(13, 12), 1);
    // The body must run exactly n times whatever the remainder: 127 is 3 followed by 31 groups of
    // four. Negative counts run it no times.
    for (s32 n : {-1, 0, 1, 5, 8, 127}) {
        s32 count = 0;
        ptank_unroll4(c, n, [&] { count++; });
        EXPECT_EQ(count, std::max(n, 0));
    }
}

TEST_F(PTankVu0FrameTest, ScratchpadStepsMoveQuadwordsBothWays) {
    for (u32 i = 0; i < 8; i++) st<u32>(c, POS + 4 * i, 0xA0 + i);
    // Waiting with no transfer started must return, and each wait is still logged. These two calls
    // give the leading f and t in the expected steps.
    ptank_sky_wait_from(c);
    ptank_sky_wait_to(c);
    ptank_sky_start_to(c, 0x100, POS, 2);
    // The scratchpad words are read only after this wait, since a started transfer need not have
    // finished.
    ptank_sky_wait_to(c);
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(w(PTANK_SPR + 0x100 + 4 * i), 0xA0 + i);
    ptank_sky_start_from(c, 0x100, OUT, 2);
    ptank_sky_wait_from(c);
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(w(OUT + 4 * i), 0xA0 + i);
    EXPECT_EQ(rd32(c, 0x1000D000) & 0x100, 0u);
    // This list is also the key to the step logs in the other tests: f is a wait for transfers
    // from the scratchpad, t a wait for transfers to it, and the longer entries are the transfers
    // themselves.
    EXPECT_EQ(steps, (std::vector<std::string>{"f", "t", to(0x100, POS, 2), "t", from(0x100, OUT, 2), "f"}));
}

// ---- Selection --------------------------------------------------------------------

class PTankSelectTest : public PTankVu0Fixture {
protected:
    u32 tank = 0, atomic = 0;
    void SetUp() override {
        PTankVu0Fixture::SetUp();
        atomic = bare_tank(&tank);
    }
    // The six words are, in order, the setup, position, texture-coordinate, colour, normal and
    // ending instancers, as guest addresses.
    std::vector<u32> slots() {
        std::vector<u32> s;
        for (u32 off = 36; off <= 56; off += 4) s.push_back(w(tank + off));
        return s;
    }
    void select(u32 flags, u32 normal_before = 0xDEAD, u32 fn = addr_of::_rpPTankSkyInstanceSelectCB) {
        // Each slot first gets a value that no expected result uses, so a slot the selection skips
        // does not pass as written. The normal slot gets its own starting value afterwards,
        // because this loop covers offset 52 as well.
        for (u32 off = 36; off <= 56; off += 4) st<u32>(c, tank + off, 0xBAD0 + off);
        st<u32>(c, tank + 52, normal_before);
        RpPTankData::dataFlags.set(c, tank, flags);
        call(c, 0, fn, atomic);
    }
};

TEST_F(PTankSelectTest, FlagTablesPickTheInstancers) {
    struct Case { u32 flags, pos, uv, colour; };
    // Flag 0x8 picks the matrix form over 0x8000, 0x20 and 0x4. Without 0x8, 0x8000 turns 0x20 and
    // 0x4 off. Flag 0x1000000 swaps in the centred version. With 0x100 the choice between two and
    // four pairs follows 0x80, but for constant pairs it follows 0x80000. Flag 0x40000 selects
    // per-vertex colours, constant unless 0x40 is also set.
    const Case cases[] = {
        {0x8 | 0x8000 | 0x20 | 0x4, addr_of::rpPTankSkyInsPosNCPM, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x8 | 0x8000 | 0x20 | 0x4 | 0x1000000, addr_of::rpPTankSkyInsPosCCPM, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x8000 | 0x20 | 0x4, addr_of::rpPTankSkyInsPosNCCSNR, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x1, addr_of::rpPTankSkyInsPosNCCSNR, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x1 | 0x1000000, addr_of::rpPTankSkyInsPosCCCSNR, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x4, addr_of::rpPTankSkyInsPosNCPSNR, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x4 | 0x1000000, addr_of::rpPTankSkyInsPosCCPSNR, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x20, addr_of::rpPTankSkyInsPosNCCSPR, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x20 | 0x1000000, addr_of::rpPTankSkyInsPosCCCSPR, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x20 | 0x4, addr_of::rpPTankSkyInsPosNCPSPR, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x20 | 0x4 | 0x1000000, addr_of::rpPTankSkyInsPosCCPSPR, 0, addr_of::rpPTankSkyInsColorPPC},
        {0x80 | 0x100 | 0x80000, addr_of::rpPTankSkyInsPosNCCSNR, addr_of::rpPTankSkyInsUV2, addr_of::rpPTankSkyInsColorPPC},
        {0x100 | 0x80000, addr_of::rpPTankSkyInsPosNCCSNR, addr_of::rpPTankSkyInsUV4, addr_of::rpPTankSkyInsColorPPC},
        {0x80000 | 0x100000, addr_of::rpPTankSkyInsPosNCCSNR, addr_of::rpPTankSkyInsUV2C, addr_of::rpPTankSkyInsColorPPC},
        {0x100000, addr_of::rpPTankSkyInsPosNCCSNR, addr_of::rpPTankSkyInsUV4C, addr_of::rpPTankSkyInsColorPPC},
        {0x2 | 0x40, addr_of::rpPTankSkyInsPosNCCSNR, 0, addr_of::rpPTankSkyInsColorPP},
        {0x40 | 0x40000, addr_of::rpPTankSkyInsPosNCCSNR, 0, addr_of::rpPTankSkyInsColorPV},
        {0x40000, addr_of::rpPTankSkyInsPosNCCSNR, 0, addr_of::rpPTankSkyInsColorPVC},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.flags);
        select(k.flags);
        // A tank without texture coordinates gets 0 in that slot, not its old value. The normal
        // slot still holds 0xDEAD because none of these cases sets 0x10.
        EXPECT_EQ(slots(), (std::vector<u32>{addr_of::rpPTankGENInsSetup, k.pos, k.uv, k.colour, 0xDEAD,
                                             addr_of::rpPTankGENInsEnding}));
    }
}

TEST_F(PTankSelectTest, NormalSlotIsWrittenOnlyForNormals) {
    select(0x1 | 0x10, 0x1234);
    EXPECT_EQ(w(tank + 52), addr_of::rpPTankSkyInsNormals);
    select(0x1, 0x1234);
    // Without flag 0x10 this selection leaves the normal slot as it was, so an old address there
    // survives. The plain pipe's selection, checked next, stores 0 instead.
    EXPECT_EQ(w(tank + 52), 0x1234u);
    // The plain pipe's selection, the same routine over its own instancers:
    // 0 without normals.
    select(0x1, 0x1234, addr_of::_rpPTankGENInstanceSelectCB);
    EXPECT_EQ(slots(), (std::vector<u32>{addr_of::rpPTankGENInsSetup, addr_of::rpPTankGENInsPosNCCSNR, 0,
                                         addr_of::rpPTankGENInsColorPPC, 0, addr_of::rpPTankGENInsEnding}));
    select(0x1 | 0x10, 0x1234, addr_of::_rpPTankGENInstanceSelectCB);
    EXPECT_EQ(w(tank + 52), addr_of::rpPTankGENInsNormals);
}

// ---- A whole pass: the slots called by address ---------------------------------

TEST_F(PTankSelectTest, SelectedInstancersRunThroughTheirSlots) {
    // The selection's addresses are the registered instancers: a packed
    // constant-size tank with a constant colour gets its quads and colours.
    select(0x1);
    lock(RpPTankInstanceData::positions, POS, 16);
    vec(POS, 10, 20, 30);
    RpPTankInstanceData::sizeX.set(c, ID, 2.0f);
    RpPTankInstanceData::sizeY.set(c, ID, 4.0f);
    RpPTankInstanceData::constColor.set(c, ID, 0x80FF0000u);
    out(OUT, 16);
    // The position instancer is reached through the address stored at +40, as a pass would do it.
    // Width 2 and height 4 put the first corner 1 left of and 2 below the centre (10, 20, 30),
    // which gives (9, 18, 30).
    call(c, 0, w(tank + 40), OUTREC, RIGHT, UP, 1, ID);
    EXPECT_EQ(vtx(OUT, 0, 0), v3(9, 18, 30));
    // The output record holds the address and then the stride. Both are replaced so that the
    // colours go to their own buffer, packed at 4 bytes, and do not land among the vertices.
    st<u32>(c, OUTREC, OUT2);
    st<s32>(c, OUTREC + 4, 4);
    call(c, 0, w(tank + 48), OUTREC, 1, ID);
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(w(OUT2 + 4 * k), 0x80FF0000u);
}
