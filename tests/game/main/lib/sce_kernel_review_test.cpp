// The interrupt-context forms of the kernel library bypass the user table,
// so their call numbers are read from the kernel's own trace of each call:
// every "i" form must reach the kernel as the negative of its number.
#include <string>

#include "support/game/game_fixture.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/sce.h"

class SceKernelIForms : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        kernel_reset();
        saved_verbose = rt_verbose;
    }
    void TearDown() override {
        rt_verbose = saved_verbose;
        kernel_reset();
        GameFixture::TearDown();
    }
    int saved_verbose = 0;
};

TEST_F(SceKernelIForms, EachReachesTheKernelAsItsNegativeNumber) {
    struct Case {
        GuestFn fn;
        u32 num;
        u32 a1;
    } cases[] = {
        {iEnableIntc, 26, 0},           {iDisableIntc, 27, 0},       {iEnableDmac, 28, 0},
        {iDisableDmac, 29, 0},          {iTerminateThread, 38, 0},   {iChangeThreadPriority, 42, 0},
        {iRotateThreadReadyQueue, 44, 0}, {iReleaseWaitThread, 46, 0}, {iReferThreadStatus, 49, 0},
        {iWakeupThread, 52, 0},         {iCancelWakeupThread, 54, 0}, {iSuspendThread, 56, 0},
        {iResumeThread, 58, 0},         {iSignalSema, 67, 0},        {iPollSema, 70, 0},
        {iReferSemaStatus, 72, 0x200000}, {iFlushCache, 104, 0},     {isceSifDmaStat, 118, 0},
        {isceSifSetDma, 119, 0},
    };
    for (const Case& k : cases) {
        rt_verbose = 3;
        testing::internal::CaptureStderr();
        call(c, 0x1C21000, k.fn, 5u, k.a1);
        rt_verbose = saved_verbose;
        std::string log = testing::internal::GetCapturedStderr();
        char want[32];
        std::snprintf(want, sizeof want, ": -0x%X(", k.num);
        EXPECT_NE(log.find(want), std::string::npos) << k.num << ": " << log;
    }
}
