// The test bench of the console graphics driver.
#include "support/sky_bench.h"

#include "game/main/lib/sce.h"
#include "runtime/dma/dmac.h"
#include "runtime/dma/vif.h"
#include "runtime/ee/kernel.h"

void SkyBench::SetUp() {
    GameBench::SetUp();
    kernel_reset();
    dmac_worker_set(0);
    dmac_reset();
    vif_reset(0);
    vif_reset(1);
    rt_ei(c);
    st<u32>(c, 0x4F1184, ALLOC);
    st<u32>(c, 0x4F1188, FREE);
    fake(ALLOC, [this](EeCtx* c) {
        u32 size = arg(c, 0);
        // The size is logged before the budget is checked, so a refused request appears in allocs
        // too. A budget of -1 passes both tests and is not counted down.
        allocs.push_back(size);
        if (alloc_budget == 0) return ret(c, 0u);
        if (alloc_budget > 0) alloc_budget--;
        // With the arena at its start, a request for 0x100 bytes gets 0x400040; arena_next then
        // rounds up to 0x401000, so the next block is 0x401040.
        u32 at = arena_next + 0x40;  // deliberately not 128-aligned
        arena_next = (at + size + 0xFFF) & ~0xFFFu;
        ret(c, at);
    });
    fake(FREE, [this](EeCtx* c) { frees.push_back(arg(c, 0)); });
}

void SkyBench::TearDown() {
    kernel_reset();
    dmac_reset();
    rt_ei(c);
    GameBench::TearDown();
}

void SkyBench::open_dma(u32 size, u32 ring, u32 block) {
    ASSERT_EQ(call<u32>(c, 0, _rwDMAPreAlloc, size, ring, block), 1u);
    ASSERT_EQ(call<u32>(c, 0, _rwDMADmaOpen), 1u);
}

// Installs the handler through the system call path itself: 116 in v1 is SetSyscall, which takes
// the number in a0 and the handler's address in a1. Those three registers are overwritten. Number
// 5, for example, gets its fake at 0xF3150.
void SkyBench::route_syscall(s32 num, std::function<void(EeCtx*)> fn) {
    u32 at = KSYS + 16 * (u32)num;
    fake(at, std::move(fn));
    c->r[R_A0].d[0] = (u64)num;
    c->r[R_A1].d[0] = at;
    c->r[R_V1].d[0] = 116;
    rt_syscall(c, 0);
}

std::vector<std::pair<u32, u32>> SkyBench::entries(u32 from, u32 to) {
    std::vector<std::pair<u32, u32>> out;
    for (u32 a = from; a < to; a += 8) out.push_back({ld<u32>(c, a), ld<u32>(c, a + 4)});
    return out;
}

std::vector<u32> SkyBench::words(u32 addr, u32 n) {
    std::vector<u32> out;
    for (u32 i = 0; i < n; i++) out.push_back(ld<u32>(c, addr + 4 * i));
    return out;
}
