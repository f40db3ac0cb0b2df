// The escort window: opening and closing with and without escorts, the
// charge stepping and its colour, the slot groups' prims, the text, the
// light level, a reload after a swap and calls without a window.
#include "escort_fixture.h"

namespace {
using KW = SntKoeiWork;
using KS = SntKoeiSlot;
using PR = ::B3D2DPrim;

class EscortWindowTest : public EscortFixture {
protected:
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, at(row), (u32)args...);
    }
    u32 work() { return work_at(W.SNTKOEIW_handle); }
    u32 slot(u32 i) { return KW::slot(work(), i); }
    s16 shown(u32 i) { return KS::charge.get(c, slot(i)); }
    std::vector<s32> all_prims() {
        std::vector<s32> v;
        for (s32 n = 708; n <= 720; n++) v.push_back(n);
        return v;
    }
};

TEST_F(EscortWindowTest, NoEscortsDrawsTheFrameAndEndsTheFrameAfterClose) {
    party({0, 1, 2});
    op(W.SNTKOEIW_Init);
    op(W.SNTKOEIW_Open);
    frame(2);
    EXPECT_EQ(KW::slotCount.get(c, work()), 0);
    EXPECT_EQ(linked_prims(), all_prims());
    for (s32 n = 708; n <= 711; n++) EXPECT_EQ(flags(n) & 1, 1) << n;
    EXPECT_TRUE(printed().empty());
    EXPECT_TRUE(calls_of(W.now_charge_jal).empty());
    op(W.SNTKOEIW_Close);
    EXPECT_EQ(op(W.SNTKOEIW_IsEnd), 0);
    frame();
    EXPECT_EQ(op(W.SNTKOEIW_IsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(EscortWindowTest, CloseHidesTheNamesAtOnceAndEndsOnTheNextFrame) {
    op(W.SNTKOEIW_Open);
    frame();
    EXPECT_EQ(printed(), (std::vector<std::string>{"Pilot3", "CHG", "Pilot4", "CHG", "Pilot5", "CHG"}));
    op(W.SNTKOEIW_Close);
    fsf.clear();
    frame();
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(op(W.SNTKOEIW_IsEnd), 0);
    EXPECT_EQ(linked_prims().size(), 13u);
    frame();
    EXPECT_EQ(op(W.SNTKOEIW_IsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_EQ(ld<u32>(c, w(W.SNTKOEIW_handle)), 0u);
}

// The shown charge moves a step a frame for as many frames as the change's
// size, staying at 0 and at the maximum; the digits' colour follows it.
TEST_F(EscortWindowTest, ChargeStepsOneAFrameAndHoldsAtItsBounds) {
    struct Case {
        s8 start;
        s16 to;
        s16 seen[3];
    } cases[] = {
        {3, 6, {4, 5, 6}},    // +3 over three frames
        {9, 12, {10, 10, 10}},  // held at the maximum 10
        {1, -2, {0, 0, 0}},   // held at 0
        {5, 3, {4, 3, 3}},    // a change of 2 ends after two frames
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (int)k.start << " -> " << k.to);
        op(W.SNTKOEIW_Init);
        member(3, CHARA0 + 3, k.start, 50, 500);
        op(W.SNTKOEIW_Open);
        frame();
        op(W.SNTKOEIW_ChangeCharge, 3, (s32)k.to);
        s32 steps = std::abs(k.to - k.start);
        for (s32 f = 0; f < 3; f++) {
            EXPECT_EQ(op(W.SNTKOEIW_IsEndChangeParam, 3), f >= steps ? 1 : 0) << f;
            frame();
            EXPECT_EQ(shown(0), k.seen[f]) << f;
            EXPECT_EQ(rgba(713, 0, 0), red(k.seen[f])) << f;
        }
        EXPECT_EQ(op(W.SNTKOEIW_IsEndChangeParam, 3), 1);
        EXPECT_EQ(shown(1), 4);  // the other escorts stay
        call(c, 0, addr_of::SYS_DelTask, ld<u32>(c, w(W.SNTKOEIW_handle)));
    }
}

TEST_F(EscortWindowTest, ANewChangeRestartsFromTheShownValue) {
    op(W.SNTKOEIW_Open);
    frame();
    op(W.SNTKOEIW_ChangeCharge, 3, 6);  // 3 -> 6
    frame();
    EXPECT_EQ(shown(0), 4);
    op(W.SNTKOEIW_ChangeCharge, 3, 2);  // replaced: 4 -> 2
    EXPECT_EQ(KS::chargeDelta.get(c, slot(0)), -2);
    frame(2);
    EXPECT_EQ(shown(0), 2);
    EXPECT_EQ(op(W.SNTKOEIW_IsEndChangeParam, 3), 1);
    // The value 10 shows its two digits' pictures (ones on the first).
    member(4, CHARA0 + 4, 10, 50, 500);
    op(W.SNTKOEIW_UpdateCharaData, 4);
    frame();
    EXPECT_EQ(ld<u16>(c, prim(716) + 42), 0);  // digit 0
    EXPECT_EQ(ld<u16>(c, prim(717) + 42), 8);  // digit 1
    EXPECT_EQ(flags(717) & 1, 1);
}

// All three slot groups are set up and linked on the first frame, even
// beyond the escorts present; a group not shown keeps its set-up look.
TEST_F(EscortWindowTest, FirstFrameSetsUpEverySlotGroup) {
    party({0, 1, 2, 3});
    op(W.SNTKOEIW_Open);
    frame();
    EXPECT_EQ(linked_prims(), all_prims());
    u32 g = prim(715);  // group 1's gouraud back
    EXPECT_EQ(PR::flags.get(c, g), 0x0102);
    EXPECT_EQ(PR::camera.get(c, g), 3);
    EXPECT_EQ(PR::blend.get(c, g), 7);
    EXPECT_EQ(PR::layer.get(c, g), 8);
    EXPECT_EQ(PR::priority.get(c, g), 123);
    const u8 corner_r[4] = {10, 40, 20, 30};
    for (u32 v = 0; v < 4; v++) EXPECT_EQ(rgba(715, v, 0), corner_r[v]) << v;
    const float xs[4] = {204, 344, 344, 204}, ys[4] = {420, 420, 444, 444};
    for (u32 v = 0; v < 4; v++) {
        EXPECT_EQ(px(715, v), xs[v]);
        EXPECT_EQ(py(715, v), ys[v]);
    }
    EXPECT_EQ(B3D2DQuad::texture.get(c, g), -1);
    struct Ft {
        s32 prim;
        s16 tex, pivot_x;
        u16 u;
    } fts[] = {{716, 101, 62, 16}, {717, 102, 52, 32}};  // the fixture's window texture table: 100 + row
    for (const Ft& t : fts) {
        u32 p = prim(t.prim);
        SCOPED_TRACE(t.prim);
        EXPECT_EQ(PR::flags.get(c, p), 0x0204);
        EXPECT_EQ(PR::camera.get(c, p), 5);
        EXPECT_EQ(PR::priority.get(c, p), 125);
        EXPECT_EQ(rgba(t.prim, 0, 0), 255);
        EXPECT_EQ(rgba(t.prim, 0, 3), 255);
        EXPECT_EQ(PR::texture.get(c, p), t.tex);
        EXPECT_EQ(PR::u.get(c, p), t.u);
        EXPECT_EQ(PR::w.get(c, p), 12);
        EXPECT_EQ(PR::pivotX.get(c, p), t.pivot_x);
        EXPECT_EQ(PR::pivotY.get(c, p), 2);
        EXPECT_EQ(PR::scale.get(c, p), 1.0f);
        EXPECT_EQ(PR::x.get(c, p), 274.0f);
        EXPECT_EQ(PR::y.get(c, p), 421.0f);
        EXPECT_EQ(PR::z.get(c, p), 65535.0f);
    }
    // The shown group 0 is lit each frame; its digits carry the charge 3.
    EXPECT_EQ(flags(712) & 1, 1);
    EXPECT_EQ(ld<u16>(c, prim(713) + 42), 24);
    EXPECT_EQ(flags(714) & 1, 0);  // one digit: the tens prim is off
}

// A name is printed as written (the format is "%s"), with the label beside
// it, on the window camera, which is given back afterwards.
TEST_F(EscortWindowTest, TextOfASlot) {
    pilot_name(CHARA0 + 3, "%d%%s");
    party({0, 1, 2, 3});
    fsf_camera = 7;
    op(W.SNTKOEIW_Open);
    frame();
    EXPECT_EQ(printed(), (std::vector<std::string>{"%d%%s", "CHG"}));
    auto area = fsf_calls("FSF_SetDispArea");
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].a, (std::vector<s32>{54, 417, 144, 20, 0}));
    auto focus = fsf_calls("FSF_MoveFocus");
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].f, (std::vector<float>{58.0f, 418.0f}));
    EXPECT_EQ(focus[1].f, (std::vector<float>{158.0f, 418.0f}));
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[0].a[0], 3);
    EXPECT_EQ(fsf_camera, 7);
    EXPECT_EQ(fsf_font, 1);
    EXPECT_EQ(fsf_canning, -1);
    EXPECT_EQ(fsf_priority, 131);
    EXPECT_EQ(fsf_calls("FSF_SetFontColor")[0].a, (std::vector<s32>{255, 255, 255, 255}));
}

TEST_F(EscortWindowTest, SuspendDimsInFourFramesAndLightsUpAgain) {
    party({0, 1, 2, 3});
    op(W.SNTKOEIW_Open);
    frame();
    auto bright = [&] {
        fsf.clear();
        frame();
        return fsf_calls("FSF_SetFontColor").at(0).a[0];
    };
    op(W.SNTKOEIW_SuspendON);
    for (s32 b : {223, 191, 159, 128, 128}) EXPECT_EQ(bright(), b);
    EXPECT_EQ(rgba(712, 0, 0), 10 * 128 / 255);
    EXPECT_EQ(rgba(713, 0, 0), red(3) * 128 / 255);
    EXPECT_EQ(rgba(708, 0, 0), 100 * 128 / 255);  // the frame too
    op(W.SNTKOEIW_SuspendOFF);
    for (s32 b : {159, 191, 223, 255, 255}) EXPECT_EQ(bright(), b);
}

// After a swap the slot shows the new pilot and charge at once.
TEST_F(EscortWindowTest, UpdateCharaDataReloadsTheSlotWithoutStepping) {
    op(W.SNTKOEIW_Open);
    frame();
    op(W.SNTKOEIW_ChangeCharge, 3, 8);
    party({3, 1, 2, 0, 4, 5});
    op(W.SNTKOEIW_UpdateCharaData, 3);
    fsf.clear();
    frame();
    EXPECT_EQ(shown(0), 0);
    EXPECT_EQ(op(W.SNTKOEIW_IsEndChangeParam, 3), 1);
    EXPECT_EQ(printed().at(0), "Pilot0");
    EXPECT_EQ(KS::slotState.get(c, slot(0)), 1);
    EXPECT_EQ(KS::firstPrim.get(c, slot(0)), 712);
}

// A unit is a byte and a charge a halfword: the bits above them are not
// the caller's value.
TEST_F(EscortWindowTest, UnitAndChargeArgumentsKeepTheirWidths) {
    op(W.SNTKOEIW_Open);
    frame();
    op(W.SNTKOEIW_ChangeCharge, 0x103, 0x10006);  // unit 3, charge 6
    EXPECT_EQ(KS::chargeDelta.get(c, slot(0)), 3);
    EXPECT_EQ(op(W.SNTKOEIW_IsEndChangeParam, 0x203), 0);
    party({3, 1, 2, 0, 4, 5});
    op(W.SNTKOEIW_UpdateCharaData, 0x103);
    EXPECT_EQ(shown(0), 0);
    EXPECT_EQ(op(W.SNTKOEIW_IsEndChangeParam, 3), 1);
}

// Without a window the operations touch nothing (the work pointer of a
// zero handle would be guest word 4); IsEnd and IsEndChangeParam say 1.
TEST_F(EscortWindowTest, NoWindowOperationsDoNothing) {
    plant_stray_work();
    op(W.SNTKOEIW_Init);
    put(PARTS, {4, 0xFF});
    op(W.SNTKOEIW_ChangeCharge, 3, 5);
    op(W.SNTKOEIW_UpdateCharaData, 3);
    op(W.SNTKOEIW_SetSelectMark, PARTS);
    op(W.SNTKOEIW_SuspendON);
    op(W.SNTKOEIW_SuspendOFF);
    op(W.SNTKOEIW_Close);
    EXPECT_EQ(op(W.SNTKOEIW_IsEnd), 1);
    EXPECT_EQ(op(W.SNTKOEIW_IsEndChangeParam, 3), 1);
    EXPECT_TRUE(stray_untouched());
    EXPECT_TRUE(calls_of(W.now_charge_jal).empty());
}

// A second Open before the first frame keeps that frame's set-up.
TEST_F(EscortWindowTest, OpenTwiceBeforeTheFirstFrameStillLinksThePrims) {
    op(W.SNTKOEIW_Open);
    u32 task = ld<u32>(c, w(W.SNTKOEIW_handle));
    op(W.SNTKOEIW_Open);
    EXPECT_EQ(ld<u32>(c, w(W.SNTKOEIW_handle)), task);
    frame();
    EXPECT_EQ(linked_prims(), all_prims());
    EXPECT_EQ(KW::phase.get(c, work()), 1);
}

// Marks go to the listed shown escorts only; the list ends at -1 or after
// as many entries as there are escorts.
TEST_F(EscortWindowTest, SetSelectMarkMarksShownEscortsOnly) {
    party({0, 1, 2, 3, 4});
    op(W.SNTKOEIW_Open);
    frame();
    u32 beyond = slot(6) + 1;  // where unit 9's mark would fall, past the work
    wr8(c, beyond, 0x5A);
    put(PARTS, {9, 4, 3, 0xFF});
    op(W.SNTKOEIW_SetSelectMark, PARTS);
    EXPECT_EQ(KS::selectMark.get(c, slot(0)), 0);  // third entry: past the count of 2
    EXPECT_EQ(KS::selectMark.get(c, slot(1)), 1);
    EXPECT_EQ(ld<u8>(c, beyond), 0x5A);
    put(PARTS, {3, 0xFF});
    op(W.SNTKOEIW_SetSelectMark, PARTS);
    EXPECT_EQ(KS::selectMark.get(c, slot(0)), 1);
    EXPECT_EQ(KS::selectMark.get(c, slot(1)), 0);
}
}  // namespace
