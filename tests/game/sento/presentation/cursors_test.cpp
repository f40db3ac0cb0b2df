// The target cursors: set up per list position, kept while the list names
// the same unit, taken down past a shorter list and all at the erase, with
// an enemy's fourth part and its status marks.
#include <set>

#include "game/sento/stage/stage_access.h"
#include "support/game/sento/stage/stage_fixture.h"

namespace {

class CursorsTest : public StageFixture {
protected:
    static constexpr u32 FIRST = 1509;
    u32 work_ = 0;
    std::set<u32> linked;  // the prims linked, from the calls seen

    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(fn(S.SES_GetModelID), [](EeCtx* c) { ret(c, 300 + arg<u8>(c, 0)); }, "SES_GetModelID");
        for (s32 u = 0; u < 11; u++) node_pos[{300 + u, 3}] = {100.0f + (float)u, 50.0f, 7.5f};
        for (u32 n = 0; n < 11; n++) {
            wr8(c, rec(n) + 1, 0xFF);
            wr16(c, rec(n) + 6, (u16)(FIRST + 7 * n));
            wr8(c, rec(n) + 8, 0);
        }
        // Part j: texture index j, flag bits j + 1, u 8j, v 4, w 32 + 2j, h 16,
        // offsets (-4 + j, 6).
        for (u32 j = 0; j < 4; j++) {
            u32 r = at(S.SesCursorPartTbl) + 12 * j;
            put(r, {(u8)j, (u8)(j + 1)});
            wr16(c, r + 2, (u16)(8 * j));
            wr16(c, r + 4, 4);
            wr16(c, r + 6, (u16)(32 + 2 * j));
            wr16(c, r + 8, 16);
            put(r + 10, {(u8)(s8)(-4 + (s32)j), 6});
        }
        put(at(S.SesCursorColour), {10, 20, 30, 40, 26, 36, 46, 56, 200, 100, 0, 255, 40, 100, 160, 255});
        // Mark k: texture row 4 - k, prims first + 4 + {0, 0, 1, 2, 2}, offsets (10k, -3).
        s16 offsets[] = {0, 0, 1, 2, 2};
        for (u32 k = 0; k < 5; k++) {
            u32 r = at(S.SesCursorMarkTbl) + 8 * k;
            wr16(c, r, (u16)(4 - k));
            wr16(c, r + 2, (u16)offsets[k]);
            wr16(c, r + 4, (u16)(10 * k));
            wr16(c, r + 6, (u16)-3);
            wr32(c, at(S.SesCursorMarkTex) + 4 * (4 - k), 10 + k);
            wr16(c, at(S.SesCursorMarkTexSlot) + 4 * (10 + k), (u16)(180 + k));
        }
        // The scene task's record, its work at +4.
        u32 task = scratch(16);
        work_ = scratch(16);
        wr32(c, task + 4, work_);
        wr32(c, at(S.SesSceneTaskRec), task);
        for (u32 e = 0; e < 5; e++) enemy(e, (u16)(10 + e), 1000, 0, 0, 50, (s8)(e + 1));
        teki_kodo = {{1, 4}, {2, 5}};
        calls.clear();
    }
    static u32 rec(u32 n) { return at(S.SesCursorRec) + 236 * n; }
    void status(u32 unit, u16 bits) { GlbEnemySlotRec::charJyotai.set(c, GlbEnemySlotRec::at(unit - 6), bits); }
    void show(std::initializer_list<u8> units) {
        u32 list = scratch(16);
        u32 i = 0;
        for (u8 u : units) wr8(c, list + i++, u);
        if (i < 16) wr8(c, list + i, 0xFF);
        disp(list);
    }
    void disp(u32 list) {
        calls.clear();
        run(S.SES_CursorDisp, {list});
        follow_links();
    }
    void erase() {
        calls.clear();
        run(S.SES_CursorErase);
        follow_links();
    }
    void follow_links() {
        for (const FakeCall& k : calls) {
            if (k.addr == addr_of::B3D_Link2DDrawPrim) {
                EXPECT_TRUE(linked.insert((u32)k.a[0]).second) << k.a[0];
            }
            if (k.addr == addr_of::B3D_UnLink2DDrawPrim) {
                EXPECT_EQ(linked.erase((u32)k.a[0]), 1u) << k.a[0];
            }
        }
    }
    static std::set<u32> prims(u32 n, std::initializer_list<u32> which) {
        std::set<u32> s;
        for (u32 k : which) s.insert(FIRST + 7 * n + k);
        return s;
    }
    static std::set<u32> both(std::set<u32> a, const std::set<u32>& b) {
        a.insert(b.begin(), b.end());
        return a;
    }
    u8 display() { return rd8(c, work_ + 4); }
    float fl(u32 n, u32 off) { return ld<float>(c, rec(n) + off); }
};

TEST_F(CursorsTest, ListsSevenEightThenSevenTakeDownTheSecond) {
    status(8, 0x0004);  // unit 8: mark 0
    show({7, 8});
    EXPECT_EQ(linked, both(prims(0, {0, 1, 2, 3}), prims(1, {0, 1, 2, 3, 4})));
    EXPECT_EQ(display(), 1);
    EXPECT_EQ(rd8(c, rec(1) + 8), 0x01);
    EXPECT_EQ(ld<s8>(c, rec(0) + 2), 4);  // enemy 1's intention
    EXPECT_EQ(ld<s8>(c, rec(1) + 2), 5);

    // The same list again changes nothing.
    show({7, 8});
    EXPECT_TRUE(calls.empty());

    show({7});
    EXPECT_EQ(linked, prims(0, {0, 1, 2, 3}));
    EXPECT_TRUE(calls_to(fn(S.SES_GetModelID)).empty());  // position 0 is left as it was
    EXPECT_EQ(rd8(c, rec(1) + 1), 0xFF);
    EXPECT_EQ(rd8(c, rec(1) + 8), 0);
    EXPECT_EQ(display(), 1);
}

TEST_F(CursorsTest, EmptyListChangesNothing) {
    show({1, 9});
    wr8(c, work_ + 4, 7);
    show({});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(display(), 7);
    EXPECT_EQ(rd8(c, rec(1) + 1), 9);
}

TEST_F(CursorsTest, ListIsReadToItsEleventhEntryOnly) {
    u32 list = scratch(16);
    for (u32 i = 0; i < 12; i++) wr8(c, list + i, (u8)(i % 6));
    disp(list);
    EXPECT_EQ(calls_to(fn(S.SES_GetModelID)).size(), 11u);
    EXPECT_EQ(rd8(c, rec(10) + 1), 4);
    EXPECT_EQ(linked.size(), 33u);
}

TEST_F(CursorsTest, PartsAreSetUpFromTheirRowsAndTheSidesColours) {
    project = [](float in[3], float out[3]) {
        out[0] = in[0] * 2;
        out[1] = in[1] + 1;
        out[2] = in[2];
    };
    // What an earlier cursor left: a running pulse, and a velocity that
    // set-up does not write.
    wr16(c, rec(0) + 4, 0x1234);
    st<float>(c, rec(0) + 60, 5.0f);
    show({2, 6});
    auto proj = main_calls_to(&DllMainCalls::B3D_WorldToScreenPos);
    ASSERT_EQ(proj.size(), 2u);
    EXPECT_EQ(proj[0].a[3], 1u);
    EXPECT_EQ(proj[0].a[4], 3u);
    auto ltm = main_calls_to(&DllMainCalls::B3D_ModelGetLTM);
    EXPECT_EQ(ltm[0].a[0], 302u);
    EXPECT_EQ(ltm[0].a[1], 3u);

    u32 p = prim(FIRST + 1);  // unit 2's left side at (204, 51, 7.5)
    EXPECT_EQ(B3D2DPrim::flags.get(c, p), 0x521);
    EXPECT_EQ(B3D2DPrim::camera.get(c, p), 3);
    EXPECT_EQ(B3D2DPrim::blend.get(c, p), 1);
    EXPECT_EQ(B3D2DPrim::priority.get(c, p), 254);
    EXPECT_EQ(B3D2DPrim::layer.get(c, p), 3);
    EXPECT_EQ(B3D2DPrim::texture.get(c, p), 168);
    EXPECT_EQ(B3D2DPrim::u.get(c, p), 8);
    EXPECT_EQ(B3D2DPrim::w.get(c, p), 34);
    EXPECT_EQ(B3D2DPrim::pivotX.get(c, p), 17);
    EXPECT_EQ(B3D2DPrim::pivotY.get(c, p), 8);
    EXPECT_EQ(B3D2DPrim::scale.get(c, p), 1.0f);
    EXPECT_EQ(B3D2DPrim::x.get(c, p), 201.0f);
    EXPECT_EQ(B3D2DPrim::y.get(c, p), 57.0f);
    EXPECT_EQ(B3D2DPrim::z.get(c, p), 7.5f);
    EXPECT_EQ(rd32(c, p + 24), 0x281E140Au);  // the player side's start colour
    EXPECT_EQ(fl(0, 24), 201.0f);             // its position kept
    EXPECT_EQ(fl(0, 28), 57.0f);

    // The record's pulse: colour, colour steps, the side parts' swing.
    EXPECT_EQ(fl(0, 204), 10.0f);
    EXPECT_EQ(fl(0, 220), 1.0f);  // (26 - 10) / 16
    for (u32 off : {72u, 120u}) {
        EXPECT_EQ(fl(0, off), -1.568f);
        EXPECT_EQ(fl(0, off + 12), 1.568f);
    }
    EXPECT_EQ(rd16(c, rec(0) + 4), 0);  // the pulse starts again
    EXPECT_EQ(fl(0, 60), 5.0f);
    EXPECT_EQ(fl(0, 168), 0.098f);
    EXPECT_EQ(fl(0, 180), -0.098f);
    EXPECT_EQ(ld<s8>(c, rec(0) + 2), -1);
    EXPECT_EQ(ld<s8>(c, rec(0) + 3), -1);

    // The enemy: its colours, an opaque white fourth part, its intention
    // and charge.
    EXPECT_EQ(rd32(c, prim(FIRST + 7) + 24), 0xFF0064C8u);
    EXPECT_EQ(rd32(c, prim(FIRST + 7 + 3) + 24), 0xFFFFFFFFu);
    EXPECT_EQ(fl(1, 220 + 8), 10.0f);  // (160 - 0) / 16
    EXPECT_EQ(fl(1, 220), -10.0f);     // (40 - 200) / 16
    EXPECT_EQ(ld<s8>(c, rec(1) + 3), 1);
    EXPECT_EQ(linked, both(prims(0, {0, 1, 2}), prims(1, {0, 1, 2, 3})));
}

TEST_F(CursorsTest, StatusBitsChooseTheMarks) {
    struct Case {
        u16 bits;
        u8 marks;
        std::initializer_list<u32> prims;  // beyond first + 3
    } cases[] = {
        {0x0006, 0x01, {4}},        // 0x0004 hides 0x0002
        {0x0030, 0x08, {6}},        // 0x0010 hides 0x0020
        {0x0003, 0x06, {4, 5}},
        {0x0021, 0x14, {5, 6}},
        {0x0000, 0x00, {}},
    };
    for (const Case& k : cases) {
        status(9, k.bits);
        show({9});
        EXPECT_EQ(rd8(c, rec(0) + 8), k.marks) << k.bits;
        EXPECT_EQ(linked, both(prims(0, {0, 1, 2, 3}), prims(0, k.prims))) << k.bits;
        erase();
        EXPECT_TRUE(linked.empty()) << k.bits;
    }
    // A mark's prim: its texture through the two tables, 24 x 24 about its
    // middle, placed by its offsets.
    status(9, 0x0010);
    show({9});
    u32 p = prim(FIRST + 6);
    EXPECT_EQ(B3D2DPrim::flags.get(c, p), 0x501);
    EXPECT_EQ(B3D2DPrim::texture.get(c, p), 183);
    EXPECT_EQ(B3D2DPrim::w.get(c, p), 24);
    EXPECT_EQ(B3D2DPrim::pivotY.get(c, p), 12);
    EXPECT_EQ(B3D2DPrim::x.get(c, p), 139.0f);
    EXPECT_EQ(B3D2DPrim::y.get(c, p), 47.0f);
    EXPECT_EQ(rd32(c, p + 24), 0xFFFFFFFFu);
    EXPECT_EQ(ld<s8>(c, rec(0) + 2), 0);  // no intention scripted for enemy 3
    EXPECT_EQ(ld<s8>(c, rec(0) + 3), 4);
}

TEST_F(CursorsTest, ChangingSidesAtAPositionLeavesNoPartBehind) {
    status(6, 0x0001);
    show({6});
    // An enemy cursor replaced by a player-side one takes its fourth part
    // and its marks down.
    show({0});
    EXPECT_EQ(linked, prims(0, {0, 1, 2}));
    EXPECT_EQ(rd8(c, rec(0) + 8), 0);
    // And an enemy cursor in place of a player-side one gets its fourth part.
    show({7});
    EXPECT_EQ(linked, prims(0, {0, 1, 2, 3}));
    // An enemy after an enemy keeps the parts linked and swaps the marks.
    status(8, 0x0010);
    show({8});
    EXPECT_EQ(linked, prims(0, {0, 1, 2, 3, 6}));
    status(9, 0x0004);
    show({9});
    EXPECT_EQ(linked, prims(0, {0, 1, 2, 3, 4}));
    EXPECT_EQ(rd8(c, rec(0) + 8), 0x01);
    erase();
    EXPECT_TRUE(linked.empty());
}

TEST_F(CursorsTest, EraseTakesEveryCursorDown) {
    status(10, 0x0024);
    show({10, 3, 6});
    erase();
    EXPECT_TRUE(linked.empty());
    EXPECT_EQ(display(), 0);
    for (u32 n = 0; n < 3; n++) {
        EXPECT_EQ(rd8(c, rec(n) + 1), 0xFF) << n;
        EXPECT_EQ(rd8(c, rec(n) + 8), 0) << n;
    }
    erase();
    EXPECT_TRUE(calls.empty());
}

TEST_F(CursorsTest, WithoutASceneTaskNoDisplayByteIsWritten) {
    wr32(c, at(S.SesSceneTaskRec), 0);
    u32 stray = scratch(16);
    wr32(c, 4, stray);  // what a record at 0 would point its work at
    show({1});
    erase();
    EXPECT_EQ(rd8(c, stray + 4), 0);
    show({1});
    EXPECT_EQ(rd8(c, stray + 4), 0);
    wr32(c, 4, 0);
}
}  // namespace
