// The results drawing: the window's prims set up for the rows, the text of a
// frame, a member's row, the level-up label and band, and the release.
#include <gtest/gtest.h>

#include "tests/game/sento/flow/results_fixture.h"

using W = SntEndWork;
using PR = ::B3D2DPrim;

class ResultsDrawTest : public ResultsFixture {
protected:
    bool shown(s32 n) { return PR::flags.get(c, prim(n)) & 1; }
    u8 a(s32 n, u32 k) { return rgba(n, k, 3); }
    std::vector<FsfCall> since(size_t from) const { return std::vector<FsfCall>(fsf.begin() + (long)from, fsf.end()); }
};

TEST_F(ResultsDrawTest, DrawInitPreparesTheRowsOfTheParty) {
    // Two front members, the second down, no escorts.
    seat({{5, 450}, {3, 250}});
    down_units = {1};
    start(10, 10);
    call(c, 0, f(F.SNTEND_DrawInit));
    std::vector<s32> window;
    for (s32 n : linked_prims())
        if (n >= 900 && n < 1100) window.push_back(n);
    ASSERT_EQ(window.size(), 78u);
    EXPECT_EQ(window.front(), 941);
    EXPECT_EQ(window.back(), 1018);
    EXPECT_EQ(PR::texture.get(c, prim(965)), 500);      // member 0's face
    EXPECT_EQ(PR::texture.get(c, prim(965 + 9)), 507);  // member 1's down face
    EXPECT_TRUE(shown(968));
    EXPECT_FALSE(shown(968 + 9));
    for (s32 i = 2; i < 6; i++) {
        EXPECT_FALSE(shown(965 + 9 * i)) << i;
        EXPECT_FALSE(shown(968 + 9 * i)) << i;
        // An empty slot names no face record.
        EXPECT_EQ((u16)PR::texture.get(c, prim(965 + 9 * i)), 0xFFFF) << i;
    }
    for (s32 i = 0; i < 6; i++)
        for (s32 p : {966, 967, 969, 970, 971, 972, 973}) EXPECT_FALSE(shown(p + 9 * i)) << p + 9 * i;
}

TEST_F(ResultsDrawTest, DrawInitHandsTheWholeScreenWindowToTheToolkit) {
    seat({{5, 450}});
    start(0, 0);
    using I = WINDrawInfo;
    using D = WINDrawParam;
    std::vector<std::vector<u32>> info, param;
    answer(F.draw_init, 0, [&](EeCtx* c) {
        u32 p = arg(c, 0);
        info.push_back({(u32)I::layer.get(c, p), (u32)I::first.get(c, p), (u32)I::w.get(c, p), (u32)I::h.get(c, p),
                        (u32)I::count.get(c, p), I::kinds.get(c, p), I::uv.get(c, p), I::f4.get(c, p),
                        I::g4.get(c, p), I::ft4.get(c, p), I::gt4.get(c, p)});
    });
    answer(F.win_draw, 0, [&](EeCtx* c) {
        u32 p = arg(c, 0);
        param.push_back({(u32)D::first.get(c, p), (u32)D::count.get(c, p), (u32)D::x.get(c, p), (u32)D::y.get(c, p),
                         (u32)D::w.get(c, p), (u32)D::h.get(c, p), (u32)D::bright.get(c, p),
                         (u32)D::alpha.get(c, p), (u32)D::pri.get(c, p), D::kinds.get(c, p), D::uv.get(c, p),
                         D::f4.get(c, p), D::g4.get(c, p), D::ft4.get(c, p), D::gt4.get(c, p)});
    });
    call(c, 0, f(F.SNTEND_DrawInit));
    const u32 kinds = f(F.SNTEND_kinds), uv = f(F.SNTEND_uv), f4 = f(F.SNTEND_f4), g4 = f(F.SNTEND_g4),
              ft4 = f(F.SNTEND_ft4);
    // On the text camera, prims 941 on, 512 x 448, 78 parts, no GT4 parts;
    // drawn once at full colour and alpha, priority 128.
    EXPECT_EQ(info, (std::vector<std::vector<u32>>{{3, 941, 512, 448, 78, kinds, uv, f4, g4, ft4, 0}}));
    EXPECT_EQ(param,
              (std::vector<std::vector<u32>>{{941, 78, 0, 0, 512, 448, 255, 255, 128, kinds, uv, f4, g4, ft4, 0}}));
}

TEST_F(ResultsDrawTest, TextOfAFrame) {
    seat({{5, 450}, {3, 250}});
    down_units = {1};
    put_text(GlbItemRec::at(5), "Potion");
    put_text(GlbItemRec::at(6), "Ether");
    put_text(GlbItemRec::at(7), "Elixir");
    GlbMoney.set(c, 1000);
    start(120, 45, {{{5, 2}, {6, 1}, {7, 0}}});
    count_money();
    size_t from = fsf.size();
    call(c, 0, f(F.SNTEND_DrawText), work());
    EXPECT_EQ(printed(), (std::vector<std::string>{"EXP", "120", "pt", "GOLD", "45", "G", "ITEMS",  //
                                                   "Potion x2", "Ether", "Elixir (full)",           //
                                                   "P0", "Lv", "5", "50",                           //
                                                   "P1", "Lv", "3", "DOWN",                         //
                                                   "PURSE", "1003", "g"}));
    // The text of the down row is grey; the text blocks end on the camera they found.
    auto calls = since(from);
    auto grey = std::find_if(calls.begin(), calls.end(), [](const FsfCall& k) {
        return k.fn == "FSF_SetFontColor" && k.a == std::vector<s32>{128, 128, 128, 255};
    });
    EXPECT_NE(grey, calls.end());
    auto areas = fsf_calls("FSF_SetDispArea");
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_EQ(areas[0].a, (std::vector<s32>{16, 63, 474, 114, 0}));
    EXPECT_EQ(areas[1].a, (std::vector<s32>{16, 195, 480, 30, 0}));
    EXPECT_EQ(areas[2].a, (std::vector<s32>{16, 227, 480, 30, 0}));
    EXPECT_EQ(areas[3].a, (std::vector<s32>{16, 195, 480, 226, 0}));
    EXPECT_EQ(fsf_camera, 0);
    EXPECT_EQ(fsf_calls("FSF_FlagOn").size(), 2u);
}

TEST_F(ResultsDrawTest, TheFirstEmptyItemEndsTheList) {
    seat({{5, 450}});
    put_text(GlbItemRec::at(5), "Potion");
    put_text(GlbItemRec::at(7), "Elixir");
    start(0, 0, {{{5, 1}, {0xFFFF, 1}, {7, 1}}});
    call(c, 0, f(F.SNTEND_DrawText), work());
    auto p = printed();
    EXPECT_EQ(std::count(p.begin(), p.end(), "Potion"), 1);
    EXPECT_EQ(std::count(p.begin(), p.end(), "Elixir"), 0);
}

TEST_F(ResultsDrawTest, LevelUpLabelsAndBand) {
    seat({{5, 450}, {3, 250}});
    start(0, 0);
    call(c, 0, f(F.SNTEND_DrawInit));
    // A level-up found by the count becomes the row's effect in the drawing.
    SntEndMemberRec::levelups.set(c, row(1), 1);
    call(c, 0, f(F.SNTEND_DrawText), work());
    EXPECT_EQ(levelups(1), 0);
    EXPECT_EQ(sounds, std::vector<u32>{257});
    const s32 L = 969 + 9, B = 966 + 9;
    for (s32 p = L; p < L + 5; p++) {
        EXPECT_FALSE(shown(p));
        EXPECT_EQ(a(p, 2), 255);
    }
    EXPECT_TRUE(shown(B) && shown(B + 1));
    EXPECT_EQ(a(B, 1), 0);
    auto effect = [&] { call(c, 0, f(F.SNTEND_LevelUpEffect), work()); };
    // Running: a label every 4 frames from the first; the band's inner edges
    // rise by 32 to 128, its outer edges stay 0.
    std::vector<int> label_frames;
    for (int fr = 1; fr <= 24; fr++) {
        std::vector<bool> before;
        for (s32 p = L; p < L + 5; p++) before.push_back(shown(p));
        effect();
        for (s32 j = 0; j < 5; j++)
            if (!before[(size_t)j] && shown(L + j)) label_frames.push_back(fr);
        if (fr <= 4) {
            EXPECT_EQ(a(B, 1), 32 * fr);
            EXPECT_EQ(a(B, 2), 32 * fr);
            EXPECT_EQ(a(B + 1, 0), 32 * fr);
            EXPECT_EQ(a(B + 1, 3), 32 * fr);
        }
        if (fr == 5) {
            EXPECT_EQ(a(L, 0), 255);  // the first fades from the frame after the second shows
        }
        if (fr == 6) {
            EXPECT_EQ(a(L, 0), 223);
            EXPECT_EQ(a(L, 3), 223);
        }
    }
    EXPECT_EQ(label_frames, (std::vector<int>{1, 5, 9, 13, 17}));
    EXPECT_EQ(a(B, 1), 128);
    EXPECT_EQ(a(B, 0), 0);
    EXPECT_EQ(a(B + 1, 1), 0);
    EXPECT_EQ(a(L, 0), 0);
    EXPECT_EQ(a(L + 4, 0), 255);  // the fifth stays
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 257), 1);
    // Row 0 never levelled: its prims are untouched.
    EXPECT_FALSE(shown(969) || shown(966));

    // Another level-up starts the effect over.
    SntEndMemberRec::levelups.set(c, row(1), 1);
    call(c, 0, f(F.SNTEND_DrawText), work());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 257), 2);
    EXPECT_FALSE(shown(L + 4));
    EXPECT_EQ(a(L, 0), 255);
    EXPECT_EQ(a(B, 1), 0);
}

TEST_F(ResultsDrawTest, ReleaseUnlinksTheWindowInOrder) {
    seat({{5, 450}});
    start(0, 0);
    call(c, 0, f(F.SNTEND_DrawInit));
    unlinked.clear();
    call(c, 0, f(F.SNTEND_DrawRelease));
    ASSERT_EQ(unlinked.size(), 78u);
    for (s32 i = 0; i < 78; i++) EXPECT_EQ(unlinked[(size_t)i], 941 + i);
    for (s32 n : linked_prims()) EXPECT_FALSE(n >= 941 && n <= 1018) << n;
}
