/*
 * Runs tests of the B3D layer in one of two modes, chosen by real_engine before SetUp. In the real
 * mode the kernel, DMA controller and VIFs are reset, the executable's data is written to guest
 * memory, and a host thread supplies vblanks. Otherwise fakes stand in for the render device and
 * record state changes and drawn vertices for the test to check. In both modes init must run after
 * SetUp to start the system.
 */
#include "support/game/main/b3d/b3d_fixture.h"

#include <chrono>

#include "game/main/lib/sce.h"
#include "game/main/rw/engine/rwengine.h"
#include "runtime/dma/dmac.h"
#include "runtime/dma/vif.h"
#include "runtime/ee/kernel.h"
#include "support/game/main/boot/boot_disc.h"

void B3DFixture::SetUp() {
    RwFixture::SetUp();
    if (real_engine) {
        // The kernel empty, the DMA controller reset with its worker off
        // (a transfer runs at its start, on this thread), both VIFs reset.
        kernel_reset();
        dmac_worker_set(0);
        dmac_reset();
        vif_reset(0);
        vif_reset(1);
        rt_ei(c);
        // The engine's own count of its instances, not the core fixture's
        // stand-in for it.
        unfake(addr_of::_rwGetNumEngineInstances);
        // The executable's data over the core fixture's constants (it holds
        // them too, and the classes' registries at the engine's own sizes).
        static const std::string exe = boot_executable();
        boot_executable_write(exe);
        return;
    }
    rwDeviceZNear.set(c, Z_NEAR);
    rwDeviceZFar.set(c, Z_FAR);
    wr32(c, RW_DEVICE_SET_RENDER_STATE_SLOT, DEV_SET);
    wr32(c, RW_DEVICE_GET_RENDER_STATE_SLOT, DEV_GET);
    wr32(c, RW_DEVICE_IM2D_PRIMITIVE_SLOT, IM2D_PRIM);
    wr32(c, RW_DEVICE_IM2D_INDEXED_SLOT, IM2D_INDEXED);
    fake(DEV_SET, [this](EeCtx* c) {
        u32 s = arg(c, 0);
        s32 v = arg<s32>(c, 1);
        sets.push_back({s, v});
        // Only states 0 to 31 are stored. A higher one is still logged in sets, and DEV_GET
        // answers 0 for it.
        if (s < 32) state[s] = v;
        ret(c, 1);
    });
    fake(DEV_GET, [this](EeCtx* c) {
        u32 s = arg(c, 0);
        gets++;
        st<s32>(c, arg(c, 1), s < 32 ? state[s] : 0);
        ret(c, 1);
    });
    auto prim_fn = [this](EeCtx* c) {
        Drawn d{arg(c, 0), arg(c, 2), {}};
        u32 v = arg(c, 1);
        // The full count is kept but at most 8 vertices are copied: a draw of 10 gives count 10
        // and 8 entries in v. Vertices lie 64 bytes apart.
        for (u32 i = 0; i < d.count && i < 8; i++)
            d.v.push_back({ld<float>(c, v + 64 * i), ld<float>(c, v + 64 * i + 4), ld<float>(c, v + 64 * i + 8),
                           ld<float>(c, v + 64 * i + 12), ld<float>(c, v + 64 * i + 24)});
        drawn.push_back(d);
        ret(c, 1);
    };
    fake(IM2D_PRIM, prim_fn);
    // Both calls pass vertices and count in the same places; the index arguments are not recorded.
    fake(IM2D_INDEXED, prim_fn);
    // The blend-pair table: pair i = {i + 1, i + 2}.
    for (u32 i = 0; i < 16; i++) put_words(B3D_BLEND_TABLE + 8 * i, {i + 1, i + 2});
    put_text(B3D_MATERIAL_KEY, "ID");
    fake(addr_of::B3D_Printf, [](EeCtx* c) { ret(c, 0); });
}

// The clock thread is joined first, so it cannot raise a vblank while the kernel is being reset.
void B3DFixture::TearDown() {
    vblank_clock(false);
    if (real_engine) {
        kernel_reset();
        dmac_reset();
        rt_ei(c);
    }
    RwFixture::TearDown();
}

void B3DFixture::init(const std::array<s32, 12>& counts) {
    for (u32 i = 0; i < 12; i++) st<s32>(c, CONFIG + 4 * i, counts[i]);
    if (real_engine) {
        vblank_clock(true);
        s32 started = call<s32>(c, 0, addr_of::B3D_InitSystem, WORK, CONFIG, 76, 0x100000);
        // Stopped before the assertion, whose failure returns at once and would leave the clock
        // running.
        vblank_clock(false);
        ASSERT_EQ(started, 1);
        return;
    }
    fake(addr_of::B3D_StartEngine, [this](EeCtx* c) {
        engine_mode = arg<s32>(c, 0);
        ret(c, 1);
    });
    call(c, 0, addr_of::B3D_InitSystem, WORK, CONFIG, 76, 0x100000);
}

// The thread being joinable is the on/off state, so a repeated request does nothing. Turning it
// off returns only after the thread has ended.
void B3DFixture::vblank_clock(bool on) {
    if (on == vblank_clock_.joinable()) return;
    if (!on) {
        vblank_clock_on_.store(false);
        vblank_clock_.join();
        return;
    }
    // Set before the thread starts, or its loop could see false and end at once.
    vblank_clock_on_.store(true);
    vblank_clock_ = std::thread([this] {
        while (vblank_clock_on_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            kernel_raise_vblank();
        }
    });
}

void B3DFixture::show_frames(int frames) {
    const bool was_on = vblank_clock_.joinable();
    vblank_clock(true);
    for (int n = 0; n < frames; n++) {
        call(c, 0, addr_of::B3D_Main);
        call(c, 0, B3D_ShowRaster);
    }
    // These waits need vblanks, so the clock goes back to its earlier state only after them.
    for (int n = 0; n < 4; n++) call(c, 0, sceGsSyncV, 0u);
    vblank_clock(was_on);
}

// Reads the pool's base pointer, then steps by that pool's slot size: pool 2, slot 3 is the word
// at B3D_POOLS + 8 plus three slot sizes. The caller keeps pool and n in range.
u32 B3DFixture::slot(u32 pool, s32 n) const {
    return rd32(const_cast<EeCtx*>(c), B3D_POOLS + 4 * pool) + B3D_POOL_SLOT_SIZE[pool] * (u32)n;
}

// Adds rec at the tail of a list whose next pointer sits link bytes into each record. rec must not
// be in the list already: appending the tail again would link it to itself, and the next walk
// would not end.
void B3DFixture::append(u32 head, u32 link, u32 rec) {
    st<u32>(c, rec + link, 0);
    u32 p = ld<u32>(c, head);
    if (!p) return st<u32>(c, head, rec);
    while (ld<u32>(c, p + link)) p = ld<u32>(c, p + link);
    st<u32>(c, p + link, rec);
}
