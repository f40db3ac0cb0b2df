// The test fixture of the console graphics driver.
#include "support/game/main/rw/ps2/sky_fixture.h"

#include "game/main/lib/sce.h"
#include "runtime/dma/dmac.h"
#include "runtime/dma/vif.h"
#include "runtime/ee/kernel.h"

// Brings the guest machine to a known state for driver tests and fills guest memory with the
// tables the driver reads. SetUp resets the kernel, the DMA controller and both VIFs, then stores
// fakes as the engine's allocate and free functions, which open_dma relies on when it runs the
// driver's own opening. The larger table writers hand their words to a `put` callback, and the
// fixture's seed methods pass one that stores to guest memory. Binding the rebuild's case labels
// changes the function table in use, so fake and unfake renew the binding once it exists.
void SkyFixture::SetUp() {
    GameFixture::SetUp();
    kernel_reset();
    dmac_worker_set(0);
    dmac_reset();
    vif_reset(0);
    vif_reset(1);
    rt_ei(c);
    st<u32>(c, 0x4F1184, ALLOC);
    st<u32>(c, 0x4F1188, FREE);
    // The size is logged before the budget is checked, so a refused request appears in `allocs`
    // too. A budget of 0 answers null, a positive one drops by one per grant, and -1 passes both
    // tests and grants without limit.
    fake(ALLOC, [this](EeCtx* c) {
        u32 size = arg(c, 0);
        allocs.push_back(size);
        if (alloc_budget == 0) return ret(c, 0u);
        if (alloc_budget > 0) alloc_budget--;
        // From arena_next 0x400000, a request for 0x100 bytes gets 0x400040 and moves arena_next
        // to 0x401000. Rounding up to 4096 keeps the next block 64 bytes past a page as well.
        u32 at = arena_next + 0x40;  // deliberately not 128-aligned
        arena_next = (at + size + 0xFFF) & ~0xFFFu;
        ret(c, at);
    });
    fake(FREE, [this](EeCtx* c) { frees.push_back(arg(c, 0)); });
}

void SkyFixture::TearDown() {
    kernel_reset();
    dmac_reset();
    rt_ei(c);
    GameFixture::TearDown();
}

// The pre-allocation has to come first, since the opening works on what it set up. A failed ASSERT
// leaves this helper but not the calling test.
void SkyFixture::open_dma(u32 size, u32 ring, u32 block) {
    ASSERT_EQ(call<u32>(c, 0, _rwDMAPreAlloc, size, ring, block), 1u);
    ASSERT_EQ(call<u32>(c, 0, _rwDMADmaOpen), 1u);
}

// Installs the handler by issuing a real system call: the number goes in A0, the handler's address
// in A1 and the selector 116 in V1. Number 5 gets its fake at 0xF3150. The three registers keep
// these values afterwards.
void SkyFixture::route_syscall(s32 num, std::function<void(EeCtx*)> fn) {
    u32 at = KSYS + 16 * (u32)num;
    fake(at, std::move(fn));
    c->r[R_A0].d[0] = (u64)num;
    c->r[R_A1].d[0] = at;
    c->r[R_V1].d[0] = 116;
    rt_syscall(c, 0);
}

std::vector<std::pair<u32, u32>> SkyFixture::entries(u32 from, u32 to) {
    std::vector<std::pair<u32, u32>> out;
    for (u32 a = from; a < to; a += 8) out.push_back({ld<u32>(c, a), ld<u32>(c, a + 4)});
    return out;
}

std::vector<u32> SkyFixture::words(u32 addr, u32 n) {
    std::vector<u32> out;
    for (u32 i = 0; i < n; i++) out.push_back(ld<u32>(c, addr + 4 * i));
    return out;
}

void sky_state_table_words(const std::function<void(u32 at, u32 word)>& put) {
    const u32 NS = 0x1C8264, GNS = 0x1C8678;
    const u32 set[30] = {0x1C782C, 0x1C79B8, 0x1C7A48, 0x1C7AE0, 0x1C7B78, 0x1C7B88, 0x1C7C00, 0x1C7C2C,
                         0x1C7CF0, 0x1C7DC8, 0x1C7EC0, 0x1C7FB8, NS,       0x1C7FF4, 0x1C802C, 0x1C8090,
                         NS,       NS,       NS,       0x1C80AC, NS,       NS,       NS,       NS,
                         NS,       NS,       NS,       NS,       0x1C80D0, 0x1C81E8};
    const u32 get[30] = {0x1C82C0, 0x1C82D4, 0x1C82F8, 0x1C8310, 0x1C8328, 0x1C8340, 0x1C8360, 0x1C837C,
                         0x1C8390, 0x1C83F8, 0x1C8484, 0x1C8510, GNS,      0x1C851C, 0x1C8534, 0x1C8570,
                         GNS,      GNS,      GNS,      0x1C85A4, GNS,      GNS,      GNS,      GNS,
                         GNS,      GNS,      GNS,      GNS,      0x1C85B0, 0x1C8650};
    // Both tables are indexed by the same state number, and the filler handlers stand at the same
    // indices in both, so a state without a setter has no getter either.
    for (u32 i = 0; i < 30; i++) {
        put(skySetStateTable + 4 * i, set[i]);
        put(skyGetStateTable + 4 * i, get[i]);
    }
    for (u32 i = 0; i < 6; i++) put(skyFilterTable + 4 * i, 0x1C7D18 + 16 * i);
    // Indexed by engine blend value minus 1. Value 5 is entry 4, whose index 2 selects the source
    // handler at 0x1C7DF0 + 16 = 0x1C7E00; values 3 and 4 hold -1 and get the filler handler.
    const s32 blend_index[8] = {0, 1, -1, -1, 2, 3, 4, 5};
    for (u32 i = 0; i < 8; i++) {
        put(skySrcBlendTable + 4 * i, blend_index[i] < 0 ? NS : 0x1C7DF0 + 8 * blend_index[i]);
        put(skyDestBlendTable + 4 * i, blend_index[i] < 0 ? NS : 0x1C7EE8 + 8 * blend_index[i]);
        put(skyAlphaTestTable + 4 * i, 0x1C80F8 + 16 * i);
    }
    // The values read back: constant handlers 1, 2, 5, 6, 7, 8 by index.
    const u32 k1 = 0x1C85F0, k2 = 0x1C8608, k3 = 0x1C8620, k4 = 0x1C8614, k5 = 0x1C8638, k6 = 0x1C8644,
              k7 = 0x1C862C, k8 = 0x1C85FC, k0 = 0x1C8338;
    // The inverse of blend_index: index 2 leads back to the handler for engine value 5.
    const u32 blend_values[6] = {k1, k2, k5, k6, k7, k8};
    for (u32 i = 0; i < 6; i++) {
        put(skySrcBlendValues + 4 * i, blend_values[i]);
        put(skyDestBlendValues + 4 * i, blend_values[i]);
    }
    // By TEST_1 & 0x300E = ATST << 1: NEVER 1, ALWAYS 8, LESS 2, LEQUAL 4, EQUAL 3, GEQUAL 7, GREATER 5.
    const u32 test_values[14] = {k1, k0, k8, k0, k2, k0, k4, k0, k3, k0, k7, k0, k5, k0};
    // The compare method sits above bit 0, so valid indices are even and the odd words take k0.
    // Method 5, GEQUAL, reads word 10, which is k7.
    for (u32 i = 0; i < 14; i++) put(skyAlphaTestValues + 4 * i, test_values[i]);
    const u32 dset[5] = {0x1C86D0, 0x1C8788, 0x1C87E8, 0x1C8850, 0x1C8860};
    const u32 dget[5] = {0x1D2A30, 0x1D2A54, 0x1D2A80, 0x1D2A88, 0x1D2AA4};
    for (u32 i = 0; i < 5; i++) {
        put(skyDriverSetTable + 4 * i, dset[i]);
        put(skyDriverGetTable + 4 * i, dget[i]);
    }
    // The whole table is made negative first; the pairs written below must come after this or they
    // would be lost.
    for (u32 i = 0; i < 36; i++) put(skyAlphaBlendTable + 4 * i, (u32)(-1));
    // A row is one destination index, six words or 24 bytes long. pair(3, 2) lands at byte 72 + 8
    // = 80, word 20.
    auto pair = [&](u32 dst, u32 src, s32 v) { put(skyAlphaBlendTable + 24 * dst + 4 * src, (u32)(v)); };
    pair(3, 2, SKY_ALPHA_SRCALPHA_INVSRC);
    pair(1, 1, SKY_ALPHA_ONE_ONE);
    pair(0, 1, SKY_ALPHA_ONE_ZERO);
    put(skyAlphaRefScale.addr, 0x3F800000u);  // 1.0
    put(skyAlphaRefReadScale.addr, 0x3F800000u);
}

void SkyFixture::seed_state_tables() {
    sky_state_table_words([this](u32 at, u32 w) { st<u32>(c, at, w); });
}

void sky_seed_create_tables(EeCtx* c) {
    const u32 check[6] = {0x1C975C, 0x1C9BAC, 0x1C9A6C, 0x1C9C58, 0x1C97B0, 0x1C978C};
    const u32 create[6] = {0x1CC880, 0x1CC96C, 0x1CC9D8, 0x1CAFD4, 0x1CB100, 0x1CB078};
    for (u32 i = 0; i < 6; i++) {
        st<u32>(c, skyCheckFormatTypeTable + 4 * i, check[i]);
        st<u32>(c, skyCreateTypeTable + 4 * i, create[i]);
    }
    struct P {
        s32 d, w, h;
    };
    for (P p : {P{4, 128, 128}, P{8, 128, 64}, P{16, 64, 64}, P{24, 64, 32}, P{32, 64, 32}}) {
        // Indexed by depth minus 1, so depth 16 fills word 15. Words for depths not listed are
        // left as they were.
        st<s32>(c, skyPageWidthByDepth + 4 * (u32)(p.d - 1), p.w);
        st<s32>(c, skyPageHeightByDepth + 4 * (u32)(p.d - 1), p.h);
    }
    // The common handler goes into all 21 words first, then word 0 is overwritten; the minimum
    // width table below is built in the same order.
    for (u32 p = 0; p < 21; p++) st<u32>(c, skyCreateMipBaseTable + 4 * p, 0x1CB6B0);
    st<u32>(c, skyCreateMipBaseTable, 0x1CB63C);  // PSMCT32: the first base table
    // Distinct values let a test tell which entry was read: entry 3 gives 103.
    for (u32 i = 0; i < 8; i++) st<u32>(c, skyMipBaseBlocks + 4 * i, 100 + i);
    for (u32 p = 0; p < 59; p++) st<u32>(c, skyCreateMinWidthTable + 4 * p, 0x1CBCEC);
    st<u32>(c, skyCreateMinWidthTable, 0x1CBCD8);           // PSMCT32: 2
    st<u32>(c, skyCreateMinWidthTable + 4 * 0xA, 0x1CBCE0);  // PSMCT16S: 4
}

SkyRebuildCase sky_rebuild_format_case(u32 code) {
    switch (code) {
    case 0x01: return SKY_REBUILD_1555;
    case 0x21: return SKY_REBUILD_PAL8_1555;
    case 0x25: return SKY_REBUILD_PAL8_8888;
    case 0x41: return SKY_REBUILD_PAL4_1555;
    case 0x45: return SKY_REBUILD_PAL4_8888;
    case 0x06: return SKY_REBUILD_888;
    case 0x05: return SKY_REBUILD_8888;
    default: return SKY_REBUILD_NONE;
    }
}

// Word i serves code i + 1, so the 69 words end exactly at code 0x45. That last word holds the
// label for case 4, at offset 0x140 in the function.
void sky_rebuild_table_words(const std::function<void(u32 at, u32 word)>& put) {
    for (u32 i = 0; i < SKY_REBUILD_TABLE_WORDS; i++)
        put(skyExtRebuildCaseTable + 4 * i, sky_rebuild_label(sky_rebuild_format_case(i + 1)));
}

// The words must be in memory before the binders run, because binding reads the labels from them.
void SkyFixture::seed_rebuild_cases() {
    sky_rebuild_table_words([this](u32 at, u32 w) { st<u32>(c, at, w); });
    std::string why;
    ASSERT_TRUE(bind_rebuild_cases(&why)) << why;
}

bool SkyFixture::bind_rebuild_cases(std::string* why) {
    // A second binding starts from the table the first was laid over: the
    // runtime adds the bound entries to the table in use, and the first
    // binding's would be there twice.
    if (bound_ && rt_functab == bound_tab_) {
        rt_functab = unbound_;
        rt_functab_count = unbound_count_;
    } else {
        // Reached on a first binding, after a failed one, or when another table has come into use
        // since; the current table then becomes the base that a later binding returns to.
        unbound_ = rt_functab;
        unbound_count_ = rt_functab_count;
    }
    char err[256] = "";
    bound_ = rt_run_load_binders(err, sizeof err);
    bound_tab_ = rt_functab;
    if (why) *why = err;
    return bound_;
}

// Does nothing until a binding has succeeded, which lets SetUp install its fakes before the case
// table is seeded.
void SkyFixture::rebind() {
    if (!bound_) return;
    std::string why;
    ASSERT_TRUE(bind_rebuild_cases(&why)) << why;
}

void SkyFixture::fake(u32 addr, std::function<void(EeCtx*)> fn, const char* name) {
    GameFixture::fake(addr, std::move(fn), name);
    rebind();
}

void SkyFixture::unfake(u32 addr) {
    GameFixture::unfake(addr);
    rebind();
}

void sky_seed_video_mode(EeCtx* c) {
    skyZBufferDepth.set(c, 32);
    skyFrameBufferFormat.set(c, 0x500);
    skyVideoModeStatePtr.set(c, skyVideoModeState);
    // Both 24-byte rows get the same mode, so a reader finds it whichever row it selects.
    for (u32 row = 0; row < 2; row++) {
        u32 m = skyVideoModeState + 24 * row;
        st<s32>(c, m, 640);
        st<s32>(c, m + 4, 448);
        st<s32>(c, m + 8, 32);
        st<s32>(c, m + 20, 0x500);
    }
}
