// The parts information window: its rows from the option parts, the texts
// of the option area and the parameter display, the interactive cursor and
// buttons, the formation warning, re-opening and closing, and unit and
// item numbers that name no record.
#include <gtest/gtest.h>

#include "game/common/window_kit/task_window.h"
#include "support/game/sub/sub_win_fixture.h"

class PartsInfoTest : public SubWinFixture {
protected:
    using PW = PartsInfoWinWork;
    using PR = ::B3D2DPrim;
    static constexpr u32 TEXTS = 0x1A00000;
    static constexpr u16 UP = 0x1000, DOWN = 0x4000, CIRCLE = 0x20, CROSS = 0x40, START = 0x800;
    static constexpr s32 X = 257, Y = 177;
    // Part items: item 100 + p is part record p.
    static constexpr u16 ITEM0 = 100;

    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        // Eight gradient parts, four lines (696-699), the cursor quad (700).
        put(s(S.parts_kinds), {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1});
        put_text(s(S.parts_title_on), "PARAMS");
        put_text(s(S.parts_title_off), "NAMES");
        put_text(s(S.parts_header), "HEAD");
        put_text(s(S.parts_used_label), "OPT");
        put_text(s(S.parts_name_fmt), "%s");
        put_text(s(S.parts_param_fmt), "%s");
        put_text(s(S.parts_used_fmt), "%d");
        u32 t = TEXTS;
        for (u32 i = 0; i < 5; i++, t += 16) {
            put_text(t, "L" + std::to_string(i + 1));
            wr32(c, s(S.parts_labels) + 4 * i, t);
        }
        for (u32 p = 0; p < 40; p++) {
            u16 item = (u16)(ITEM0 + p);
            u32 rec = GlbItemRec::at(item);
            put_text(rec, "P" + std::to_string(item));
            GlbItemRec::itemClass.set(c, rec, 2);
            GlbItemRec::index.set(c, rec, (u16)p);
            GlbPartsRec::size.set(c, GlbPartsRec::at(p), 1);
            put_text(t, "M" + std::to_string(item));
            wr32(c, s(S.parts_param_texts) + 4 * (item - 39u), t);
            t += 16;
        }
        answer_jal_value(S.parts_formation_jal, 1);
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
    }

    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    u32 task() { return ld<u32>(c, s(S.parts_task)); }
    u32 pw() { return ld<u32>(c, task() + 4); }
    void open(s32 unit, u8 interactive) {
        op(S.SUBGAMEN_PartsInfoWinInit);
        op(S.SUBGAMEN_PartsInfoWinOpen, unit, X, Y, (u32)interactive);
    }
    // Character 1's unit: entry 0, the five fixed parts, and the option slots
    // with these sizes (0 an empty slot).
    void unit_parts(u32 chara, std::vector<u8> option_sizes) {
        u32 v = GlbVrekRec::at(chara);
        for (u32 e = 0; e < 10; e++) GlbVrekRec::parts.set(c, v, e, 0xFFFF);
        for (u32 e = 0; e < 6; e++) GlbVrekRec::parts.set(c, v, e, (u16)(ITEM0 + e));
        for (u32 k = 0; k < option_sizes.size(); k++) {
            if (option_sizes[k] == 0) continue;
            u16 item = (u16)(ITEM0 + 10 + k);
            GlbPartsRec::size.set(c, GlbPartsRec::at(10 + k), option_sizes[k]);
            GlbVrekRec::parts.set(c, v, 6 + k, item);
        }
    }
    std::vector<u16> kinds() {
        std::vector<u16> out;
        for (u32 i = 0; i < 10; i++)
            if (PW::kinds.get(c, pw(), i) != 0xFFFF) out.push_back(PW::kinds.get(c, pw(), i));
        return out;
    }
    struct Info {
        s32 decision;
        u32 kind, item;
    };
    Info info() {
        GuestFrame f(c, 12);
        put_words(f.addr(), {0xAAAA, 0xBBBB, 0xCCCC});
        op(S.SUBGAMEN_PartsInfoWinGetInfo, f.addr());
        return {ld<s32>(c, f.addr()), ld<u32>(c, f.addr() + 4), ld<u32>(c, f.addr() + 8)};
    }
    void press(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
        frame();
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
    }
    // Each text printed in the last frames with the focus it was printed at.
    struct Placed {
        std::string text;
        float x, y;
        bool operator==(const Placed&) const = default;
    };
    std::vector<Placed> placed() const {
        std::vector<Placed> out;
        float x = -1, y = -1;
        for (const FsfCall& k : fsf) {
            if (k.fn == "FSF_MoveFocus") x = k.f[0], y = k.f[1];
            if (k.fn == "FSF_Print") out.push_back({k.text, x, y});
        }
        return out;
    }
    // The cursor quad's row: its top (from the first row) and height.
    std::pair<float, float> quad() { return {py(700, 0) - (Y + 26), py(700, 2) - py(700, 0)}; }
};

TEST_F(PartsInfoTest, TheRowsFollowTheOptionParts) {
    struct Case {
        std::vector<u8> sizes;
        std::vector<u16> kinds;
        std::vector<float> heights;
    } cases[] = {
        {{}, {0, 4, 5, 6, 7, 8}, {96, 24, 24, 24, 24, 24}},                       // one empty row of kind 0
        {{1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {24, 24, 24, 24, 24, 24, 24, 24, 24}},  // no empty row
        {{2, 1}, {0, 1, 2, 4, 5, 6, 7, 8}, {48, 24, 24, 24, 24, 24, 24, 24}},
        {{2, 2}, {0, 1, 4, 5, 6, 7, 8}, {48, 48, 24, 24, 24, 24, 24}},
        {{1, 0, 1}, {0, 1, 4, 5, 6, 7, 8}, {24, 72, 24, 24, 24, 24, 24}},         // rows stop at the first empty slot
    };
    for (const Case& k : cases) {
        unit_parts(1, k.sizes);
        open(1, 1);
        frame();
        EXPECT_EQ(kinds(), k.kinds) << k.sizes.size();
        float top = 0;
        for (u32 r = 0; r < k.heights.size(); r++) {
            op(S.SUBGAMEN_PartsInfoWinSetCursor, r);
            frame();
            EXPECT_EQ(quad(), std::make_pair(top, k.heights[r])) << k.sizes.size() << " row " << r;
            top += k.heights[r];
        }
        EXPECT_EQ(top, 216.0f);
        op(S.SUBGAMEN_PartsInfoWinReset);
    }
}

TEST_F(PartsInfoTest, GetInfoGivesTheRowKindAndThePartInIt) {
    unit_parts(1, {2, 1});
    open(1, 1);
    frame();
    struct Case {
        u8 row;
        u32 kind, item;
    } cases[] = {{0, 0, ITEM0 + 10}, {1, 1, ITEM0 + 11}, {2, 2, 0xFFFF}, {3, 4, ITEM0 + 1}, {7, 8, ITEM0 + 5}};
    for (const Case& k : cases) {
        op(S.SUBGAMEN_PartsInfoWinSetCursor, (u32)k.row);
        Info i = info();
        EXPECT_EQ(i.decision, -1);
        EXPECT_EQ(i.kind, k.kind) << (int)k.row;
        EXPECT_EQ(i.item, k.item) << (int)k.row;
    }
    // No option parts: the first row is the empty row of kind 0.
    unit_parts(1, {});
    frame();
    op(S.SUBGAMEN_PartsInfoWinSetCursor, 0u);
    Info i = info();
    EXPECT_EQ(i.kind, 0u);
    EXPECT_EQ(i.item, 0xFFFFu);
    // A cursor off the rows leaves the kind and item words alone.
    op(S.SUBGAMEN_PartsInfoWinSetCursor, 6u);
    i = info();
    EXPECT_EQ(i.kind, 0xBBBBu);
    EXPECT_EQ(i.item, 0xCCCCu);
}

TEST_F(PartsInfoTest, TheOptionAreaCentresEachPartOnItsRowsAndDrawsItsLines) {
    // Slot 0 two rows, slot 1 empty (skipped), slot 2 one row.
    unit_parts(1, {2, 0, 1});
    open(1, 0);
    fsf.clear();
    frame();
    std::vector<Placed> want = {{"NAMES", 8, 5}, {"L1", 8, 125}, {"L2", 8, 149}, {"L3", 8, 173}, {"L4", 8, 197},
                                {"L5", 8, 221}, {"P100", 66, 5}, {"P101", 56, 125}, {"P102", 56, 149},
                                {"P103", 56, 173}, {"P104", 56, 197}, {"P105", 56, 221}, {"P110", 56, 41},
                                {"P112", 56, 77}, {"OPT", 10, 54}, {"3", 2, 79}};
    EXPECT_EQ(placed(), want);
    // The line inside the two-row part stays hidden.
    EXPECT_EQ(PR::w.get(c, prim(696)), 0);
    EXPECT_EQ(PR::w.get(c, prim(697)), 195);
    EXPECT_EQ(PR::w.get(c, prim(698)), 195);
    // Texts in the window's grey, on its camera, restored afterwards.
    std::vector<FsfCall> area = fsf_calls("FSF_SetDispArea");
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].a, (std::vector<s32>{X, Y, 247, 242, 0}));
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera").front().a[0], 3);
    EXPECT_EQ(fsf_calls("FSF_SetPriority").front().a[0], 149);

    // The parameter display: another title, the header for entry 0 and
    // parameter texts for every part.
    op(S.SUBGAMEN_PartsInfoWinParamDispON_OFF, 1u);
    fsf.clear();
    frame();
    want = {{"PARAMS", 8, 5}, {"L1", 8, 125}, {"L2", 8, 149}, {"L3", 8, 173}, {"L4", 8, 197},
            {"L5", 8, 221}, {"HEAD", 56, 5}, {"M101", 56, 125}, {"M102", 56, 149}, {"M103", 56, 173},
            {"M104", 56, 197}, {"M105", 56, 221}, {"M110", 56, 41}, {"M112", 56, 77}, {"OPT", 10, 54}, {"3", 2, 79}};
    EXPECT_EQ(placed(), want);
}

TEST_F(PartsInfoTest, ParamMessageNumbersSkipTheGap) {
    for (auto [item, mes] : {std::pair{39u, 0}, {350u, 311}, {351u, 229}, {400u, 278}})
        EXPECT_EQ(op(S.SUBGAMEN_PartsInfoWinGetParamMesNo, item), mes) << item;
}

TEST_F(PartsInfoTest, TheCursorWrapsOnlyOnAFreshPressAndTheButtonsDecide) {
    unit_parts(1, {});
    open(1, 1);
    frame();
    EXPECT_EQ(PW::state.get(c, pw()), 1);
    press(UP, 0);
    EXPECT_EQ(PW::cursor.get(c, pw()), 0);
    EXPECT_TRUE(sounds.empty());
    press(UP, UP);
    EXPECT_EQ(PW::cursor.get(c, pw()), 5);
    press(DOWN, 0);
    EXPECT_EQ(PW::cursor.get(c, pw()), 5);
    press(DOWN, DOWN);
    EXPECT_EQ(PW::cursor.get(c, pw()), 0);
    press(DOWN, 0);
    EXPECT_EQ(PW::cursor.get(c, pw()), 1);
    EXPECT_EQ(sounds, (std::vector<u32>{252, 252, 252}));
    // Only the first bit found counts: a held direction hides the buttons.
    press(DOWN, CIRCLE);
    EXPECT_EQ(PW::state.get(c, pw()), 1);
    struct Case {
        u16 button;
        s32 result;
        u32 sound;
    } cases[] = {{CIRCLE, 2, 254}, {CROSS, 1, 253}, {START, 10, 253}};
    for (const Case& k : cases) {
        press(0, k.button);
        EXPECT_EQ(info().decision, k.result);
        EXPECT_EQ(PW::state.get(c, pw()), 2);
        EXPECT_EQ(sounds.back(), k.sound);
        EXPECT_EQ(PW::phase.get(c, pw()), 32);
        op(S.SUBGAMEN_PartsInfoWinSuspendOFF);
        EXPECT_EQ(PW::state.get(c, pw()), 1);
        EXPECT_EQ(info().decision, -1);
    }
}

TEST_F(PartsInfoTest, ADisplayOnlyWindowTakesNoInputAndShowsNoCursor) {
    unit_parts(1, {1});
    open(1, 0);
    frame(2);
    press(DOWN, CROSS);
    EXPECT_EQ(PW::state.get(c, pw()), 2);
    EXPECT_EQ(PW::cursor.get(c, pw()), 0);
    EXPECT_EQ(info().decision, -1);
    EXPECT_FALSE(PR::flags.get(c, prim(700)) & 1);
    EXPECT_EQ(PW::phase.get(c, pw()), 32);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(jal_calls(S.parts_formation_jal).empty());
    // SuspendOFF leaves it in state 2.
    op(S.SUBGAMEN_PartsInfoWinSuspendOFF);
    EXPECT_EQ(PW::state.get(c, pw()), 2);
}

TEST_F(PartsInfoTest, AFailedFormationCheckRaisesTheWarningUntilItIsDismissed) {
    unit_parts(2, {});
    party({0xFF, 4});
    member(4, 2, 0, 10, 100);
    answer_jal_value(S.parts_formation_jal, 0);
    std::vector<u32> warning;
    answer(S.SUBGAMEN_WarningWinOpen, 1, [&](EeCtx* c) {
        warning = {arg(c, 0), ld<u16>(c, arg(c, 1)), ld<u16>(c, arg(c, 1) + 2)};
    });
    open(2, 1);
    frame();
    std::vector<FakeCall> checks = jal_calls(S.parts_formation_jal);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].a[0], 1u);  // the battle slot of the member on the unit
    EXPECT_EQ(warning, (std::vector<u32>{37, 2, 0xFFFF}));
    EXPECT_EQ(PW::state.get(c, pw()), 2);
    EXPECT_EQ(PW::suspended.get(c, pw()), 1);
    EXPECT_EQ(PW::warning.get(c, pw()), 1);
    frame(4);
    EXPECT_EQ(PW::fade.get(c, pw()), 0);
    EXPECT_EQ(jal_calls(S.parts_formation_jal).size(), 1u);  // checked once per refresh
    // Circle or cross dismisses it: result 2, the window brightens again.
    press(0, CROSS);
    EXPECT_EQ(row_calls(S.SUBGAMEN_WarningWinClose, 1).size(), 1u);
    EXPECT_EQ(info().decision, 2);
    EXPECT_EQ(PW::suspended.get(c, pw()), 0);
    EXPECT_EQ(PW::warning.get(c, pw()), 0);
    EXPECT_EQ(PW::state.get(c, pw()), 2);

    // ChangeChara checks again; with the warning up it closes it and re-arms
    // the window before the new check.
    op(S.SUBGAMEN_PartsInfoWinChangeChara, 2);
    frame();
    EXPECT_EQ(jal_calls(S.parts_formation_jal).size(), 2u);
    EXPECT_EQ(PW::warning.get(c, pw()), 1);
    EXPECT_EQ(row_calls(S.SUBGAMEN_WarningWinClose, 1).size(), 1u);
    answer_jal_value(S.parts_formation_jal, 1);
    op(S.SUBGAMEN_PartsInfoWinChangeChara, 2);
    frame();
    EXPECT_EQ(row_calls(S.SUBGAMEN_WarningWinClose, 1).size(), 2u);
    EXPECT_EQ(PW::warning.get(c, pw()), 0);
    EXPECT_EQ(PW::state.get(c, pw()), 1);
    EXPECT_EQ(info().decision, -1);
}

TEST_F(PartsInfoTest, AStockedUnitIsNeverChecked) {
    u32 v = GlbStockVrekRec::at(0);
    for (u32 e = 0; e < 10; e++) GlbStockVrekRec::parts.set(c, v, e, e < 6 || e == 6 ? (u16)(ITEM0 + e) : 0xFFFF);
    party({0});
    member(0, 0, 0, 10, 100);
    answer_jal_value(S.parts_formation_jal, 0);
    open(-1, 1);
    fsf.clear();
    frame();
    EXPECT_TRUE(jal_calls(S.parts_formation_jal).empty());
    EXPECT_EQ(PW::state.get(c, pw()), 1);
    EXPECT_EQ(kinds(), (std::vector<u16>{0, 1, 4, 5, 6, 7, 8}));
    EXPECT_EQ(printed()[6], "P100");
}

TEST_F(PartsInfoTest, ChangeCharaKeepsTheCursorOnlyForTheSameUnit) {
    unit_parts(1, {});
    unit_parts(3, {});
    open(1, 1);
    frame();
    op(S.SUBGAMEN_PartsInfoWinSetCursor, 4u);
    op(S.SUBGAMEN_PartsInfoWinChangeChara, 1);
    EXPECT_EQ(PW::cursor.get(c, pw()), 4);
    op(S.SUBGAMEN_PartsInfoWinChangeChara, 3);
    EXPECT_EQ(PW::cursor.get(c, pw()), 0);
    EXPECT_EQ(PW::unit.get(c, pw()), 3);
    EXPECT_EQ(PW::refresh.get(c, pw()), 1);
}

TEST_F(PartsInfoTest, ASecondOpenReplacesTheWindowAndCloseDrawsTheFrameOnceMore) {
    unit_parts(1, {});
    open(1, 1);
    EXPECT_EQ(linked_prims().size(), 18u);  // built by Open
    frame();
    press(DOWN, 0);
    press(0, CROSS);
    op(S.SUBGAMEN_PartsInfoWinOpen, 1, X, Y, 1u);
    EXPECT_EQ(unlinked.size(), 18u);
    EXPECT_EQ(PW::cursor.get(c, pw()), 0);
    EXPECT_EQ(info().decision, -1);
    EXPECT_EQ(PW::state.get(c, pw()), 0);
    EXPECT_EQ(linked_prims().size(), 18u);

    frame();
    // Suspended, the closing frame dims the frame one step before the window
    // goes: it is drawn once more, without texts.
    op(S.SUBGAMEN_PartsInfoWinSuspendON);
    op(S.SUBGAMEN_PartsInfoWinClose);
    EXPECT_EQ(op(S.SUBGAMEN_PartsInfoWinIsEnd), 0);
    fsf.clear();
    unlinked.clear();
    frame();
    EXPECT_EQ(WINFrame::bright.get(c, s(S.parts_frame)), 223);
    EXPECT_EQ(op(S.SUBGAMEN_PartsInfoWinIsEnd), 1);
    EXPECT_TRUE(printed().empty());
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_EQ(unlinked.front(), 683);
    EXPECT_EQ(unlinked.back(), 700);
}

TEST_F(PartsInfoTest, NumbersNamingNoRecordShowNothingAndAreLoggedOnce) {
    // An item past the item table in a fixed entry, a part record past the
    // part table in option slot 0, a character and a stocked unit past
    // their tables.
    unit_parts(1, {1, 1});
    u32 v = GlbVrekRec::at(1);
    GlbVrekRec::parts.set(c, v, 2, 983);
    GlbItemRec::index.set(c, GlbItemRec::at(ITEM0 + 10), 412);
    int verbose = rt_verbose;
    rt_verbose = 1;
    testing::internal::CaptureStderr();
    open(1, 1);
    fsf.clear();
    frame(2);
    std::vector<u16> k = kinds();
    Info i = info();
    op(S.SUBGAMEN_PartsInfoWinChangeChara, 11);
    frame();
    std::vector<u16> k11 = kinds();
    op(S.SUBGAMEN_PartsInfoWinChangeChara, -46);
    frame();
    std::vector<u16> k46 = kinds();
    std::string log = testing::internal::GetCapturedStderr();
    rt_verbose = verbose;

    // Slot 0 reads as empty: the option rows stop there.
    EXPECT_EQ(k, (std::vector<u16>{0, 4, 5, 6, 7, 8}));
    EXPECT_EQ(i.item, 0xFFFFu);
    std::vector<std::string> p;
    for (const Placed& t : placed()) {
        EXPECT_FALSE(t.x == 56 && t.y == 149) << "entry 2 printed " << t.text;
        if (t.text[0] == 'P' && t.y != 5) p.push_back(t.text);
    }
    // Two frames of the first unit: entry 2 and option slot 0 print nothing.
    EXPECT_EQ(p, (std::vector<std::string>{"P101", "P103", "P104", "P105", "P111",  //
                                           "P101", "P103", "P104", "P105", "P111"}));
    // Units past their tables have no parts at all.
    EXPECT_EQ(k11, (std::vector<u16>{0, 4, 5, 6, 7, 8}));
    EXPECT_EQ(k46, (std::vector<u16>{0, 4, 5, 6, 7, 8}));
    for (const char* what : {"item record 983", "part record 412", "character unit record 11", "stocked unit record 45"}) {
        size_t at = log.find(what);
        EXPECT_NE(at, std::string::npos) << what << "\n" << log;
        EXPECT_EQ(log.find(what, at + 1), std::string::npos) << what << " logged twice";
    }
}
