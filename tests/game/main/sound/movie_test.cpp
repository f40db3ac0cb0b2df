// Movie control over fakes of the Sofdec player and the 3-D layer: the
// frame pass's pictures, skipped fields and the end of a slot, pause, the
// stops of seamless slots, the seamless start's slot choice, the field test
// and the scratchpad copy.
#include <string>
#include <vector>

#include "support/game/game_fixture.h"
#include "support/game/main/b3d/prim_leftovers.h"
// (after the fixture)
#include "game/main/b3d/b3d.h"
#include "game/main/core/game_boot.h"
#include "game/main/core/sys_block.h"
#include "game/main/sound/movie.h"
#include "runtime/ee/kernel.h"

namespace {

using M = MOVIE_Slot;

// What the fakes answer and what reached them.
struct MovieFakes {
    std::vector<std::string> log;
    u32 picture = 0, convert = 0, rate = 29970, width = 16, height = 8;
    u32 stat = 1;
};
MovieFakes mv;
constexpr u32 DMA_DATA = 0x380000, PRIM = 0x381000, TEX = 0x382000;

class Movie : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        mv = MovieFakes();
        MainCalls& t = main_calls;
        t.mwPlyInitSfdFx = [](EeCtx*) { mv.log.push_back("init"); };
        t.mwPlyFinishSfdFx = [](EeCtx*) { mv.log.push_back("finish"); };
        t.mwPlyGetCurFrm = [](EeCtx* c) {
            u32 d = arg(c, 1);
            st<u32>(c, d + 0, mv.picture);
            st<u32>(c, d + 8, mv.convert);
            st<u32>(c, d + 12, mv.width);
            st<u32>(c, d + 16, mv.height);
            st<u32>(c, d + 32, mv.rate);
        };
        t.mwPlyRelCurFrm = [](EeCtx*) { mv.log.push_back("rel"); };
        t.mwPlyFxCnvFrmMbARGB8888 = [](EeCtx* c) { mv.log.push_back("cnv " + std::to_string(arg(c, 2))); };
        t.mwPlyGetStat = [](EeCtx* c) { ret(c, mv.stat); };
        t.mwPlyPause = [](EeCtx* c) { mv.log.push_back("pause " + std::to_string(arg(c, 1))); };
        t.mwPlyDestroy = [](EeCtx*) { mv.log.push_back("destroy"); };
        t.B3D_GetDmaData = [](EeCtx* c) { ret(c, DMA_DATA + 64 * arg(c, 0)); };
        t.B3D_Get2DDrawPrim = [](EeCtx* c) { ret(c, PRIM + 160 * (arg(c, 0) - 570)); };
        t.B3D_GetTexture = [](EeCtx* c) { ret(c, TEX + 20 * (arg(c, 0) - 64)); };
        t.B3D_UnLinkDmaData = [](EeCtx*) { mv.log.push_back("unlink dma"); };
        t.B3D_UnlockTexture = [](EeCtx*) { mv.log.push_back("unlock"); };
        t.B3D_DelTexture = [](EeCtx*) { mv.log.push_back("del tex"); };
        t.B3D_UnLink2DDrawPrim = [](EeCtx*) { mv.log.push_back("unlink prim"); };
        // The block memory with the image's best-fit strategy words.
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        call(c, 0, FIFO_Init, 0x780000u, 0x9DD000u);
        call(c, 0, MOVIE_InitSystem);
        mv.log.clear();
    }
    void TearDown() override {
        main_calls = main_call_defaults;
        GameFixture::TearDown();
    }
    // Slot n running as a seamless start leaves it, with its quad set up.
    void running(u32 n, u32 kind, u32 image) {
        u32 s = movie_slot(n);
        M::stat.set(c, s, 1);
        M::runMode.set(c, s, 1);
        M::kind.set(c, s, kind);
        M::flags.set(c, s, MV_STARTED | MV_PRIM);
        M::no.set(c, s, n);
        M::image.set(c, s, image);
        s32 id = call<s16>(c, 0, FIFO_GetMemory, 0xD822u + n, 0x1000u);
        ASSERT_GE(id, 0);
        call(c, 0, FIFO_LockMemory, (u32)id);
        M::fifo.set(c, s, (u32)id);
    }
    u32 pic_addr(u32 n) { return ld<u32>(c, DMA_DATA + 64 * n + 32); }
    bool shown(u32 n) { return ld<u16>(c, PRIM + 160 * n + 8) & 1; }
};

TEST_F(Movie, FramePassShowsTheQuadFromTheFirstPicture) {
    running(1, 0x11, 0x3A0000);
    SYS_VsyncVal.set(c, 2);
    call(c, 0, MOVIE_Main);   // no picture yet
    EXPECT_EQ(pic_addr(1), 0u);
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(M::flags.get(c, movie_slot(1)) & MV_CONVERTED, 0u);

    // A picture in memory: copied into the slot's buffer through the scratchpad.
    mv.picture = 0x390000;
    for (u32 i = 0; i < 16 * 8 * 4; i++) st<u8>(c, 0x390000 + i, (u8)(i * 3));
    call(c, 0, MOVIE_Main);
    EXPECT_EQ(pic_addr(1), 0x3A0000u);
    EXPECT_TRUE(shown(1));
    for (u32 i = 0; i < 16 * 8 * 4; i++) ASSERT_EQ(ld<u8>(c, 0x3A0000 + i), (u8)(i * 3)) << i;
    EXPECT_EQ(mv.log, (std::vector<std::string>{"rel"}));

    // A converted picture goes straight into the buffer; kind 0x21 is
    // converted in place and then copied.
    mv.log.clear();
    mv.convert = 1;
    call(c, 0, MOVIE_Main);
    running(2, 0x21, 0x3B0000);
    mv.convert = 0;
    call(c, 0, MOVIE_Main);
    EXPECT_EQ(mv.log, (std::vector<std::string>{"cnv " + std::to_string(0x3A0000), "rel", "rel",
                                                "cnv " + std::to_string(0x390000), "rel"}));
    EXPECT_EQ(ld<u8>(c, 0x3B0000 + 5), (u8)15);
}

TEST_F(Movie, SkippedFieldsAndTheEndOfASlot) {
    running(0, 0x11, 0x3A0000);
    mv.picture = 0x390000;
    // One blank per frame: a 29.97 movie converts only on field 0.
    struct K { s32 vsync; u32 field, rate; bool converts; };
    for (K k : {K{1, 1, 29970, false}, K{1, 0, 29970, true}, K{2, 1, 29970, true}, K{1, 1, 59940, true}}) {
        SYS_VsyncVal.set(c, k.vsync);
        B3DField.set(c, k.field);
        mv.rate = k.rate;
        mv.log.clear();
        st<u32>(c, DMA_DATA + 32, 0xFFFF);
        call(c, 0, MOVIE_Main);
        EXPECT_EQ(pic_addr(0), k.converts ? 0x3A0000u : 0u) << k.vsync << k.field << k.rate;
        EXPECT_EQ(mv.log.size(), k.converts ? 1u : 0u);
    }
    // The player reports the end: everything released, the slot ended.
    mv.stat = 3;
    mv.log.clear();
    st<u8>(c, TEX + 3, 1);   // the texture is locked
    call(c, 0, MOVIE_Main);
    EXPECT_EQ(mv.log, (std::vector<std::string>{"rel", "destroy", "unlink dma", "unlock", "del tex", "unlink prim"}));
    EXPECT_EQ(M::stat.get(c, movie_slot(0)), 3);
    EXPECT_EQ(M::runMode.get(c, movie_slot(0)), 0);
    mv.log.clear();
    call(c, 0, MOVIE_Main);   // an ended slot is left alone
    EXPECT_TRUE(mv.log.empty());
    // A stopped player ends the slot only with flags bit 1.
    running(3, 0x11, 0x3A0000);
    mv.stat = 0;
    mv.picture = 0;
    call(c, 0, MOVIE_Main);
    EXPECT_EQ(M::runMode.get(c, movie_slot(3)), 1);
    M::flags.set(c, movie_slot(3), M::flags.get(c, movie_slot(3)) | MV_END_ON_STOP);
    call(c, 0, MOVIE_Main);
    EXPECT_EQ(M::runMode.get(c, movie_slot(3)), 0);
    EXPECT_EQ(M::stat.get(c, movie_slot(3)), 3);
}

TEST_F(Movie, PauseTextureAndTermination) {
    EXPECT_EQ(call<u32>(c, 0, MOVIE_GetTextureHandle, 2u), 66u);
    running(1, 0x11, 0);
    call(c, 0, MOVIE_Pause, 1u, 0u);   // resume a running slot: nothing
    EXPECT_TRUE(mv.log.empty());
    call(c, 0, MOVIE_Pause, 1u, 1u);
    EXPECT_EQ(M::runMode.get(c, movie_slot(1)), 2);
    call(c, 0, MOVIE_Pause, 1u, 1u);   // pause a paused slot: nothing
    EXPECT_EQ(mv.log, (std::vector<std::string>{"pause 1"}));
    // A paused slot is not released at termination; a running one is.
    running(2, 0x11, 0);
    M::flags.set(c, movie_slot(2), 0);
    mv.log.clear();
    call(c, 0, MOVIE_TermSystem);
    EXPECT_EQ(mv.log, (std::vector<std::string>{"destroy", "unlink dma", "finish"}));
    call(c, 0, MOVIE_Pause, 1u, 0u);
    EXPECT_EQ(M::runMode.get(c, movie_slot(1)), 1);
}

// MOVIE_Stop ends a seamless slot, running or paused, at once with the
// frame pass's release; a slot of another number or an idle one is left
// alone. MOVIE_StopAll ends every seamless slot.
TEST_F(Movie, StopsEndSeamlessSlotsRunningOrPaused) {
    running(1, 0x11, 0);
    running(2, 0x11, 0);
    call(c, 0, MOVIE_Pause, 2u, 1u);
    M::stat.set(c, movie_slot(0), 3);
    mv.log.clear();
    call(c, 0, MOVIE_Stop, 0u);  // an idle slot
    EXPECT_TRUE(mv.log.empty());
    call(c, 0, MOVIE_Stop, 0x102u);  // the low byte names the slot
    EXPECT_EQ(mv.log, (std::vector<std::string>{"destroy", "unlink dma", "del tex", "unlink prim"}));
    EXPECT_EQ(M::stat.get(c, movie_slot(2)), 3);
    EXPECT_EQ(M::runMode.get(c, movie_slot(2)), 0);
    EXPECT_EQ(M::runMode.get(c, movie_slot(1)), 1);
    running(3, 0x11, 0);
    mv.log.clear();
    call(c, 0, MOVIE_StopAll);
    EXPECT_EQ(mv.log, (std::vector<std::string>{"destroy", "unlink dma", "del tex", "unlink prim", "destroy",
                                                "unlink dma", "del tex", "unlink prim"}));
    for (u32 n : {1u, 3u}) {
        EXPECT_EQ(M::stat.get(c, movie_slot(n)), 3) << n;
        EXPECT_EQ(M::runMode.get(c, movie_slot(n)), 0) << n;
    }
    mv.log.clear();
    call(c, 0, MOVIE_Main);  // nothing is left to the frame pass
    EXPECT_TRUE(mv.log.empty());
}

TEST_F(Movie, SeamlessStartTakesTheFirstEndedSlot) {
    for (u32 n = 0; n < 3; n++) running(n, 0x11, 0);
    M::stat.set(c, movie_slot(3), 3);
    MainCalls& t = main_calls;
    t.mwPlyCalcWorkCprmSfd = [](EeCtx* c) { ret(c, 0x1000u); };
    t.mwPlyCreateSofdec = [](EeCtx* c) {
        mv.log.push_back("create " + std::to_string(ld<u32>(c, arg(c, 0) + 12)));
        ret(c, 0x777u);
    };
    t.B3D_MakeNullTexture = [](EeCtx* c) { mv.log.push_back("tex " + std::to_string(arg(c, 5))); };
    t.B3D_LinkDmaData = [](EeCtx*) {};
    t.B3D_Link2DDrawPrim = [](EeCtx*) {};
    t.mwPlyStartSeamless = [](EeCtx*) { mv.log.push_back("start"); };
    constexpr u32 P = 0x3C0000;
    put_words(P, {float_bits(10.0f), float_bits(20.0f), float_bits(1.0f), (8u << 16) | 16u, 0x21, 0x55});
    st<u8>(c, P + 24, 7);
    fill_prim_leftovers(c, PRIM + 160 * 3, 1);  // an earlier user's quad
    EXPECT_EQ(call<u32>(c, 0, MOVIE_PlayStartSeamless, 0u, 0u, 0u, 0u, P), 3u);
    u32 s = movie_slot(3);
    EXPECT_EQ(M::ply.get(c, s), 0x777u);
    EXPECT_EQ(M::runMode.get(c, s), 1);
    EXPECT_EQ(M::flags.get(c, s), MV_STARTED | MV_PRIM);
    EXPECT_EQ(M::image.get(c, s) & 0xFF, 0u);
    EXPECT_EQ(mv.log, (std::vector<std::string>{"create 16", "tex 67", "start"}));
    u32 prim = PRIM + 160 * 3;
    EXPECT_EQ(ld<u8>(c, prim + 13), 3);
    EXPECT_EQ(ld<float>(c, prim + 108), 26.0f);
    EXPECT_EQ(ld<float>(c, prim + 128), 28.0f);
    EXPECT_EQ(ld<u16>(c, prim + 152), 67);
    // The whole 16 x 8 picture, corner by corner.
    const u16 us[4] = {0, 16, 16, 0}, vs[4] = {0, 0, 8, 8};
    for (u32 k = 0; k < 4; k++) {
        EXPECT_EQ(ld<u16>(c, prim + 88 + 2 * k), us[k]) << k;
        EXPECT_EQ(ld<u16>(c, prim + 96 + 2 * k), vs[k]) << k;
    }
    EXPECT_EQ(prim_leftover_fields(c, prim), std::vector<std::string>{});
    EXPECT_EQ(ld<u32>(c, DMA_DATA + 64 * 3 + 44), 1u);
    EXPECT_EQ(ld<u32>(c, DMA_DATA + 64 * 3 + 24), MOVIE_PacketBuf + 3 * MOVIE_PACKET_SIZE);
}

TEST_F(Movie, ScratchpadCopyInSteps) {
    // 20,000 quadwords: 19 steps of 1024 and one of 544; bytes past the
    // last whole quadword stay.
    constexpr u32 SRC = 0x400000, DST = 0x600000, BYTES = 20000 * 16;
    for (u32 i = 0; i < BYTES + 16; i += 4) st<u32>(c, SRC + i, i * 2654435761u);
    st<u32>(c, DST + BYTES, 0xAAAAAAAA);
    call(c, 0, MOVIE_DmaCopy, DST, SRC, BYTES + 8);
    for (u32 i = 0; i < BYTES; i += 4) ASSERT_EQ(ld<u32>(c, DST + i), i * 2654435761u) << i;
    EXPECT_EQ(ld<u32>(c, DST + BYTES), 0xAAAAAAAAu);
    EXPECT_EQ(rd32(c, 0x1000D020), 0u);   // the last step's count ran down
    EXPECT_EQ(rd32(c, 0x1000D010), DST + 19 * 0x4000 + 544 * 16);
}

}  // namespace
