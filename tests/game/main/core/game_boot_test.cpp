// The boot and the frame loop against fakes of every other area: the boot's
// call order with its retries, the frame wait and the vertical-blank
// handler, the order of a normal frame, the reset combination, the soft
// reset's states, and a whole synthetic boot that walks the top-level game
// task to an overlay image which the overlay manager reads, links through
// the runtime's recognition and calls.
#include "tests/game/main/core/core_calls_fixture.h"
// (after the fixture)
#include "game/main/core/game_boot.h"
#include "game/main/core/game_main.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_dll.h"
#include "game/main/core/sys_task.h"
#include "runtime/ee/dll.h"

namespace {

using S = std::vector<std::string>;

class BootTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        answer("sceSifRebootIop", 1);
        answer("sceSifSyncIop", 1);
        for (const char* n : {"SYS_InitTask", "SYS_TaskExec", "SYS_InitDLL", "SYS_AllocDLLBuf", "SYS_FreeDLLBuf",
                              "SYS_GetDLLFileSize", "SYS_MakeDLLFileInfo", "GAME_PlayTimeCountStop"})
            forward(n);
        // A vertical blank passes in every wait.
        on("MOVIE_VSyncWait", [](EeCtx* c) { call(c, 0, SYS_VsyncHandler); });
        on("scePadRead", [this](EeCtx* c) {
            u32 port = arg(c, 0), buf = arg(c, 2);
            u16 inv = (u16)~hold[port];
            put(buf, {0, 0x41, (u8)(inv >> 8), (u8)inv});
            ret(c, 32);
        });
    }
    void turn() { call(c, 0, sys_main_turn); }
    // The active tasks' functions, in run order.
    std::vector<u32> tasks() {
        std::vector<u32> out;
        for (u32 r = SYS_TaskUseTop.get(c); r && out.size() < 50; r = SYS_TaskRec::next.get(c, r))
            out.push_back(SYS_TaskRec::func.get(c, r));
        return out;
    }
    u16 hold[2] = {0, 0};
};

TEST_F(BootTest, BootStepsInOrderWithTheirRetries) {
    int reboots = 0, syncs = 0, loads = 0;
    on("sceSifRebootIop", [&](EeCtx* c) { ret(c, ++reboots < 3 ? 0 : 1); });
    on("sceSifSyncIop", [&](EeCtx* c) { ret(c, ++syncs < 2 ? 0 : 1); });
    on("sceSifLoadModule", [&](EeCtx* c) { ret(c, ++loads == 1 ? -1 : 0); });
    for (u32 i = 0; i < 12; i++) put_text(0x3B3998 + 0x10 * i, "");
    put_text(0x3B39B8, "abc");
    put_text(0x3B3AF0, "-x=12345");
    // Everything the boot clears starts dirty.
    for (u32 a = 0x442CC0; a < 0x442CDA; a++) st<u8>(c, a, 0x5A);
    for (u32 a = 0x438640; a < 0x438680; a++) st<u8>(c, a, 0x5A);
    call(c, 0, SYS_BootInit);

    S want = {"sceSifInitRpc", "sceCdInit", "sceCdMmode", "sceSifRebootIop", "sceSifRebootIop",
              "sceSifRebootIop", "sceSifSyncIop", "sceSifSyncIop", "sceSifInitRpc", "sceFsReset",
              "sceSifLoadFileReset", "sceSifInitIopHeap", "sceCdInit", "sceCdMmode"};
    for (int i = 0; i < 13; i++) want.push_back("sceSifLoadModule");  // the first load is tried twice
    for (const char* n : {"scePadInit", "scePadPortOpen", "scePadPortOpen", "SYS_InitTask", "FIFO_Init",
                          "SYS_ThreadTblInit", "MC_Init", "SNDDRV_Init", "DISC_SysInit", "DISC_SoundInit",
                          "DISC_SetChannel", "MOVIE_InitSystem", "B3D_InitSystem", "FSF_Init", "SYS_InitDLL",
                          "AddIntcHandler", "EnableIntc"})
        want.push_back(n);
    EXPECT_EQ(names(), want);

    EXPECT_EQ(calls_of("sceCdMmode")[0].a[0], 2u);
    EXPECT_EQ((u32)calls_of("sceSifRebootIop")[0].a[0], 0x3B3978u);
    auto mods = calls_of("sceSifLoadModule");
    const u32 paths[12] = {0x3B3998, 0x3B39C0, 0x3B39E0, 0x3B39F8, 0x3B3A18, 0x3B3A30,
                           0x3B3A50, 0x3B3A70, 0x3B3A90, 0x3B3AB0, 0x3B3AD0, 0x3B3B00};
    for (u32 i = 0; i < 12; i++) {
        const FakeCall& k = mods[i + 1];
        EXPECT_EQ((u32)k.a[0], paths[i]) << i;
        EXPECT_EQ((u32)k.a[2], i == 10 ? 0x3B3AF0u : 0x3B39B8u) << i;
        EXPECT_EQ(k.a[1], i == 10 ? 9u : 4u) << "the argument length counts the terminator";
    }
    auto ports = calls_of("scePadPortOpen");
    EXPECT_EQ(ports[0].a[0], 0u);
    EXPECT_EQ((u32)ports[0].a[2], 0x4386C0u);
    EXPECT_EQ(ports[1].a[0], 1u);
    EXPECT_EQ((u32)ports[1].a[2], 0x4387C0u);
    EXPECT_EQ((u32)calls_of("FIFO_Init")[0].a[0], 0x780000u);
    EXPECT_EQ((u32)calls_of("FIFO_Init")[0].a[1], 0x9DD000u);
    EXPECT_EQ(calls_of("SNDDRV_Init")[0].a[0], 0u);
    EXPECT_EQ(calls_of("DISC_SetChannel")[0].a[0], 0u);
    EXPECT_EQ((u32)calls_of("AddIntcHandler")[0].a[0], 2u);
    EXPECT_EQ((u32)calls_of("AddIntcHandler")[0].a[1], addr_of::SYS_VsyncHandler);
    EXPECT_EQ(calls_of("EnableIntc")[0].a[0], 2u);
    EXPECT_EQ(tasks(), (std::vector<u32>{addr_of::GAME_Main}));
    u32 rec = SYS_TaskUseTop.get(c);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rec), 255u);
    EXPECT_EQ(ld<u8>(c, SYS_TaskRec::work.get(c, rec)), 0u);

    EXPECT_EQ(SYS_VsyncVal.get(c), 1);
    for (u32 a : {0x442CC0u, 0x442CC4u, 0x442CCCu, 0x442CD0u}) EXPECT_EQ(ld<u32>(c, a), 0u) << std::hex << a;
    for (u32 a : {0x442CD4u, 0x442CD6u, 0x442CD7u, 0x442CD8u, 0x442CD9u}) EXPECT_EQ(ld<u8>(c, a), 0u) << std::hex << a;
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(SYS_PadRepCnt.get(c, i) | SYS_PadRepCntBtn.get(c, i), 0);
}

TEST_F(BootTest, TheThreeDLayerGetsItsPoolSizes) {
    std::vector<u32> pools;
    on("B3D_InitSystem", [&](EeCtx* c) {
        for (u32 i = 0; i < 12; i++) pools.push_back(ld<u32>(c, arg(c, 1) + 4 * i));
    });
    call(c, 0, SYS_BootInit);
    auto b = calls_of("B3D_InitSystem");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ((u32)b[0].a[0], 0x728000u);
    EXPECT_EQ(b[0].a[2], 76u);
    EXPECT_EQ(b[0].a[3], 0x100000u);
    EXPECT_EQ(pools, (std::vector<u32>{13, 281, 103, 0, 181, 346, 18, 25, 1833, 50, 6, 256}));
}

TEST_F(BootTest, TheFrameWaitAndTheFrameRelease) {
    struct Case {
        s32 interval, work_vblanks, waits;
    } cases[] = {{1, 0, 1}, {1, 3, 1}, {2, 0, 2}, {2, 1, 1}, {2, 4, 1}, {0, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << k.interval << ", work " << k.work_vblanks);
        SYS_VsyncVal.set(c, k.interval);
        SYS_VsyncElapse.set(c, 0);
        for (s32 i = 0; i < k.work_vblanks; i++) call(c, 0, SYS_VsyncHandler);
        calls.clear();
        call(c, 0, SYS_WaitFrame);
        EXPECT_EQ((s32)calls_of("MOVIE_VSyncWait").size(), k.waits);
        EXPECT_EQ(SYS_VsyncElapse.get(c), 0);
    }

    // The handler releases a frame every SYS_VsyncVal vertical blanks,
    // whatever the loop does, and ticks the game threads on every one.
    SYS_VsyncCnt.set(c, 0);
    SYS_VsyncLast.set(c, 0);
    SYS_VsyncVal.set(c, 2);
    calls.clear();
    std::vector<s32> released;
    on("SYS_ThreadFrameWake", [&](EeCtx* c) { released.push_back(SYS_VsyncCnt.get(c)); });
    for (int i = 0; i < 7; i++) EXPECT_EQ(call<s32>(c, 0, SYS_VsyncHandler), 0);
    EXPECT_EQ(calls_of("SYS_ThreadVsyncTick").size(), 7u);
    EXPECT_EQ(released, (std::vector<s32>{2, 4, 6}));
    EXPECT_EQ(SYS_VsyncLast.get(c), 6);
    EXPECT_EQ(SYS_VsyncFrameLen.get(c), 2);
    EXPECT_EQ(call<s32>(c, 0, SYS_GetVsyncCnt), 7);
    EXPECT_EQ(call<s32>(c, 0, SYS_GetVsyncVal), 2);
}

TEST_F(BootTest, ANormalFrameInOrder) {
    call(c, 0, SYS_BootInit);
    calls.clear();
    turn();
    // The vertical blank of the wait, port 0's analog request inside its
    // read, and the game task's state 0 inside the task pass.
    EXPECT_EQ(names(), (S{"MOVIE_VSyncWait", "SYS_ThreadVsyncTick", "SYS_ThreadFrameWake", "ADXM_ExecMain",
                          "scePadRead", "scePadInfoMode", "scePadRead", "SNDDRV_Main", "DISC_Main", "FSF_Man",
                          "SYS_TaskExec", "sceCdReadClock", "RND_Randomize", "SWEF_SwEffectReset",
                          "GAME_PlayTimeCountStop", "MOVIE_Main", "B3D_Main", "B3D_ShowRaster"}));
    auto pads = calls_of("scePadRead");
    EXPECT_EQ(pads[0].a[0], 0u);
    EXPECT_EQ(pads[1].a[0], 1u);
}

TEST_F(BootTest, TheFrameLoopRunsFromItsAddressAndNamesItsCalls) {
    const FuncTabEntry* e = rt_find(addr_of::SYS_MainLoop);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->fn, &SYS_MainLoop);
    EXPECT_STREQ(e->name, "SYS_MainLoop");
    // Called by its address, the loop runs frame after frame; every call it
    // makes has the loop as its caller, in a normal frame and in the soft
    // reset's states alike.
    struct Leave {};
    call(c, 0, SYS_BootInit);
    std::vector<std::string> callers;
    auto caller = [&](EeCtx* c) { callers.push_back(rt_name_of(c->r[R_RA].w[0] - 8)); };
    on("ADXM_ExecMain", caller);
    on("B3D_ShowRaster", [&](EeCtx* c) {
        caller(c);
        if (callers.size() == 4) SYS_MainStat.set(c, MAIN_RESET_SND);
    });
    on("SNDDRVN_Reset", [&](EeCtx* c) {
        caller(c);
        throw Leave{};
    });
    EXPECT_THROW(call(c, 0, addr_of::SYS_MainLoop), Leave);
    EXPECT_EQ(callers, S(5, "SYS_MainLoop"));
}

TEST_F(BootTest, TheResetCombinationFiresOncePerPress) {
    call(c, 0, SYS_BootInit);
    const u16 all = SYS_RESET_BUTTONS;
    struct Step {
        u16 hold;
        u8 kyoka;
        u8 latch, stat;  // after the frame
    } steps[] = {
        {all, 0, 0, 0},           // forbidden: nothing, not even the latch
        {all, 1, 1, 1},           // still held when it is allowed: the reset starts
        {all, 1, 1, 0},           // held through the reset: no second one
        {all | 0x00F0, 1, 1, 0},  // more buttons change nothing
        {all & ~0x0800, 1, 0, 0}, // START released: re-armed
        {all | 0x1000, 1, 1, 1},  // pressed again, with a direction
        {0x0903, 1, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << std::hex << s.hold << " kyoka " << (int)s.kyoka);
        hold[0] = s.hold;
        hold[1] = all;  // port 1 never resets
        SYS_ResetKyokaFlag.set(c, s.kyoka);
        SYS_MainStat.set(c, MAIN_FRAME);
        turn();
        EXPECT_EQ(SYS_ResetLatch.get(c), s.latch);
        EXPECT_EQ(SYS_MainStat.get(c), s.stat);
    }
}

TEST_F(BootTest, TheSoftResetWindsDownAndStartsAgain) {
    call(c, 0, SYS_BootInit);
    call(c, 0, SYS_RgstTask, 0x00E00000u, 16u, 10u);  // a task of the game left over
    answer("_DISC_RegistReadFile", 0);
    put_words(0x00200000, {5});
    call(c, 0, SYS_RgstDLL, 0x00200000u, 1u, 0u);
    call(c, 0, SYS_DLLMain);  // an overlay reading
    SYS_ResetKyokaFlag.set(c, 1);
    SYS_MainStat.set(c, MAIN_RESET_DLL);
    int snd = 0, disc = 0;
    on("SNDDRVN_Reset", [&](EeCtx* c) { ret(c, ++snd < 2 ? 0 : 1); });
    on("DISC_Reset", [&](EeCtx* c) { ret(c, ++disc < 3 ? 0 : 1); });
    calls.clear();
    std::vector<u8> states;
    for (int i = 0; i < 6; i++) {
        turn();
        states.push_back(SYS_MainStat.get(c));
    }
    EXPECT_EQ(states, (std::vector<u8>{3, 3, 4, 4, 4, 0}));
    EXPECT_EQ(SYS_DllUseTop.get(c), 0u) << "every overlay unloaded";
    EXPECT_EQ(calls_of("DISC_ReadCancel").size(), 1u);
    S want = {"DISC_ReadEndChk", "DISC_ReadCancel", "SYS_FreeDLLBuf", "SNDDRVN_Reset", "SNDDRVN_Reset"};
    for (int i = 0; i < 3; i++)
        for (const char* n : {"DISC_Main", "ADXM_ExecMain", "DISC_Reset"}) want.push_back(n);
    for (const char* n : {"SND_Reset", "MOVIE_TermSystem", "FSF_Exit", "B3D_TermSystem", "SYS_InitTask",
                          "FIFO_Init", "MOVIE_InitSystem", "B3D_InitSystem", "FSF_Init", "DISC_SetChannel"})
        want.push_back(n);
    EXPECT_EQ(names(), want) << "no frame wait, pad read or task during the reset";
    EXPECT_EQ(SYS_ResetKyokaFlag.get(c), 0u);
    EXPECT_EQ(SYS_ResetFlag.get(c), 1u);
    EXPECT_EQ(call<u32>(c, 0, SYS_IsReset), 1u);
    EXPECT_EQ(tasks(), (std::vector<u32>{addr_of::GAME_Main})) << "the game task alone, from its state 0";
    EXPECT_EQ(ld<u8>(c, SYS_TaskRec::work.get(c, SYS_TaskUseTop.get(c))), 0u);

    // A state that is never stored does nothing.
    SYS_MainStat.set(c, 2);
    calls.clear();
    turn();
    EXPECT_TRUE(calls.empty());

    call(c, 0, SYS_SetValResetKyokaFlag, 0x101u);
    EXPECT_EQ(SYS_ResetKyokaFlag.get(c), 1u) << "the low byte";
}

// The synthetic overlay: an SNR1 image of a test module whose functions are
// the boot mode's and the title's calls.
std::vector<std::string>* overlay_log = nullptr;
void ovl_boot_1(EeCtx*) { overlay_log->push_back("boot 1"); }
void ovl_boot_2(EeCtx*) { overlay_log->push_back("boot 2"); }
void ovl_boot_end(EeCtx* c) {
    overlay_log->push_back("boot end?");
    ret(c, overlay_log->size() >= 5 ? 1 : 0);
}
void ovl_close(EeCtx*) { overlay_log->push_back("close"); }
void ovl_title(EeCtx* c) { overlay_log->push_back("title " + std::to_string(arg(c, 0))); }

TEST_F(BootTest, ASyntheticBootReachesTheOverlayAndCallsIt) {
    std::vector<std::string> log;
    overlay_log = &log;
    constexpr u32 IMAGE_SIZE = 0x400, OVERLAY_FILE = 0x63;
    // The image: "SNR1", its size at +32, and bytes of its own.
    std::vector<u8> image(IMAGE_SIZE);
    for (u32 i = 0; i < IMAGE_SIZE; i++) image[i] = (u8)(i * 7 + 1);
    std::memcpy(image.data(), "SNR1", 4);
    std::memcpy(image.data() + 32, &IMAGE_SIZE, 4);
    FakeModule& m = fake_module("test", IMAGE_SIZE,
                                {{0x100, 16, ovl_boot_1, "boot_1"}, {0x110, 16, ovl_boot_2, "boot_2"},
                                 {0x120, 16, ovl_boot_end, "boot_end"}, {0x130, 16, ovl_close, "close"},
                                 {0x140, 16, ovl_title, "title"}});
    DllModule saved = dll_modules[0];
    dll_modules[0] = m.module;
    dll_modules[0].crc = rt_crc32(image.data(), IMAGE_SIZE);

    // The executable's tables: mode 0 is the boot mode in this overlay file.
    GAME_ModeDllTbl.set(c, 0, OVERLAY_FILE);
    GAME_ModeStatTbl.set(c, 0, 11);
    st<u32>(c, SYS_DLLFileInfo, OVERLAY_FILE);
    // The disc: file 11 is the overlay file table, the overlay file is the image.
    std::vector<u32> reads;
    on("_DISC_RegistReadFile", [&](EeCtx* c) {
        u32 file = arg(c, 0), dest = arg(c, 2);
        reads.push_back(file);
        if (file == 11) put_words(dest, {IMAGE_SIZE});
        else rt_copy_to_guest(dest, image.data(), IMAGE_SIZE);
        ret(c, (s32)reads.size() - 1);
    });
    answer("DISC_ReadEndChk", 1);
    answer("SNDDRV_RegistEndChk", 1);
    answer("LDBN_IsEnd", 1);
    answer("FONT_IsEndLoad", 1);
    // The SN loader: the runtime recognises the image, then the loader
    // patches the executable's call slots to the overlay's functions.
    u32 base = 0;
    on("snDllLoaded", [&](EeCtx* c) {
        base = arg(c, 0);
        hle_snDllLoaded(c);
        put_jal(0x1006E0, base + 0x100);
        put_jal(0x1006E8, base + 0x110);
        put_jal(0x1006FC, base + 0x120);
        put_jal(0x10070C, base + 0x130);
        put_jal(0x100718, base + 0x130);
        put_jal(0x10078C, base + 0x140);
        ret(c, 0);
    });

    call(c, 0, SYS_BootInit);
    for (int f = 0; f < 30 && log.size() < 8; f++) turn();
    dll_modules[0] = saved;
    overlay_log = nullptr;

    EXPECT_EQ(reads, (std::vector<u32>{11, OVERLAY_FILE}));
    EXPECT_EQ(base, SYS_DllBuf + 128);
    ASSERT_EQ(dll_nranges.load(), 1) << "the runtime took the image for the test module";
    EXPECT_EQ(dll_ranges[0].start, base);
    EXPECT_EQ(log, (S{"boot 1", "boot 2", "boot end?", "boot end?", "boot end?", "close", "close", "title 0"}));
    EXPECT_EQ(SYS_VsyncVal.get(c), 2);
    EXPECT_EQ(GAME_ModeNow.get(c), 0u);
}

}  // namespace
