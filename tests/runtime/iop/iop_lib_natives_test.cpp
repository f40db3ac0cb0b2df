// The import table and the natives' reading of their arguments: every
// resident-library function the sound modules import reaches its native,
// and arguments past the fourth come from the caller's stack.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/iop/iop.h"
#include "runtime/iop/iop_lib.h"
#include "runtime/iop/sif.h"
#include "runtime/iop/spu2.h"

namespace {

// The first test looks up each library and function number through iop_import and compares the
// returned function pointer with the expected native. The others call natives directly: the
// fixture builds a zeroed IopCpu, args lays the arguments out as a MIPS caller would, and the
// result is read from r[2]. Handlers and servers that a native registers outlive the call, so the
// tests that register them finish with iop_lle_reset. Guest RAM is global too and is cleared
// before each fixture test.
struct Row {
    const char* lib;
    u32 fn;
    IopNative native;
};

TEST(IopImports, EveryImportReachesItsNative) {
    // Some natives serve several numbers on purpose: thbase 27 and 28 share one, as do libsd 23,
    // 32 and 33, and printf is reached from both sysmem 14 and stdio 4.
    const Row rows[] = {
        {"sysmem", 4, n_AllocSysMemory}, {"sysmem", 5, n_FreeSysMemory}, {"sysmem", 7, n_QueryMaxFreeMemSize},
        {"sysmem", 14, n_printf}, {"loadcore", 6, n_RegisterLibraryEntries}, {"loadcore", 7, n_zero},
        {"stdio", 4, n_printf}, {"intrman", 17, n_CpuSuspendIntr}, {"intrman", 18, n_CpuResumeIntr},
        {"thbase", 4, n_CreateThread}, {"thbase", 5, n_DeleteThread}, {"thbase", 6, n_StartThread},
        {"thbase", 10, n_TerminateThread}, {"thbase", 14, n_ChangeThreadPriority}, {"thbase", 20, n_GetThreadId},
        {"thbase", 22, n_ReferThreadStatus}, {"thbase", 24, n_SleepThread}, {"thbase", 25, n_WakeupThread},
        {"thbase", 26, n_iWakeupThread}, {"thbase", 27, n_CancelWakeupThread}, {"thbase", 28, n_CancelWakeupThread},
        {"thbase", 33, n_DelayThread}, {"thbase", 34, n_GetSystemTime}, {"thbase", 39, n_USec2SysClock},
        {"thbase", 40, n_SysClock2USec}, {"thsemap", 4, n_CreateSema}, {"thsemap", 5, n_DeleteSema},
        {"thsemap", 6, n_SignalSema}, {"thsemap", 7, n_iSignalSema}, {"thsemap", 8, n_WaitSema},
        {"thsemap", 9, n_PollSema}, {"timrman", 4, n_AllocHardTimer}, {"timrman", 6, n_FreeHardTimer},
        {"timrman", 10, n_GetTimerCounter}, {"timrman", 20, n_SetTimerHandler}, {"timrman", 22, n_SetupHardTimer},
        {"timrman", 23, n_StartHardTimer}, {"timrman", 24, n_StopHardTimer}, {"vblank", 5, n_WaitVblankEnd},
        {"sifman", 5, n_SifInit}, {"sifman", 29, n_SifCheckInit}, {"sifcmd", 14, n_SifInitRpc},
        {"sifcmd", 15, n_SifBindRpc}, {"sifcmd", 16, n_SifCallRpc}, {"sifcmd", 17, n_SifRegisterRpc},
        {"sifcmd", 18, n_SifCheckStatRpc}, {"sifcmd", 19, n_SifSetRpcQueue}, {"sifcmd", 22, n_SifRpcLoop},
        {"sifcmd", 24, n_SifRemoveRpc}, {"sifcmd", 25, n_SifRemoveRpcQueue}, {"ioman", 4, n_open},
        {"ioman", 5, n_close}, {"ioman", 6, n_read}, {"ioman", 8, n_lseek}, {"cdvdman", 6, n_sceCdRead},
        {"cdvdman", 8, n_sceCdGetError}, {"cdvdman", 11, n_sceCdSync}, {"libsd", 4, n_sceSdInit},
        {"libsd", 5, n_SetParam}, {"libsd", 6, n_GetParam}, {"libsd", 7, n_SetSwitch}, {"libsd", 8, n_GetSwitch},
        {"libsd", 9, n_SetAddr}, {"libsd", 10, n_GetAddr}, {"libsd", 11, n_SetCoreAttr},
        {"libsd", 12, n_GetCoreAttr}, {"libsd", 13, n_Note2Pitch}, {"libsd", 14, n_Pitch2Note},
        {"libsd", 15, n_ProcBatch}, {"libsd", 16, n_ProcBatchEx}, {"libsd", 17, n_VoiceTrans},
        {"libsd", 18, n_BlockTrans}, {"libsd", 19, n_VoiceTransStatus}, {"libsd", 20, n_BlockTransStatus},
        {"libsd", 23, n_SetEffectAttr}, {"libsd", 24, n_GetEffectAttr}, {"libsd", 25, n_ClearEffectWorkArea},
        {"libsd", 26, n_SetTransIntrHandler}, {"libsd", 27, n_SetSpu2IntrHandler}, {"libsd", 30, n_zero},
        {"libsd", 31, n_ClearEffectWorkArea}, {"libsd", 32, n_SetEffectAttr}, {"libsd", 33, n_SetEffectAttr},
        {"sysclib", 8, n_look_ctype_table}, {"sysclib", 29, n_strncmp}, {"sysclib", 36, n_strtol},
    };
    // A mismatch prints only two pointers, so the library and number are added to the message.
    // EXPECT lets the loop go on and report each wrong row.
    for (const Row& r : rows) EXPECT_EQ(iop_import(r.lib, r.fn, 0x40000), r.native) << r.lib << " " << r.fn;
    // Neighbours of real rows, and a library name that only starts like one.
    EXPECT_EQ(iop_import("libsd", 21, 0x40000), n_unknown);
    EXPECT_EQ(iop_import("sifcmd", 23, 0x40000), n_unknown);
    // The pair sysclib 8 exists, so a lookup comparing only the first seven letters would wrongly
    // return n_look_ctype_table.
    EXPECT_EQ(iop_import("sysclibx", 8, 0x40000), n_unknown);
}

class IopNatives : public ::testing::Test {
protected:
    static constexpr u32 STACK = 0x1C000;
    void SetUp() override {
        std::memset(iop_ram, 0, IOP_RAM_SIZE);
        std::memset(&c, 0, sizeof c);
        // r[29] is the MIPS stack pointer. It has to equal STACK, because args writes the stack
        // words relative to STACK and not to the register.
        c.r[29] = STACK;
    }
    // a0..a3 in registers, the rest at sp + 16 on.
    void args(std::initializer_list<u32> v) {
        // The position in the list decides the place: item 4, the fifth argument, goes to STACK +
        // 16 = 0x1C010. The 16 bytes below it are the area the MIPS calling convention keeps for
        // the four register arguments. Registers beyond the list keep what an earlier call put
        // there.
        int i = 0;
        for (u32 x : v) {
            if (i < 4) c.r[4 + i] = x;
            else iop_wr32(STACK + 4 * (u32)i, x);
            i++;
        }
    }
    IopCpu c;
};

TEST_F(IopNatives, VoiceTransferTakesItsSizeFromTheStack) {
    spu2_init();
    const u8 data[4] = {1, 2, 3, 4};
    std::memcpy(iop_ram + 0x50000, data, 4);
    // The size 4 is the fifth argument, and none of a0 to a3 holds that value, so a result of 4
    // shows the stack word was read.
    args({0, 0, 0x50000, 0x2000, 4});
    n_VoiceTrans(&c);
    EXPECT_EQ(c.r[2], 4u);
    u8 back[4] = {};
    spu2_read_ram(0x2000, back, 4);
    EXPECT_EQ(std::memcmp(back, data, 4), 0);
}

TEST_F(IopNatives, SoundHandlersAnswerTheOldOne) {
    args({1, 0x40100, 7});
    n_SetTransIntrHandler(&c);
    args({3, 0x40200, 8});  // channel 3 is core 1 again
    n_SetTransIntrHandler(&c);
    // Installing a handler returns the one it replaces. Channels 1 and 3 share their low bit, so
    // the second call finds 0x40100.
    EXPECT_EQ(c.r[2], 0x40100u);
    args({0, 0x40300, 9});
    n_SetTransIntrHandler(&c);
    EXPECT_EQ(c.r[2], 0u) << "core 0 has a handler of its own";
    args({0x40400, 1});
    n_SetSpu2IntrHandler(&c);
    // Installing address 0 serves here to read back the previous handler, 0x40400.
    args({0, 0});
    n_SetSpu2IntrHandler(&c);
    EXPECT_EQ(c.r[2], 0x40400u);
    // Both cores still have a transfer handler at this point, and SetUp clears only RAM and
    // registers.
    iop_lle_reset();
}

TEST_F(IopNatives, ModuleServersBeyondEightAreNotOfferedToTheEe) {
    iop_lle_reset();
    iop_init();
    c.r[29] = STACK;
    // Nine ids are registered, 0x100 to 0x108, so the last is one more than the eight that are
    // kept. Each gets a buffer address of its own, such as 0x44107 for 0x107, which shows whose
    // entry a lookup returns. Arguments five to seven travel on the stack, the last at STACK + 24.
    for (u32 id = 0x100; id <= 0x108; id++) {
        args({0x43000, id, 0x40000, 0x44000 + id, 0, 0, 0x45000});
        n_SifRegisterRpc(&c);
    }
    // This must be an ASSERT, since the next line dereferences the result.
    ASSERT_NE(iop_find_server(0x107), nullptr);
    EXPECT_EQ(iop_find_server(0x107)->buffer, 0x44107u) << "the module's own buffer receives the requests";
    EXPECT_EQ(iop_find_server(0x108), nullptr) << "no loop would ever answer it";
    // Registering a known id again takes its new buffer.
    args({0x43000, 0x100, 0x40000, 0x46000, 0, 0, 0x45000});
    // Eight servers are already held here, so this works only if the existing entry for 0x100 is
    // updated instead of a new one being taken.
    n_SifRegisterRpc(&c);
    EXPECT_EQ(iop_find_server(0x100)->buffer, 0x46000u);
    iop_lle_reset();
}

}  // namespace
