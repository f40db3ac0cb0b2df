// The target cursors' animation and labels: the 32-frame pulse and swing
// cycle, and the enemy labels' text state, colours, texts and positions.
#include "support/game/sento/playback/playback_fixture.h"

namespace {

// Builds cursor records and their primitives by hand, runs SES_CursorMain on them, and reads the
// outcome back from the records, the primitives and the logged FSF calls.
class CursorAnimTest : public PlaybackFixture {
protected:
    // These constants index fsf below, so both lists must keep the same order.
    static constexpr u32 SET_AREA = 0, SET_FONT = 1, SET_PRIORITY = 2, SET_COLOUR = 3, PRINT = 4;
    const u32 fsf[5] = {addr_of::FSF_SetDispArea, addr_of::FSF_SetFont, addr_of::FSF_SetPriority,
                        addr_of::FSF_SetFontColor, addr_of::FSF_PrintPos};

    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 a : fsf) fake(a);
        // Unit 0xFF marks a record as free, so a run touches only the records that a test fills
        // through cursor().
        for (u32 n = 0; n < SesCursorRec::COUNT; n++) SesCursorRec::unit.set(c, rec(n), 0xFF);
        // The three bases lie 50 apart, so a logged component tells both its table and its index:
        // charge 3 must give 103, 153 and 203.
        for (u32 k = 0; k < 11; k++) {
            wr8(c, at(S.SesCursorLabelRed) + k, (u8)(100 + k));
            wr8(c, at(S.SesCursorLabelGreen) + k, (u8)(150 + k));
            wr8(c, at(S.SesCursorLabelBlue) + k, (u8)(200 + k));
        }
    }
    u32 rec(u32 n) { return at(S.SesCursorRec) + SesCursorRec::SIZE * n; }
    // Each cursor owns seven consecutive primitives, so cursor 2 starts at 1523. From that start,
    // +0 is the mark, +1 and +2 are the side markers and +3 is the label.
    u32 first(u32 n) { return 1509 + 7 * n; }
    // A cursor as SES_CursorDisp leaves it: the mark from (10, 20, 30, 128)
    // toward (170, 100, 30, 255), the side markers at x 100 and 200.
    void cursor(u32 n, u8 unit, s8 action = -1, s8 charge = -1) {
        u32 r = rec(n);
        SesCursorRec::unit.set(c, r, unit);
        SesCursorRec::intention.set(c, r, (u8)action);
        SesCursorRec::charge.set(c, r, (u8)charge);
        SesCursorRec::pulse.set(c, r, 0);
        SesCursorRec::prim.set(c, r, (u16)first(n));
        const float from[4] = {10, 20, 30, 128}, to[4] = {170, 100, 30, 255};
        for (u32 k = 0; k < 4; k++) {
            // A sixteenth of the distance per frame gives steps of 10, 5, 0 and 7.9375. A float
            // holds these exactly, which lets the tests compare colours with EXPECT_EQ.
            SesCursorRec::colour.set(c, r, k, from[k]);
            SesCursorRec::colourStep.set(c, r, k, (to[k] - from[k]) / 16.0f);
        }
        // Components come in threes, one group a part, so 3 and 6 are the x of the two side
        // markers, and 9 and 10 below are the label's x and y.
        for (const Field<float>* v : {&SesCursorRec::startVel, &SesCursorRec::vel}) {
            v->set(c, r, 3, -1.568f);
            v->set(c, r, 6, 1.568f);
        }
        // Sixteen steps of 0.098 cancel the start velocity of 1.568, so the markers stop moving
        // outward half way through the cycle.
        SesCursorRec::velStep.set(c, r, 3, 0.098f);
        SesCursorRec::velStep.set(c, r, 6, -0.098f);
        B3D2DPrim::x.set(c, prim((s32)first(n) + 1), 100.0f);
        B3D2DPrim::x.set(c, prim((s32)first(n) + 2), 200.0f);
        // The label part: 40 x 20 around (100, 50).
        SesCursorRec::pos.set(c, r, 9, 100.0f);
        SesCursorRec::pos.set(c, r, 10, 50.0f);
        B3D2DPrim::w.set(c, prim((s32)first(n) + 3), 40);
        B3D2DPrim::h.set(c, prim((s32)first(n) + 3), 20);
    }
    std::vector<FakeCall> to(u32 k) const { return calls_to(fsf[k]); }
    // Sums over all five text functions, so a result of 0 rules out state calls as well as prints.
    size_t text_calls() const {
        size_t n = 0;
        for (u32 a : fsf) n += calls_to(a).size();
        return n;
    }
    float colour(u32 n, u32 k) { return SesCursorRec::colour.get(c, rec(n), k); }
};

// Follows one player-side cursor through a whole cycle and one frame more, checking the half-way
// point, the end and the restart.
TEST_F(CursorAnimTest, ThirtyTwoFrameCycleReturnsTheMarkAndSideMarkersToTheirStart) {
    cursor(2, 1);
    for (int f = 0; f < 16; f++) run(S.SES_CursorMain);
    // Half way: the second colour, the side markers at their widest.
    EXPECT_EQ(colour(2, 0), 170.0f);
    EXPECT_EQ(colour(2, 1), 100.0f);
    EXPECT_EQ(colour(2, 3), 255.0f);
    u32 mark = prim((s32)first(2));
    EXPECT_EQ(rd8(c, mark + B3D2DPrim::rgba + 0), 170);
    EXPECT_EQ(rd8(c, mark + B3D2DPrim::rgba + 3), 255);
    // Only a minimum swing of 10 to each side is asked for here; the exact return is checked at
    // frame 32.
    float left = B3D2DPrim::x.get(c, prim((s32)first(2) + 1)), right = B3D2DPrim::x.get(c, prim((s32)first(2) + 2));
    EXPECT_LT(left, 90.0f);
    EXPECT_GT(right, 210.0f);

    for (int f = 16; f < 32; f++) run(S.SES_CursorMain);
    // The counter rests at 32 after the last frame. The wrap to 0 belongs to the start of the next
    // frame, which then counts to 1.
    EXPECT_EQ(SesCursorRec::pulse.get(c, rec(2)), 32u);
    EXPECT_EQ(colour(2, 0), 10.0f);
    EXPECT_EQ(colour(2, 3), 128.0f);
    // The value 0.098 has no exact binary form, so the summed positions get a tolerance that the
    // colours do not need.
    EXPECT_NEAR(B3D2DPrim::x.get(c, prim((s32)first(2) + 1)), 100.0f, 1e-3);
    EXPECT_NEAR(B3D2DPrim::x.get(c, prim((s32)first(2) + 2)), 200.0f, 1e-3);

    // The 33rd frame starts the cycle again: counter 0 -> 1, steps back
    // toward the second colour, the velocities from their start values.
    run(S.SES_CursorMain);
    EXPECT_EQ(SesCursorRec::pulse.get(c, rec(2)), 1u);
    // One step of 10 from the first colour's 10, so the step's sign has been turned round again.
    EXPECT_EQ(colour(2, 0), 20.0f);
    EXPECT_EQ(SesCursorRec::vel.get(c, rec(2), 3), -1.568f + 0.098f);
    // A player-side cursor prints nothing and sets no text state.
    EXPECT_EQ(text_calls(), 0u);
}

TEST_F(CursorAnimTest, FreeRecordsAreSkippedAndNoEnemyMeansNoTextCall) {
    cursor(0, 3);
    cursor(1, 4);
    // Record 1 is complete except for its unit, so its unchanged counter and marker show that the
    // unit alone decides the skip.
    SesCursorRec::unit.set(c, rec(1), 0xFF);
    run(S.SES_CursorMain);
    EXPECT_EQ(SesCursorRec::pulse.get(c, rec(0)), 1u);
    EXPECT_EQ(SesCursorRec::pulse.get(c, rec(1)), 0u);
    EXPECT_EQ(B3D2DPrim::x.get(c, prim((s32)first(1) + 1)), 100.0f);
    EXPECT_EQ(text_calls(), 0u);
}

TEST_F(CursorAnimTest, EnemyLabelsSetTheTextStateOnceAndColourByCharge) {
    struct Case {
        s8 charge;
        u32 colour_index;
    };
    // Charge 12 takes the colour of 10; a negative charge the colour of 0.
    const Case cases[] = {{3, 3}, {10, 10}, {12, 10}, {-1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE((int)k.charge);
        cursor(0, 6, 5, k.charge);
        // A second enemy cursor shows which calls are made once a frame and which once a label.
        cursor(4, 9, 2, k.charge);
        calls.clear();
        run(S.SES_CursorMain);
        ASSERT_EQ(to(SET_AREA).size(), 1u);
        const u64 area[5] = {0, 0, 512, 448, 0};
        for (u32 i = 0; i < 5; i++) EXPECT_EQ(to(SET_AREA)[0].a[i], area[i]);
        EXPECT_EQ(to(SET_FONT)[0].a[0], 1u);
        EXPECT_EQ(to(SET_PRIORITY)[0].a[0], 255u);
        // Both lists were indexed just above, so a sum of 2 means exactly one call of each.
        EXPECT_EQ(to(SET_FONT).size() + to(SET_PRIORITY).size(), 2u);
        auto colours = to(SET_COLOUR);
        ASSERT_EQ(colours.size(), 2u);
        // Charge 12 must give 110, the last of the 11 entries, and charge -1 must give 100, so no
        // index leaves the table.
        EXPECT_EQ(colours[0].a[0], 100 + k.colour_index);
        EXPECT_EQ(colours[0].a[1], 150 + k.colour_index);
        EXPECT_EQ(colours[0].a[2], 200 + k.colour_index);
        EXPECT_EQ(colours[0].a[3], 255u);
        auto prints = to(PRINT);
        // Two prints for each enemy, the action text and then the charge, with record 0 before
        // record 4.
        ASSERT_EQ(prints.size(), 4u);
        // Label centre (100, 50), 40 x 20: x1 100 + 8 - 20, y1 50 + 2 - 10 + 1,
        // x2 100 + 40 - 20.
        EXPECT_EQ((s32)prints[0].a[0], 88);
        EXPECT_EQ((s32)prints[0].a[1], 43);
        // The texts stand in cells of four bytes and the cell's own address is passed, so action 5
        // lies 20 bytes into the table.
        EXPECT_EQ(prints[0].a[2], at(S.SesCursorActionText) + 4 * 5);
        EXPECT_EQ((s32)prints[1].a[0], 120);
        EXPECT_EQ((s32)prints[1].a[1], 43);
        EXPECT_EQ(prints[1].a[2], at(S.SesCursorChargeFormat));
        // The clamp applies to the colour index only; a charge of 12 or -1 is printed as it is.
        EXPECT_EQ((s32)prints[1].a[3], (s32)k.charge);
        EXPECT_EQ(prints[2].a[2], at(S.SesCursorActionText) + 4 * 2);
    }
}

TEST_F(CursorAnimTest, EnemyWithoutPlannedActionShowsOnlyTheFixedTextInTheCurrentColour) {
    // Action -1 means that nothing is planned, and the charge of 4 must then be neither printed
    // nor used for a colour.
    cursor(0, 7, -1, 4);
    B3D2DPrim::w.set(c, prim((s32)first(0) + 3), 41);  // odd sizes: the halves are integer
    B3D2DPrim::h.set(c, prim((s32)first(0) + 3), 21);
    run(S.SES_CursorMain);
    EXPECT_TRUE(to(SET_COLOUR).empty());
    auto prints = to(PRINT);
    ASSERT_EQ(prints.size(), 1u);
    // Halves of 41 and 21 are cut to 20 and 10, so x is 100 + 8 - 20 = 88 and y is 50 + 2 - 10 + 1
    // = 43, the same as for 40 x 20.
    EXPECT_EQ((s32)prints[0].a[0], 88);
    EXPECT_EQ((s32)prints[0].a[1], 43);
    EXPECT_EQ(prints[0].a[2], at(S.SesCursorNoActionText));
}
}  // namespace
