/*
 * Runs a message window through its life: the open call fills a work from the message's kind, the
 * next frame builds the quads, later frames print the text and read the pad, and a close request
 * takes everything away one frame on. The tests write the message's type into the table before
 * opening, because the open call already copies it into the work. From there they check the work
 * by offset, the quads' corners and the log of faked calls. Cases begin with a fresh task list, so
 * a window left open by one case does not reach the next.
 */
#include "card_window_fixture.h"
#include "game/dll_main_calls.h"

namespace {

class McWindowTest : public CardWindowTest {
protected:
    void SetUp() override {
        CardWindowTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so it has to be
        // asked for here before any code is patched.
        if (HasFatalFailure()) return;
        // The calls inside the window's own code are redirected to the logging fakes. The frame
        // prims the toolkit would build therefore do not exist unless a test adds them.
        put_jal(at(SV.MCW_WIN_NormalDrawInit_jal), WIN_INIT);
        put_jal(at(SV.MCW_WIN_NormalDraw_jal), WIN_DRAW);
    }
    // An entry is 257 bytes, the type byte and then the text from +1, so kind 3 begins 771 bytes
    // into the table.
    u32 entry(s32 kind) { return at(SV.MCW_MsgTable) + 257 * (u32)kind; }
    // A window of `kind` whose message is of `type`, past its first frame.
    void open(s32 kind, u8 type) {
        wr8(c, entry(kind), type);
        run(SV.MCW_OpenMcWindow, {(u32)kind});
        pad(0, 0);
        frame();
        calls.clear();
    }
    // The cell points to the task record, whose +4 points to the work. After the close has
    // finished the cell is 0 and this chain no longer leads anywhere.
    u32 work() { return rd32(c, rd32(c, at(SV.MCW_McWindowTaskRec)) + 4); }
    s32 key() { return run(SV.MCW_GetMcWindowKey); }
};

TEST_F(McWindowTest, GeometryAndTransferTotalByKind) {
    struct Case {
        s32 kind, top, height, choice, total;
    } cases[] = {{6, 116, 216, 154, 90816}, {14, 130, 188, 130, 90816}, {17, 104, 240, 178, 90816},
                 {18, 92, 264, 202, 90816}, {3, 148, 152, 92, 61542},   {0, 148, 152, 92, 90816}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        init_tasks();
        wr8(c, entry(k.kind), 2);
        run(SV.MCW_OpenMcWindow, {(u32)k.kind});
        u32 w = work();
        EXPECT_EQ(rd32(c, w), 0u);
        EXPECT_EQ((s32)rd32(c, w + 8), -1);
        EXPECT_EQ((s32)rd32(c, w + 12), k.total);
        EXPECT_EQ((s32)rd32(c, w + 16), k.top);
        EXPECT_EQ((s32)rd32(c, w + 20), k.height);
        EXPECT_EQ((s32)rd32(c, w + 24), k.choice);
        // The kinds differ in height but share a centre line: 116 + 216 / 2 and 92 + 264 / 2 both
        // give 224.
        EXPECT_EQ(k.top + k.height / 2, 224);
        EXPECT_EQ(rd8(c, w + 28), 2);
        EXPECT_EQ(rd8(c, w + 30), 1);
        EXPECT_EQ(run(SV.MCW_OpenMcWindowIsEnd), 0);
        pad(0, 0);
        frame();
        EXPECT_EQ(run(SV.MCW_OpenMcWindowIsEnd), 1);
        u32 info = at(SV.MCW_WinInfo);
        ASSERT_EQ(calls_to(WIN_INIT).size(), 1u);
        EXPECT_EQ((u32)calls_to(WIN_INIT)[0].a[0], info);
        // The second word is the first frame prim. The frame takes 1727 to 1731, which is why the
        // window's own quads start at 1732.
        const s32 want[] = {3, 1727, 80, k.top, 352, k.height, 255, 255, 13};
        for (u32 i = 0; i < 9; i++) EXPECT_EQ((s32)rd32(c, info + 4 * i), want[i]) << "+" << 4 * i;
        EXPECT_EQ(linked, (std::set<s32>{1732, 1733, 1734, 1735, 1736, 1737}));
        for (s32 n = 1732; n <= 1737; n++) EXPECT_FALSE(shown(n)) << n << " after the set-up";
        // The choice bar on the second line at first.
        EXPECT_EQ(qy(1732, 0), (float)(k.top + k.choice + 9 + 24));
        EXPECT_EQ(qy(1732, 2), (float)(k.top + k.choice + 9 + 24 + 20));
        // The set-up frame links the quads hidden. This second frame turns on the choice bar, and
        // type 2 keeps the five progress quads off.
        frame();
        EXPECT_TRUE(shown(1732));
        for (s32 n = 1733; n <= 1737; n++) EXPECT_FALSE(shown(n)) << n << " in a choice window";
        calls.clear();
    }
}

TEST_F(McWindowTest, TextArgumentsByKind) {
    fake(dll_main_calls.MC_GetPort.addr, [](EeCtx* c) { ret(c, 1); });
    struct Case {
        s32 kind;
        // With the port fake answering 1, kind 1 prints 2, the port counted from one. The other
        // kinds here expect 94.
        u64 arg;
    } cases[] = {{1, 2}, {9, 94}, {17, 94}, {18, 94}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        init_tasks();
        open(k.kind, 0);
        frame();
        auto p = prints();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].text, entry(k.kind) + 1);
        EXPECT_EQ(p[0].a1, k.arg);
        auto area = calls_to(addr_of::FSF_SetDispArea);
        ASSERT_EQ(area.size(), 1u);
        const s32 top = k.kind == 17 ? 104 : k.kind == 18 ? 92 : 148;
        EXPECT_EQ((s32)area[0].a[0], 95);
        EXPECT_EQ((s32)area[0].a[1], top + 10);
        EXPECT_EQ((s32)area[0].a[2], 352);
        // The fake answers 7 to each call, so a second call with 7 shows that the first call's
        // answer was kept and handed back.
        auto spacing = calls_to(addr_of::FSF_SetLineSpace);
        ASSERT_EQ(spacing.size(), 2u);
        EXPECT_EQ(spacing[0].a[0], 24u);
        EXPECT_EQ(spacing[1].a[0], 7u) << "the previous spacing comes back";
        calls.clear();
    }
}

// The cursor toggles first, then the answer; circle cancels whatever the
// cursor, and cross on the second line answers with the cancel sound.
TEST_F(McWindowTest, ChoiceWindowAnswers) {
    struct Case {
        u8 type;
        u16 trg;
        s32 key, cursor;
        std::vector<u32> sounds;
    } cases[] = {
        {2, 0x40, 1, 1, {254}},          {3, PAD_UP | 0x40, 0, 0, {252, 253}}, {2, PAD_DOWN, -1, 0, {252}},
        {2, PAD_UP | 0x20, 1, 0, {252, 254}}, {2, 0x20 | 0x40, 1, 1, {254}},        {2, 0, -1, 1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (int)k.type << " " << k.trg);
        init_tasks();
        open(14, k.type);
        pad(k.trg, k.trg);
        frame();
        EXPECT_EQ(key(), k.key);
        EXPECT_EQ(rd8(c, work() + 30), k.cursor);
        EXPECT_EQ(sounds(), k.sounds);
        EXPECT_EQ(qy(1732, 0), (float)(130 + 130 + 9 + 24 * k.cursor));
        auto p = prints();
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[1].text, at(SV.MCW_ChoiceText0));
        EXPECT_EQ(p[1].x, 16.0f);
        EXPECT_EQ(p[1].y, 130.0f);
        EXPECT_EQ(p[2].text, at(SV.MCW_ChoiceText1));
        EXPECT_EQ(p[2].y, 154.0f);
        calls.clear();
    }
    // The key stays until a later press overwrites it.
    pad(0, 0);
    frame();
    EXPECT_EQ(key(), -1);
    pad(0, 0x40);
    frame();
    EXPECT_EQ(key(), 1);
    pad(0, 0);
    frame();
    EXPECT_EQ(key(), 1);
}

TEST_F(McWindowTest, AcknowledgeTakesCircleOrCross) {
    for (u16 trg : {(u16)0x20, (u16)0x40, (u16)PAD_UP}) {
        SCOPED_TRACE(trg);
        init_tasks();
        // Type 1 has no choice lines: both buttons answer 0 with sound 253, and the bar stays
        // hidden.
        open(5, 1);
        pad(trg, trg);
        frame();
        EXPECT_EQ(key(), trg == PAD_UP ? -1 : 0);
        EXPECT_EQ(sounds(), trg == PAD_UP ? std::vector<u32>{} : std::vector<u32>{253});
        EXPECT_FALSE(shown(1732));
        calls.clear();
    }
}

// Half of a save's 90,816 bytes fills 100 pixels; the data file's full
// size passes the total and fills the background's 200; a write that starts
// over counts its bytes twice and still fills no more.
TEST_F(McWindowTest, ProgressFillFollowsTheTransfer) {
    u32 moved = 0;
    fake(dll_main_calls.MC_GetSLSize.addr, [&](EeCtx* c) { ret(c, moved); });
    struct Case {
        s32 kind;
        u32 moved;
        float width;
    } cases[] = {{10, 0, 0}, {10, 45408, 100}, {10, 91226, 200}, {13, 2 * 90816, 200}, {3, 30771, 100}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.kind << " " << k.moved);
        init_tasks();
        open(k.kind, 4);
        EXPECT_EQ(qx(1737, 1), 152.0f) << "no fill before the first frame shown";
        // Set only after the opening, so during the set-up frame the fake still answers the
        // previous case's bytes. The third case opens with 45,408 reported and must still show no
        // fill.
        moved = k.moved;
        frame();
        for (s32 n = 1733; n <= 1737; n++) EXPECT_TRUE(shown(n)) << n;
        EXPECT_FALSE(shown(1732));
        // Corners run round the quad: 0 and 3 are the fixed left edge, 1 and 2 the right edge that
        // moves.
        EXPECT_EQ(qx(1737, 0), 152.0f);
        EXPECT_EQ(qx(1737, 1), 152.0f + k.width);
        EXPECT_EQ(qx(1737, 2), 152.0f + k.width);
        EXPECT_EQ(qx(1737, 3), 152.0f);
    }
}

TEST_F(McWindowTest, CloseTakesTheWindowAwayAFrameLater) {
    open(0, 0);
    // They are put in by hand because the faked toolkit links nothing, and the close has to remove
    // them along with the window's own quads.
    for (s32 n = 1727; n <= 1731; n++) linked.insert(n);  // the frame the toolkit built
    run(SV.MCW_CloseMcWindow);
    EXPECT_EQ(rd8(c, work() + 29), 2);
    EXPECT_EQ(run(SV.MCW_CloseMcWindowIsEnd), 0);
    // Taken while the cell still holds it: the cell ends at 0, but the record's +8 is checked
    // afterwards to see that the task was deleted.
    u32 rec = rd32(c, at(SV.MCW_McWindowTaskRec));
    frame();
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(run(SV.MCW_CloseMcWindowIsEnd), 1);
    EXPECT_EQ(rd32(c, at(SV.MCW_McWindowTaskRec)), 0u);
    EXPECT_EQ(rd32(c, rec + 8), 0u);
}

}  // namespace
