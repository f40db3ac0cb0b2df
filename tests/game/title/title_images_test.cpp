// The title pictures and fades: the offset look-up, the textures and prims
// of a synthetic picture file in block memory (a picture past the block
// getting no texture), showing and hiding, the fade's alpha run, the pulse's
// held ends and the release.
#include "support/game/title/title_fixture.h"

#include <map>

#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_block.h"

namespace {
using P = ::B3D2DPrim;
using FW = TitleFadeWork;
using PW = TitlePulseWork;

constexpr u32 PRIMS = 0x1400000, PRIM_BYTES = 156;
constexpr u32 RECS = 0x120000;  // task records, 0x100 apart, their work at +0x80
constexpr u32 FIFO_BASE = 0x1B00000, FIFO_BYTES = 0x100000, KEY = 25752 + 26000;

u32 prim_at(s32 n) { return PRIMS + PRIM_BYTES * (u32)n; }

class TitleImages : public TitleFixture {
protected:
    u32 next_rec = RECS;
    std::vector<s32> linked, unlinked, textures_freed;
    std::map<s32, u32> textures;  // slot -> image address
    void SetUp() override {
        TitleFixture::SetUp();
        fake(
            addr_of::SYS_RgstTask,
            [this](EeCtx* c) {
                u32 rec = next_rec;
                next_rec += 0x100;
                wr32(c, rec + 4, rec + 0x80);
                for (u32 k = 0; k < 16; k++) wr8(c, rec + 0x80 + k, 0xAA);
                ret(c, rec);
            },
            "SYS_RgstTask");
        fake(addr_of::SYS_DelTask, {}, "SYS_DelTask");
        fake(
            addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) { ret(c, prim_at(arg<s32>(c, 0))); }, "B3D_Get2DDrawPrim");
        fake(
            addr_of::B3D_Link2DDrawPrim, [this](EeCtx* c) { linked.push_back(arg<s32>(c, 0)), ret(c, 0); },
            "B3D_Link2DDrawPrim");
        fake(
            addr_of::B3D_UnLink2DDrawPrim, [this](EeCtx* c) { unlinked.push_back(arg<s32>(c, 0)), ret(c, 1); },
            "B3D_UnLink2DDrawPrim");
        fake(
            addr_of::B3D_SetImageTexture,
            [this](EeCtx* c) {
                EXPECT_EQ(arg<s32>(c, 1), 1);
                EXPECT_EQ(arg<s32>(c, 2), 0);
                EXPECT_EQ(arg<s32>(c, 3), -1);
                textures[arg<s32>(c, 4)] = arg(c, 0);
                ret(c, arg<s32>(c, 4));
            },
            "B3D_SetImageTexture");
        fake(
            addr_of::B3D_DelTexture, [this](EeCtx* c) { textures_freed.push_back(arg<s32>(c, 0)), ret(c, 0); },
            "B3D_DelTexture");
    }
    s32 run(const Off& row, u32 a0 = 0, u32 a1 = 0) { return call<s32>(c, 0, at(row), a0, a1); }
    u32 handle(const Off& row) { return rd32(c, at(row)); }
    u32 work(const Off& row) { return rd32(c, handle(row) + 4); }
    u8 alpha(s32 n) { return rd8(c, prim_at(n) + P::rgba + 3); }

    // The picture file in a block of `bytes` bytes under its key, picture n
    // at 0x100 + 0x40 n, each offset word with junk in its two low bits.
    u32 file = 0;
    void load_file(u32 bytes, std::vector<u32> offsets = {}) {
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        call(c, 0, FIFO_Init, FIFO_BASE, FIFO_BYTES);
        s32 id = call<s32>(c, 0, FIFO_GetMemory, KEY, bytes);
        ASSERT_GE(id, 0);
        file = call<u32>(c, 0, FIFO_GetAddress, (u32)id);
        if (offsets.empty())
            for (u32 n = 0; n < 10; n++) offsets.push_back(0x100 + 0x40 * n);
        for (u32 n = 0; n < offsets.size(); n++) wr32(c, file + 12 + 4 * n, offsets[n] | (n & 3));
    }
};

TEST_F(TitleImages, ImageAddressClearsTheTwoLowBits) {
    constexpr u32 F = 0x300000;
    wr32(c, F + 12, 0x1003);
    wr32(c, F + 12 + 4 * 9, 0x2002);
    EXPECT_EQ((u32)run(L.TITLE_GetImageAdr, F, 0), F + 0x1000);
    EXPECT_EQ((u32)run(L.TITLE_GetImageAdr, F, 0x109), F + 0x2000);  // the index is a byte
}

TEST_F(TitleImages, SetupMakesTexturesPrimsAndThePulse) {
    load_file(0x1000);
    for (s32 n = 1509; n <= 1522; n++) wr16(c, prim_at(n) + 8, 0xFFFF);
    run(L.TITLE_SetupImages);
    ASSERT_EQ(textures.size(), 10u);
    for (u32 n = 0; n < 10; n++) EXPECT_EQ(textures[165 + (s32)n], file + 0x100 + 0x40 * n) << n;
    std::vector<s32> order;
    for (s32 n = 1509; n <= 1522; n++) order.push_back(n);
    EXPECT_EQ(linked, order);
    // {prim, texture, u, v, w, h, x, y, priority, alpha}
    struct Row {
        s32 prim, tex;
        u16 u, v, w, h;
        float x, y;
        u8 pri, a;
    };
    for (Row r : {Row{1509, 165, 0, 0, 512, 512, 0, 0, 10, 255}, Row{1512, 168, 0, 0, 512, 512, 0, 0, 5, 255},
                  Row{1514, 170, 0, 0, 256, 32, 128, 280, 7, 96}, Row{1517, 173, 1, 0, 31, 32, 311, 267, 20, 255},
                  Row{1520, 172, 0, 32, 127, 32, 181, 312, 20, 255}, Row{1522, 174, 0, 32, 128, 32, 189, 312, 15, 255}}) {
        u32 p = prim_at(r.prim);
        EXPECT_EQ(P::flags.get(c, p), 0x0F80) << r.prim;
        EXPECT_EQ(P::camera.get(c, p), 3);
        EXPECT_EQ(P::blend.get(c, p), 1);
        EXPECT_EQ(P::layer.get(c, p), 3);
        EXPECT_EQ(P::priority.get(c, p), r.pri) << r.prim;
        EXPECT_EQ(rd32(c, p + P::rgba), 0x00FFFFFFu | (u32)r.a << 24) << r.prim;
        EXPECT_EQ(P::texture.get(c, p), r.tex);
        EXPECT_EQ(P::u.get(c, p), r.u);
        EXPECT_EQ(P::v.get(c, p), r.v);
        EXPECT_EQ(P::w.get(c, p), r.w);
        EXPECT_EQ(P::h.get(c, p), r.h);
        EXPECT_EQ(P::x.get(c, p), r.x);
        EXPECT_EQ(P::y.get(c, p), r.y);
        EXPECT_EQ(P::scale.get(c, p), 1.0f);
        EXPECT_EQ(P::pivotX.get(c, p), 0);
    }
    u32 w = work(L.TitlePulseHandle);
    EXPECT_EQ(PW::level.get(c, w), 96);
    EXPECT_EQ(PW::direction.get(c, w), 0);
    EXPECT_EQ(PW::spare.get(c, w), 0);
    auto reg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ((u32)reg[0].a[0], at(L.TITLE_PulseTask));
    EXPECT_EQ(reg[0].a[1], 6u);
    EXPECT_EQ(reg[0].a[2], 255u);
}

// A picture whose offset (or offset word) lies past the loaded block gets no
// texture; the others are made as usual.
TEST_F(TitleImages, PicturePastTheBlockGetsNoTexture) {
    std::vector<u32> offsets;
    for (u32 n = 0; n < 10; n++) offsets.push_back(0x100 + 0x40 * n);
    offsets[3] = 0x7FFFF000;
    load_file(0x400, offsets);
    u32 bytes = call<u32>(c, 0, FIFO_GetSize, KEY);
    wr32(c, file + 12 + 4 * 7, bytes | 2);  // the first byte past the block
    run(L.TITLE_SetupImages);
    EXPECT_EQ(textures.size(), 8u);
    EXPECT_EQ(textures.count(168), 0u);
    EXPECT_EQ(textures.count(172), 0u);
    EXPECT_EQ(textures[174], file + 0x100 + 0x40 * 9);
    EXPECT_EQ(linked.size(), 14u);  // every prim still set up
}

TEST_F(TitleImages, PrimDisplayBitOnly) {
    wr16(c, prim_at(1515) + 8, 0x0F80);
    run(L.TITLE_SetPrimDisp, 1515, 0xFF);  // -1: on
    EXPECT_EQ(rd16(c, prim_at(1515) + 8), 0x0F81);
    run(L.TITLE_SetPrimDisp, 1515, 0x100);  // a byte: 0, off
    EXPECT_EQ(rd16(c, prim_at(1515) + 8), 0x0F80);
    EXPECT_TRUE(unlinked.empty());  // a hidden prim stays linked
}

// A fade in shows 240, 225, ... and is finished on its 17th run at 0; a fade
// out ends at 255. The fade is removed by the first end query that sees it.
TEST_F(TitleImages, FadeRunsSeventeenSteps) {
    struct Case {
        u32 mode;
        u8 start, last;
        s32 step;
    };
    for (Case k : {Case{1, 255, 0, -15}, Case{0, 0, 255, 15}}) {
        unlinked.clear();
        run(L.TITLE_StartFade, k.mode);
        u32 rec = handle(L.TitleFadeHandle);
        u32 w = rd32(c, rec + 4);
        u32 p = prim_at(1523);
        EXPECT_EQ(P::flags.get(c, p), 0x0F81);
        EXPECT_EQ(P::priority.get(c, p), 255);
        EXPECT_EQ(P::texture.get(c, p), -1);
        EXPECT_EQ(P::w.get(c, p), 512);
        EXPECT_EQ(rd32(c, p + P::rgba) & 0xFFFFFF, 0u);
        EXPECT_EQ(alpha(1523), k.start);
        EXPECT_EQ(linked.back(), 1523);
        for (s32 r = 1; r <= 17; r++) {
            EXPECT_EQ(run(L.TITLE_FadeIsEnd), 0) << r;
            run(L.TITLE_FadeTask, rec);
            s32 want = r == 17 ? k.last : k.start + k.step * r;
            EXPECT_EQ(alpha(1523), want) << r;
            EXPECT_EQ(FW::finished.get(c, w), r == 17 ? 1u : 0u) << r;
        }
        wr8(c, p + P::rgba + 3, 77);
        run(L.TITLE_FadeTask, rec);  // finished: the prim is left alone
        EXPECT_EQ(alpha(1523), 77);
        EXPECT_EQ(run(L.TITLE_FadeIsEnd), 1);
        EXPECT_EQ(unlinked, std::vector<s32>{1523});
        EXPECT_EQ(handle(L.TitleFadeHandle), 0u);
        EXPECT_EQ(calls_to(addr_of::SYS_DelTask).back().a[0], rec);
    }
}

// With no fade running there is nothing to wait for and nothing to remove.
TEST_F(TitleImages, FadeEndWithoutAFade) {
    wr32(c, at(L.TitleFadeHandle), 0);
    EXPECT_EQ(run(L.TITLE_FadeIsEnd), 1);
    EXPECT_TRUE(unlinked.empty());
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
}

// The level walks 64..320 by 4 with a period of 128 frames; the pulsed
// pieces hold 255 while it is 255 or more and 96 while it is 96 or less.
TEST_F(TitleImages, PulseHoldsBothEnds) {
    load_file(0x1000);
    run(L.TITLE_SetupImages);
    u32 rec = handle(L.TitlePulseHandle), w = rd32(c, rec + 4);
    std::vector<s32> levels;
    for (int f = 0; f < 300; f++) {
        run(L.TITLE_PulseTask, rec);
        s32 level = PW::level.get(c, w);
        levels.push_back(level);
        u8 want = level >= 255 ? 255 : level <= 96 ? 96 : (u8)level;
        for (s32 n : {1514, 1516, 1517, 1520, 1521}) ASSERT_EQ(alpha(n), want) << f << " " << n;
        ASSERT_EQ(alpha(1515), 255);
        ASSERT_GE(level, 64);
        ASSERT_LE(level, 320);
    }
    EXPECT_EQ(levels[0], 100);
    EXPECT_EQ(levels[55], 320);  // 96 + 4 x 56
    EXPECT_EQ(levels[56], 316);
    for (size_t f = 128; f < levels.size(); f++) ASSERT_EQ(levels[f], levels[f - 128]) << f;
}

TEST_F(TitleImages, ReleaseFreesWhatSetupMade) {
    load_file(0x1000);
    run(L.TITLE_SetupImages);
    u32 pulse = handle(L.TitlePulseHandle);
    linked.clear();
    run(L.TITLE_ReleaseImages);
    std::vector<s32> tex, prims;
    for (s32 n = 165; n <= 174; n++) tex.push_back(n);
    for (s32 n = 1509; n <= 1522; n++) prims.push_back(n);
    EXPECT_EQ(textures_freed, tex);
    EXPECT_EQ(unlinked, prims);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).back().a[0], pulse);
    EXPECT_EQ(handle(L.TitlePulseHandle), 0u);
}
}  // namespace
