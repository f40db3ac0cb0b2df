/*
 * Runs the save confirmation's task one frame at a time and checks the dialog it draws and the
 * answers it takes from the pad. The task and the tests share a small work block in guest memory,
 * reached through a record that holds its address. Setup installs the fakes, fills the tables the
 * task reads and resets the work; after each frame the tests read back the work, the drawn
 * primitives and the recorded calls.
 */
#include <gtest/gtest.h>

#include "game/common/save/save_records.h"
#include "game/main/core/game_pad.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using KW = SL_KakuninWork;

class SaveKakuninTest : public MapStateFixture {
protected:
    static constexpr u32 REC = TEST_DATA, WORK = TEST_DATA + 0x20;

    void SetUp() override {
        MapStateFixture::SetUp();
        // A fatal failure in the base setup only returns from that function, so it has to be
        // tested for here.
        if (HasFatalFailure()) return;
        b3d_fakes();
        for (u32 f : {addr_of::FSF_SetFont, addr_of::FSF_SetDispArea, addr_of::FSF_SetPriority,
                      addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus, addr_of::FSF_Print})
            fake(f);
        // Answers 17 as the earlier line space, a value the dialog does not set itself, so its
        // return in a later call shows the restore.
        fake(addr_of::FSF_SetLineSpace, [](EeCtx* c) { ret(c, 17u); });
        fake(addr_of::SNDDRV_StartSound);
        put_words(REC, {0, WORK});
        start();
        const u8 bar[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        for (u32 k = 0; k < 16; k++) wr8(c, at(SV.SL_KakuninBarRgba) + k, bar[k]);
        // The fractions show that alphas are cut, not rounded: 127.9 is expected as 127 and 64.5
        // as 64.
        put_f(at(SV.SL_KakuninLineAlphaL), {0.0f, 127.9f, 255.0f, 64.5f});
        put_f(at(SV.SL_KakuninLineAlphaR), {255.0f, 64.5f, 0.0f, 127.9f});
        put_text(at(SV.SL_KakuninText), "Save?");
    }
    // The work as the Start leaves it.
    void start() {
        // Clearing the trigger along with the work keeps the last press of one case out of the
        // next case's first frames.
        put_words(WORK, {0, 0, 0, 1});
        SYS_PadTrg.set(c, 0);
    }
    void frame() { run(SV.SL_SaveKakuninTask, {REC}); }
    std::vector<u32> sounds() const {
        std::vector<u32> out;
        for (const FakeCall& k : calls_to(addr_of::SNDDRV_StartSound)) out.push_back((u32)k.a[0]);
        return out;
    }
    // A free quad's corners, x and y in turn.
    std::vector<float> corners(s32 n) const {
        // The quad keeps four x floats from 104 and then four y floats from 120, so corner 2 is
        // read from 112 and 128.
        std::vector<float> out;
        for (u32 k = 0; k < 4; k++) out.push_back(f32(prim(n) + 104 + 4 * k)), out.push_back(f32(prim(n) + 120 + 4 * k));
        return out;
    }
    std::vector<u8> bytes(u32 a, u32 n) const {
        std::vector<u8> out;
        for (u32 k = 0; k < n; k++) out.push_back(rd8(c, a + k));
        return out;
    }
};

TEST_F(SaveKakuninTest, TheFirstFrameBuildsTheDialogWithTheBarHidden) {
    frame();
    EXPECT_EQ(KW::phase.get(c, WORK), 1);
    EXPECT_EQ(linked, (std::set<s32>{1727, 1728, 1729, 1730, 1731, 1732, 1733}));
    // Two 512 by 224 pieces, one below the other, cover a height of 448.
    for (auto [n, y] : {std::pair<s32, float>{1727, 0.0f}, {1728, 224.0f}}) {
        u32 p = prim(n);
        EXPECT_EQ(rd16(c, p + 8), 0x0F81);
        EXPECT_EQ(bytes(p + 12, 4), (std::vector<u8>{3, 1, 1, 3}));
        EXPECT_EQ(bytes(p + 24, 4), (std::vector<u8>{5, 5, 5, 255}));
        EXPECT_EQ((s16)rd16(c, p + 40), -1);
        EXPECT_EQ(rd16(c, p + 46), 512);
        EXPECT_EQ(rd16(c, p + 48), 224);
        EXPECT_EQ(f32(p + 56), 1.0f);
        EXPECT_EQ(f32(p + 68), y) << n;
    }
    // Each of the two lines is a left and a right quad meeting at x 256. Corners run top left, top
    // right, bottom right, bottom left, and the alphas follow the same order.
    struct Line {
        s32 n;
        float x0, y0;
        std::vector<u8> alphas;
    } lines[] = {{1729, 0, 106, {0, 127, 255, 64}}, {1731, 256, 106, {255, 64, 0, 127}},
                 {1730, 0, 266, {0, 127, 255, 64}}, {1732, 256, 266, {255, 64, 0, 127}}};
    for (const Line& l : lines) {
        u32 p = prim(l.n);
        EXPECT_EQ(rd16(c, p + 8), 0x4F85) << l.n;
        EXPECT_EQ(bytes(p + 12, 4), (std::vector<u8>{3, 1, 2, 3}));
        EXPECT_EQ(corners(l.n), (std::vector<float>{l.x0, l.y0, l.x0 + 256, l.y0, l.x0 + 256, l.y0 + 2, l.x0, l.y0 + 2}));
        for (u32 k = 0; k < 4; k++) {
            EXPECT_EQ(bytes(p + 24 + 4 * k, 3), (std::vector<u8>{0, 92, 205}));
            EXPECT_EQ(rd8(c, p + 27 + 4 * k), l.alphas[k]) << l.n << " corner " << k;
        }
        EXPECT_EQ((s16)rd16(c, p + 152), -1);
    }
    u32 bar = prim(1733);
    // Bit 0 is clear here and set in the lines' 0x4F85; the pad test reads that bit as the bar
    // being shown.
    EXPECT_EQ(rd16(c, bar + 8), 0x4F84);
    EXPECT_EQ(bytes(bar + 12, 4), (std::vector<u8>{3, 2, 10, 3}));
    EXPECT_EQ(bytes(bar + 24, 16), bytes(at(SV.SL_KakuninBarRgba), 16));
    EXPECT_EQ(corners(1733), (std::vector<float>{100, 224, 180, 224, 180, 248, 100, 248}));
    // The question, with the line space put back.
    EXPECT_EQ(calls_to(addr_of::FSF_Print).at(0).a[0], at(SV.SL_KakuninText));
    auto space = calls_to(addr_of::FSF_SetLineSpace);
    ASSERT_EQ(space.size(), 2u);
    EXPECT_EQ(space[0].a[0], 24u);
    EXPECT_EQ(space[1].a[0], 17u);
    auto area = calls_to(addr_of::FSF_SetDispArea).at(0);
    EXPECT_EQ((std::vector<u64>{area.a[0], area.a[1], area.a[2], area.a[3]}), (std::vector<u64>{100, 132, 512, 448}));
}

// Input counts only once the pad is handed over, and only the first
// answer: a direction moves first, circle cancels over cross, cross
// decides for the choice under the cursor (which starts on "do not save").
TEST_F(SaveKakuninTest, AnswersByThePad) {
    // An answer of 0 means still undecided, 1 save and 2 do not save. Down from cursor 1 wraps to
    // 0, and up with down moves only once, since two moves would end on 1 again.
    struct Case {
        const char* what;
        u16 pad;
        s32 answer, cursor;
        std::vector<u32> sounds;
    } cases[] = {
        {"cross at once", 0x0040, 2, 1, {254}},
        {"up, cross", 0x1040, 1, 0, {252, 253}},
        {"down, circle", 0x4020, 2, 0, {252, 254}},
        {"circle and cross", 0x0060, 2, 1, {254}},
        {"up and down", 0x5000, 0, 0, {252}},
        {"a shoulder button", 0x0004, 0, 1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        start();
        calls.clear();
        frame();
        SYS_PadTrg.set(c, k.pad);
        frame();  // the pad is not handed over yet
        EXPECT_EQ(KW::cursor.get(c, WORK), 1);
        EXPECT_EQ(KW::answer.get(c, WORK), 0);
        EXPECT_EQ(rd16(c, prim(1733) + 8) & 1, 0);
        // The trigger is already set, yet the first frame after the handover only shows the bar;
        // the press counts from the frame after that.
        KW::padOn.set(c, WORK, 1);
        frame();  // the bar shows
        EXPECT_EQ(rd16(c, prim(1733) + 8) & 1, 1);
        EXPECT_TRUE(sounds().empty());
        frame();
        EXPECT_EQ(KW::answer.get(c, WORK), k.answer);
        EXPECT_EQ(KW::cursor.get(c, WORK), k.cursor);
        EXPECT_EQ(sounds(), k.sounds);
        // Rows are 24 high from 200: cursor 0 gives 200 to 224, cursor 1 gives 224 to 248.
        float top = 200.0f + 24.0f * (float)k.cursor;
        EXPECT_EQ(corners(1733), (std::vector<float>{100, top, 180, top, 180, top + 24, 100, top + 24}));
        if (k.answer == 0) continue;
        // Up with cross would move the cursor in every answered case if input were still read, so
        // an unchanged cursor proves the dialog is closed to the pad.
        SYS_PadTrg.set(c, 0x1040);
        frame();  // answered: nothing changes any more
        EXPECT_EQ(KW::answer.get(c, WORK), k.answer);
        EXPECT_EQ(KW::cursor.get(c, WORK), k.cursor);
    }
}

}  // namespace
