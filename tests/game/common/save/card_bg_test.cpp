/*
 * Opens and closes the card screens' backdrop and runs their fade with the disc, FIFO and texture
 * calls faked, then checks the prims left in memory. Fields are read by raw byte offset from
 * prim(n), and the fixture's linked and live.textures sets show what is on screen and which
 * textures exist. The backdrop test closes what it opened, so the closing checks depend on the
 * open having worked. The fade test steps the task list one frame at a time and asks for the end
 * before each step.
 */
#include <gtest/gtest.h>

#include "game/dll_main_calls.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {

class CardBgTest : public MapStateFixture {
protected:
    // The four x floats fill offsets 104 to 119 and the y floats start at 120, so k must stay
    // within 0 to 3; k = 4 would read the first y.
    float qx(s32 n, u32 k) { return ld<float>(c, prim(n) + 104 + 4 * k); }
    float qy(s32 n, u32 k) { return ld<float>(c, prim(n) + 120 + 4 * k); }
    // Offset 27 is the top byte of the little-endian colour word at 24: a word of 0xFF050505 gives
    // 0xFF here.
    u8 alpha(s32 n) { return rd8(c, prim(n) + 27); }
};

// The picture file's entries carry two flag bits below the offset; the
// file's block is locked while the textures are made, then let go.
TEST_F(CardBgTest, BackdropFromThePictureFileAndItsRemoval) {
    b3d_fakes();
    const u32 file = TEST_DATA, block = 7;
    // Entry i is word 3 + i, and its low two bits are not part of the offset: 0x1C0 | 3 has to
    // lead to file + 0x1C0.
    put_words(file, {0, 0, 0, 0x40 | 1, 0x80 | 2, 0x1C0 | 3});
    std::vector<std::string> order;
    // Adding 26000 lets the FIFO_GetHandle fake tell that its number came through this call.
    fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 26000); });
    fake(addr_of::FIFO_GetHandle, [&](EeCtx* c) {
        EXPECT_EQ(arg<s32>(c, 0), 0x6489 + 26000);
        ret(c, block);
    });
    fake(addr_of::FIFO_GetAddress, [&](EeCtx* c) { ret(c, file); });
    fake(dll_main_calls.FIFO_LockMemory.addr, [&](EeCtx*) { order.push_back("lock"); });
    fake(dll_main_calls.FIFO_UnLockMemory.addr, [&](EeCtx*) { order.push_back("unlock"); });
    fake(addr_of::FIFO_OpenMemory, [&](EeCtx* c) { order.push_back("open " + std::to_string(arg(c, 0))); });
    put_words(at(SV.SL_BgColorTable), {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00});

    // 0x16489 loses bit 16 and has to reach the disc call as 0x6489, or the handle check above
    // fails.
    run(SV.SL_OpenBgPicture, {0x16489});  // the number is a u16
    EXPECT_EQ(order, (std::vector<std::string>{"lock", "unlock", "open 7"}));
    auto tex = calls_to(addr_of::B3D_SetImageTexture);
    ASSERT_EQ(tex.size(), 3u);
    const u32 pictures[] = {file + 0x40, file + 0x80, file + 0x1C0};
    for (u32 i = 0; i < 3; i++) {
        EXPECT_EQ((u32)tex[i].a[0], pictures[i]) << i;
        EXPECT_EQ((s32)tex[i].a[1], 1);
        EXPECT_EQ((s32)tex[i].a[2], 0);
        EXPECT_EQ((s32)tex[i].a[3], -1);
        EXPECT_EQ((s32)tex[i].a[4], 64 + (s32)i);
    }
    EXPECT_EQ(live.textures, (std::set<s32>{64, 65, 66}));
    EXPECT_EQ(linked, (std::set<s32>{1738, 1739, 1740, 1741, 1742}));

    u32 p = prim(1738);
    EXPECT_EQ(rd16(c, p + 8), 0x4F81);
    EXPECT_EQ(rd8(c, p + 12), 3);
    EXPECT_EQ(rd8(c, p + 13), 1);
    EXPECT_EQ(rd8(c, p + 14), 0);
    EXPECT_EQ((s16)rd16(c, p + 152), 64);
    // The corner colours start at p + 24 in the table's order, so the first and the fourth pin
    // both ends of the copy.
    EXPECT_EQ(rd32(c, p + 24), 0x11223344u);
    EXPECT_EQ(rd32(c, p + 36), 0xDDEEFF00u);
    const float xs[4] = {0, 512, 512, 0}, ys[4] = {0, 0, 448, 448};
    for (u32 k = 0; k < 4; k++) {
        EXPECT_EQ(qx(1738, k), xs[k]);
        EXPECT_EQ(qy(1738, k), ys[k]);
        // The corners are stored a second time as 16-bit whole numbers, x from 88 and y from 96,
        // and must agree with the floats.
        EXPECT_EQ(rd16(c, p + 88 + 2 * k), (u16)xs[k]);
        EXPECT_EQ(rd16(c, p + 96 + 2 * k), (u16)ys[k]);
    }
    // The two bands cover y 0 to 69 and 411 to 480, the latter running past the picture's 448. The
    // 2-high strips at 60 and 430 lie inside them and have the higher priority number.
    struct Flat {
        s32 n, priority;
        float x, y;
        u16 w, h;
        u32 rgba;
    } flats[] = {{1739, 1, 1, 0, 512, 69, 0xFF050505},   {1740, 1, 1, 411, 512, 69, 0xFF050505},
                 {1741, 2, 0, 60, 512, 2, 0xFF2B325F}, {1742, 2, 0, 430, 512, 2, 0xFF2B325F}};
    for (const Flat& f : flats) {
        SCOPED_TRACE(f.n);
        u32 q = prim(f.n);
        EXPECT_EQ(rd16(c, q + 8), 0xF81);
        EXPECT_EQ(rd8(c, q + 12), 3);
        EXPECT_EQ(rd8(c, q + 13), 1);
        EXPECT_EQ(rd8(c, q + 14), f.priority);
        EXPECT_EQ((s16)rd16(c, q + 40), -1);
        EXPECT_EQ(rd16(c, q + 46), f.w);
        EXPECT_EQ(rd16(c, q + 48), f.h);
        EXPECT_EQ(ld<float>(c, q + 56), 1.0f);
        EXPECT_EQ(ld<float>(c, q + 64), f.x);
        EXPECT_EQ(ld<float>(c, q + 68), f.y);
        EXPECT_EQ(rd32(c, q + 24), f.rgba);
    }

    run(SV.SL_CloseBgPicture);
    EXPECT_TRUE(linked.empty());
    EXPECT_TRUE(live.textures.empty()) << "the slot list's pictures go too";

    // Only the index's low byte counts.
    EXPECT_EQ((u32)run(SV.SL_GetMergeEntry, {file, 0x102}), file + 0x1C0);
}

// Six frames a fade on the real task list; only the direction's low byte
// counts; the end is reported from the sixth run on and takes the fade away.
TEST_F(CardBgTest, FadesTakeSixFramesEitherWay) {
    // Alpha moves by 50 a frame and is clamped at the end: 250 + 50 stops at 255, and 5 - 50 stops
    // at 0 instead of wrapping. 0x100 has a low byte of 0 and fades up, while 0x80 shows that a
    // nonzero low byte other than 1 fades down.
    struct Case {
        u32 direction;
        u8 first, steps[6];
    } cases[] = {
        {0, 0, {50, 100, 150, 200, 250, 255}},
        {0x100, 0, {50, 100, 150, 200, 250, 255}},
        {1, 255, {205, 155, 105, 55, 5, 0}},
        {0x80, 255, {205, 155, 105, 55, 5, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.direction);
        b3d_fakes();
        init_tasks();
        run(SV.SL_StartFade, {k.direction});
        // Kept in a local because SL_FadeTaskRec is zero once the fade has ended, and the record
        // itself is still checked then.
        u32 rec = rd32(c, at(SV.SL_FadeTaskRec));
        ASSERT_NE(rec, 0u);
        EXPECT_EQ(rd16(c, rec + 12), 255);
        u32 p = prim(1820);
        EXPECT_EQ(rd16(c, p + 8), 3);
        EXPECT_EQ(rd8(c, p + 12), 3);
        EXPECT_EQ(rd8(c, p + 13), 1);
        EXPECT_EQ(rd8(c, p + 14), 255);
        EXPECT_EQ(rd16(c, p + 46), 512);
        EXPECT_EQ(rd16(c, p + 48), 448);
        EXPECT_EQ(rd32(c, p + 24) & 0xFFFFFF, 0u);
        EXPECT_EQ(alpha(1820), k.first);
        EXPECT_EQ(linked, std::set<s32>{1820});
        for (int i = 0; i < 6; i++) {
            // Asked before the frame, so the sixth query still sees alpha 250 or 5 and must answer
            // 0.
            EXPECT_EQ(run(SV.SL_FadeIsEnd), 0) << "before run " << i + 1;
            frame();
            EXPECT_EQ(alpha(1820), k.steps[i]) << "run " << i + 1;
        }
        EXPECT_EQ(run(SV.SL_FadeIsEnd), 1);
        EXPECT_EQ(rd32(c, at(SV.SL_FadeTaskRec)), 0u);
        EXPECT_EQ(rd32(c, rec + 8), 0u) << "the task was deleted";
        EXPECT_TRUE(linked.empty());
    }
}

}  // namespace
