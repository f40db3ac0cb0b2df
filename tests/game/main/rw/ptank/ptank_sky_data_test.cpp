// The PS2 tank's platform data: the plugin's open and close, the allocation
// callback's layouts and chain description, the creation callback's pipe
// choice, the sizes, the release of the buffer entries and the destructor.
#include "support/game/main/rw/ptank/ptank_sky_fixture.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using G = RpPTankSkyGlobals;

// Adds nothing to the fixture but a suite name. The tests call the game's callbacks directly and
// compare the fixture's records of them: allocs for sizes and hints, frees for released addresses,
// log for the faked engine calls. Setting alloc_budget to 0 makes the next allocation fail.
class PTankSkyDataTest : public PTankSkyFixture {};

// ---- Allocation --------------------------------------------------------------------

TEST_F(PTankSkyDataTest, ChainRecordOfPositionSizeAndColour) {
    u32 d;
    // 100 particles fill exactly 5 batches of 20, so no partial batch enters the sizes below.
    tank(100, 0x10000007, 0, &d);
    u32 p = sky_alloc(d, 100, 0);
    ASSERT_NE(p, 0u);
    EXPECT_EQ(D::platformData.get(c, d), p);
    EXPECT_EQ(D::attributeCount.get(c, d), 3);
    // Template 0: position, size and colour per particle (20, 10 and 5
    // quadwords a batch), the texture rectangle constant (1 quadword), and
    // the 64-byte tails of size and colour.
    ASSERT_EQ(allocs.size(), 1u);
    // In numbers: a batch has 560 bytes of data and 80 of chain, so five take 3200. With 144
    // constant bytes, 64 fixed chain bytes and the 400-byte record the allocation is 3808.
    u32 batches = 5, per_batch = (20 + 10 + 5) * 16, constant = 16 + 64 + 64;
    EXPECT_EQ(allocs[0].size, batches * (per_batch + 80) + constant + 64 + 400);
    EXPECT_EQ(allocs[0].hint, 0x3012Fu);
    EXPECT_EQ(S::chainMode.get(c, p), 1u);
    EXPECT_EQ(S::chainTemplate.get(c, p), ptankSkyTemplates);
    EXPECT_EQ(S::batchCount.get(c, p), batches);
    EXPECT_EQ(S::batchDataBytes.get(c, p), per_batch);
    EXPECT_EQ(S::constantDataBytes.get(c, p), constant);
    EXPECT_EQ(S::chainBatchBytes.get(c, p), 80u);
    EXPECT_EQ(S::chainFixedBytes.get(c, p), 64u);
    const u32 constants[9] = {0, 0, 0, 0, 0, 1, 1, 1, 1};
    for (u32 k = 0; k < 9; k++) EXPECT_EQ(S::attributeConstant.get(c, p, k), constants[k]) << k;
    // These flags start at the second chain entry: position comes first in the chain and has no
    // flag here, so index 0 belongs to size.
    EXPECT_EQ(S::entryFlag.get(c, p, 0), 0xA3);  // size
    EXPECT_EQ(S::entryFlag.get(c, p, 1), 0xA4);  // colour
    EXPECT_EQ(S::entryFlag.get(c, p, 2), 0);     // the constant rectangle
    EXPECT_EQ(S::vu1Code.get(c, p), 0x7000u);
    // Chain tags: per-particle entries carry their batch quadwords and the
    // per-particle unpack, the constant one its own.
    EXPECT_EQ(ld<u32>(c, p + 64), 0x30000000u | 20);
    EXPECT_EQ(ld<u32>(c, p + 72), 0x01000000u);
    EXPECT_EQ(ld<u32>(c, p + 76), 0x68000000u);
    // Chain entries are 16 bytes apart. Position, size and colour come first, which puts the
    // constant rectangle at +48 with a count of 1 quadword.
    EXPECT_EQ(ld<u32>(c, p + 64 + 48), 0x30000001u);
    EXPECT_EQ(ld<u32>(c, p + 64 + 60), 0x6C000003u);
    // The upper half holds the bytes to step per batch: 10 quadwords of size are 160. The constant
    // entry steps by 0, so each batch refers to the same data again.
    EXPECT_EQ(S::batchAdvance.get(c, p, 1), (u64)160 << 32);
    EXPECT_EQ(S::batchAdvance.get(c, p, 3), 0u);
    EXPECT_EQ(S::testReg.get(c, p), 14u);
    EXPECT_EQ(S::lastBuffer.get(c, p), 0);
    EXPECT_EQ(S::doubleBuffered.get(c, p), 0u);
    EXPECT_EQ(S::useActiveCount.get(c, p), 0u);
    // The lock strides come from the game's table.
    EXPECT_EQ(ld<u32>(c, d + 88), 0x10u);
    EXPECT_EQ(ld<u32>(c, d + 88 + 8 * 8), 0x20u);
}

TEST_F(PTankSkyDataTest, AllocationTable) {
    // df and pf are the data and platform flags, n the particle count. The remaining fields are
    // the expected chain mode, template index, buffer count and allocation size.
    struct Case { u32 df, pf; s32 n; u32 chain, tpl, buffers, size; };
    // One buffer for 100 particles with position, size and colour: 5 * 640 + 144 + 64 = 3408
    // bytes, without the record.
    const u32 chain100 = 5 * (35 * 16 + 80) + 144 + 64;
    // Platform flag 0x2 doubles the buffer but not the 400-byte record, giving 7216; 0x8 leaves
    // the record alone. With 0x4 the chain is dropped and size and colour each get a 64-byte tail
    // rounded down to 16: 800 becomes 864 and 400 becomes 464. In the last row the 21st particle
    // costs a full second batch.
    const Case cases[] = {
        {0x10000007, 0x2, 100, 1, 0, 2, 2 * chain100 + 400},
        {0x10000007, 0x4, 100, 0, 0, 1, 1600 + ((800 + 79) & ~15u) + ((400 + 79) & ~15u) + 400},
        {0x10000007, 0x8, 100, 1, 0, 1, 400},
        {0x10000009, 0, 3, 0, 0, 1, 48 + 192 + 400},              // a matrix: never chain mode
        {0x20000003, 0, 10, 0, 0, 1, 10 * 32 + 400},              // interleaved 16 + 4, rounded
        {0x20000006, 0, 10, 0, 0, 1, 10 * 12 + 400},              // no position: not rounded
        {0x10000041, 0, 20, 1, 1, 1, 1 * ((20 + 5) * 16 + 96) + 16 * 3 + 64 + 400},
        {0x10100001, 0, 20, 1, 2, 1, 1 * ((20) * 16 + 96) + 16 * 4 + 64 + 400},
        {0x10020001, 0, 21, 1, 4, 1, 2 * ((20) * 16 + 96) + 16 * 4 + 64 + 400},
    };
    for (const Case& k : cases) {
        allocs.clear();
        u32 d;
        tank(k.n, k.df, k.pf, &d);
        u32 p = sky_alloc(d, k.n, k.pf);
        ASSERT_NE(p, 0u) << std::hex << k.df;
        EXPECT_EQ(S::chainMode.get(c, p), k.chain) << std::hex << k.df << " " << k.pf;
        // The templates lie 160 bytes apart, so the index in the table becomes an address.
        if (k.chain) EXPECT_EQ(S::chainTemplate.get(c, p), ptankSkyTemplates + 160 * k.tpl) << std::hex << k.df;
        EXPECT_EQ(S::lastBuffer.get(c, p), (s32)k.buffers - 1);
        EXPECT_EQ(S::doubleBuffered.get(c, p), k.buffers == 2 ? 1u : 0u);
        ASSERT_EQ(allocs.size(), 1u);
        EXPECT_EQ(allocs[0].size, k.size) << std::hex << k.df << " " << k.pf;
    }
}

TEST_F(PTankSkyDataTest, StridesOfTheTwoSingleBufferLayouts) {
    u32 d;
    tank(10, 0x20000003, 0, &d);
    sky_alloc(d, 10, 0);
    EXPECT_EQ(D::structureStride.get(c, d), 32);
    // Interleaved particles share one structure, so each of the nine strides is the structure's
    // size: 16 + 4 bytes, rounded up to 32.
    for (u32 k = 0; k < 9; k++) EXPECT_EQ(ld<u32>(c, d + 88 + 8 * k), 32u) << k;
    u32 e;
    tank(10, 0x10000009, 0, &e);
    sky_alloc(e, 10, 0);
    EXPECT_EQ(D::structureStride.get(c, e), 0);
    // Offset 96 is the stride at index 1, the matrix: 64 bytes. Separate arrays leave the
    // structure stride at 0 and keep a stride for each attribute.
    EXPECT_EQ(ld<u32>(c, e + 96), 0x40u);
}

TEST_F(PTankSkyDataTest, BatchCountAtTheBatchEdges) {
    // The count is (n - 1) / 20 + 1: 20 gives 19 / 20 + 1 = 1, and 21 gives 20 / 20 + 1 = 2. Plain
    // n / 20 + 1 would waste a batch at 20.
    for (auto [n, want] : {std::pair{1, 1u}, {20, 1u}, {21, 2u}, {41, 3u}}) {
        u32 d;
        tank(n, 0x10000001, 0, &d);
        EXPECT_EQ(S::batchCount.get(c, sky_alloc(d, n, 0)), want) << n;
    }
}

TEST_F(PTankSkyDataTest, PlatformFlagsOfTheRecord) {
    u32 d;
    // 0x21 is two flags, 0x20 and 0x1. Against the record made with platform flags 0, the active
    // count is switched on and the VU1 code moves from 0x7000 to 0x7008.
    tank(5, 0x10000001, 0x21, &d);
    u32 p = sky_alloc(d, 5, 0x21);
    EXPECT_EQ(S::useActiveCount.get(c, p), 1u);
    EXPECT_EQ(S::vu1Code.get(c, p), 0x7008u);
}

TEST_F(PTankSkyDataTest, AlternativeSetAllocatesAlone) {
    u32 d;
    tank(5, 0x10000003, 0x10, &d);
    // The alternative set's result is passed back as it is. The attribute count is still filled
    // in, 2 for position and colour, but no platform record is installed on the tank.
    EXPECT_EQ(sky_alloc(d, 5, 0x10), 0xA110Cu);
    EXPECT_EQ(log, (std::vector<std::string>{"alt alloc 5 10000003 10"}));
    EXPECT_TRUE(allocs.empty());
    EXPECT_EQ(D::platformData.get(c, d), 0u);
    EXPECT_EQ(D::attributeCount.get(c, d), 2);
}

TEST_F(PTankSkyDataTest, FailedAllocationWritesNoRecord) {
    u32 d;
    tank(5, 0x10000003, 0, &d);
    alloc_budget = 0;
    // With the failed allocation the callback returns 0, and the tank's platform pointer stays 0.
    EXPECT_EQ(sky_alloc(d, 5, 0), 0u);
    EXPECT_EQ(D::platformData.get(c, d), 0u);
}

TEST_F(PTankSkyDataTest, SizesBeyondTheAddressSpaceFail) {
    // (0 - 1) / 20 + 1 batches: the chain would need more than 4 GB.
    u32 d;
    // The subtraction is unsigned: 0xFFFFFFFF / 20 + 1 is 214748365 batches, and at 320 data bytes
    // each that is over 68 billion bytes. The size must be rejected before it is cut to 32 bits,
    // or a small block would be allocated.
    tank(0, 0x10000001, 0, &d);
    EXPECT_EQ(sky_alloc(d, 0, 0), 0u);
    EXPECT_TRUE(allocs.empty());
    u32 e;
    // Read as unsigned, -1 is 4294967295 particles, so the layout without a chain has to refuse an
    // oversized request as well.
    tank(-1, 0x10000009, 0, &e);
    EXPECT_EQ(sky_alloc(e, -1, 0), 0u);
    EXPECT_TRUE(allocs.empty());
}

TEST_F(PTankSkyDataTest, ArraysSize) {
    auto size = [&](s32 n, u32 df) { return call<s32>(c, 0, addr_of::_rpPTankSkyGetArraysSize, n, df); };
    EXPECT_EQ(size(0, 0x1), 0);
    EXPECT_EQ(size(0, 0x5), 64);
    EXPECT_EQ(size(0, 0x7), 128);
    // Three positions take 48 bytes. Three colours take 12, and (12 + 79) rounded down to a
    // multiple of 16 is 80. This is also why size alone costs 64 bytes with 0 particles, while
    // position costs nothing.
    EXPECT_EQ(size(3, 0x3), 48 + 80);
    EXPECT_EQ(size(3, 0x1FF), 48 + 192 + 48 + 96 + 80 + 48 + 16 + 48 + 96);
}

// ---- Creation ----------------------------------------------------------------------

class PTankSkyCreateTest : public PTankSkyFixture {
protected:
    // The tank atomic, its tank data and its platform record. make() replaces all three, so a loop
    // over cases starts each round with a fresh tank.
    u32 a = 0, d = 0, p = 0;
    // What the three faked creators return; 0 makes them fail.
    s32 creator_result = 1;
    void make(u32 df, u32 pf, u32 chain = 0) {
        a = tank(30, df, pf, &d);
        p = call<u32>(c, 0, libc::calloc, 1u, 400u);
        D::platformData.set(c, d, p);
        S::chainMode.set(c, p, chain);
        // Marks the six instance callback slots with 0x11, so a slot cleared to 0 can be told from
        // one that was not touched.
        for (u32 i = 0; i < 24; i += 4) st<u32>(c, d + 36 + i, 0x11);
        for (u32 addr :
             {addr_of::_rpPTankSkyspr2dgenCreate, addr_of::_rpPTankSkyspr3dgenCreate, addr_of::_rpPTankGenCreate})
            fake(addr, [this, addr](EeCtx* c) {
                log.push_back("creator " + hx(addr) + " " + hx(arg(c, 1)) + " " + hx(arg(c, 2)));
                ret(c, creator_result);
            });
        fake(addr_of::_rpPTankSkyInstanceSelectCB, [this](EeCtx*) { log.push_back("select"); });
        // Logs the address relative to the record. The expected +190 is hex for 400: the particle
        // data starts right behind the record.
        fake(addr_of::_rpPTankSkySetData, [this](EeCtx* c) { log.push_back("set data +" + hx(arg(c, 1) - p)); });
    }
    s32 create(u32 df, u32 pf) { return call<s32>(c, 0, addr_of::_rpPTankSkyCreate, a, d + 80, 30, df, pf); }
    u32 ins(u32 i) { return ld<u32>(c, d + 36 + 4 * i); }
};

TEST_F(PTankSkyCreateTest, ChainModeTakesTheFastPipeline) {
    make(0x10000007, 0, 1);
    EXPECT_EQ(create(0x10000007, 0), 1);
    // The order carries the ownership: the geometry is destroyed after the atomic has been given
    // it, and the material after it was appended to the list. Each destroy gives up the reference
    // from creation and leaves the new owner's in place.
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 0 0 0", "geometry unlock", "set geometry 0",
                                             "geometry destroy", "material create", "append 20 3a7",
                                             "material destroy 3a7", "set data +190"}));
    u32 mt = RpGeometry::morphTarget.get(c, geometry_created);
    // The empty geometry still needs a bounding sphere: the centre starts at +4 and the radius, 1,
    // is at +16.
    EXPECT_EQ(ld<float>(c, mt + 4), 0.0f);
    EXPECT_EQ(ld<float>(c, mt + 16), 1.0f);
    EXPECT_EQ(RpPTankCallBackSet::instanceCallBack.get(c, d + 20), addr_of::_rpPTankSkyFastInstance);
    EXPECT_EQ(RpAtomic::pipeline.get(c, a), FAST_PIPE);
    // make() left 0x11 in the slots, so zeros here prove that the fast path clears them.
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(ins(i), 0u) << i;
}

TEST_F(PTankSkyCreateTest, FastPipelineFailures) {
    make(0x10000007, 0, 1);
    // Two points of failure are tried in turn on the same tank: first no geometry at all, then a
    // geometry that cannot be unlocked. The second must give the geometry back, and neither may
    // install the pipeline.
    refuse_geometry = true;
    EXPECT_EQ(create(0x10000007, 0), 0);
    refuse_geometry = false;
    refuse_unlock = true;
    log.clear();
    EXPECT_EQ(create(0x10000007, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 0 0 0", "geometry unlock", "geometry destroy"}));
    EXPECT_EQ(RpAtomic::pipeline.get(c, a), 0u);
}

TEST_F(PTankSkyCreateTest, SpriteInstancersByFlags) {
    struct Case { u32 df, uv, color, size; };
    // The flags pick each instancer on its own: 0x80 gives the per-particle UV2, 0x2 the
    // per-particle colour and 0x4 the per-particle size, otherwise the constant variants are used.
    // The second row sets both 0x80 and 0x80000, and per-particle UVs win. The last has neither,
    // so its UV slot is 0.
    const Case cases[] = {
        {0x10000083, addr_of::rpPTankSkyInsUV2_Spr2dGen, addr_of::rpPTankSkyInsColorPP_Spr2dGen,
         addr_of::rpPTankSkyInsSizePC_Spr2dGen},
        {0x10080081, addr_of::rpPTankSkyInsUV2_Spr2dGen, addr_of::rpPTankSkyInsColorPPC_Spr2dGen,
         addr_of::rpPTankSkyInsSizePC_Spr2dGen},
        {0x20080001, addr_of::rpPTankSkyInsUV2C_Spr2dGen, addr_of::rpPTankSkyInsColorPPC_Spr2dGen,
         addr_of::rpPTankSkyInsSizePC_Spr2dGen},
        {0x10000005, 0, addr_of::rpPTankSkyInsColorPPC_Spr2dGen, addr_of::rpPTankSkyInsSizePP_Spr2dGen},
    };
    for (const Case& k : cases) {
        log.clear();
        make(k.df, 0);
        EXPECT_EQ(create(k.df, 0), 1);
        // 1e is the particle count 30 in hex. The data is laid out after the creator has
        // succeeded.
        EXPECT_EQ(log, (std::vector<std::string>{"creator 1631f0 1e " + hx(k.df), "set data +190"}));
        EXPECT_EQ(ins(0), addr_of::rpPTankSkyInsSetup_Spr2dGen);
        EXPECT_EQ(ins(1), addr_of::rpPTankSkyInsPos_Spr2dGen);
        EXPECT_EQ(ins(2), k.uv) << std::hex << k.df;
        EXPECT_EQ(ins(3), k.color) << std::hex << k.df;
        EXPECT_EQ(ins(4), k.size) << std::hex << k.df;
        EXPECT_EQ(ins(5), 0u);
    }
}

TEST_F(PTankSkyCreateTest, PipeChoice) {
    // The creator is given as the hex address that the fakes write to the log.
    struct Case { u32 df, pf; const char* creator; };
    const Case cases[] = {
        {0x10000009, 0, "164f08"},     // a matrix: 3-D sprites
        {0x10000101, 0, "164f08"},     // vertex UVs
        {0x10000011, 0, "17a958"},     // normals: generic
        {0x10002001, 0, "17a958"},     // constant colour
        {0x10000003, 0x4, "17a958"},   // the generic flag wins
        {0x10000003, 0x14, "17a958"},  // ... and keeps the alternative set out
        {0x10400001, 0, "17a958"},     // a flag the tank does not name
    };
    for (const Case& k : cases) {
        log.clear();
        make(k.df, k.pf);
        create(k.df, k.pf);
        ASSERT_FALSE(log.empty());
        // The whole log is searched, since the generic pipe lays out its data before calling its
        // creator. Only the start of an entry is compared because the count and flags follow the
        // address.
        bool found = false;
        for (const std::string& l : log) found |= l.rfind(std::string("creator ") + k.creator, 0) == 0;
        EXPECT_TRUE(found) << std::hex << k.df << " " << k.pf << ": " << log[0];
    }
}

TEST_F(PTankSkyCreateTest, ThreeDimensionalSpritesSelectTheirInstancers) {
    make(0x10000009, 0);
    EXPECT_EQ(create(0x10000009, 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"creator 164f08 1e 10000009", "select", "set data +190"}));
    EXPECT_EQ(ins(0), addr_of::rpPTankSkyInsSetup_Spr3dGen);
    // The selection callback is a fake that fills in nothing, so the marker stays in slot 1. The
    // setup slot and the last one are written by the creation callback itself.
    EXPECT_EQ(ins(1), 0x11u);  // left to the selection
    EXPECT_EQ(ins(5), 0u);
}

TEST_F(PTankSkyCreateTest, GenericPipeLaysOutFirst) {
    make(0x10000011, 0);
    EXPECT_EQ(create(0x10000011, 0), 1);
    // The reverse of the sprite pipes: here the data is laid out before the creator runs.
    EXPECT_EQ(log, (std::vector<std::string>{"set data +190", "creator 17a958 1e 10000011"}));
    EXPECT_EQ(RpPTankCallBackSet::renderCallBack.get(c, d + 20), addr_of::_rpPTankGENRenderCallBack);
    EXPECT_EQ(RpAtomic::pipeline.get(c, a), GENERIC_OBJ);
}

TEST_F(PTankSkyCreateTest, FailedCreatorsInstallNothing) {
    creator_result = 0;
    // One set of flags for each pipe: 2-D sprites, 3-D sprites and generic. The callbacks and the
    // pipeline may be installed only after the creator has succeeded, so the markers and zeros
    // must remain.
    for (u32 df : {0x10000003u, 0x10000009u, 0x10000011u}) {
        log.clear();
        make(df, 0);
        EXPECT_EQ(create(df, 0), 0);
        for (u32 i = 0; i < 6; i++) EXPECT_EQ(ins(i), 0x11u) << std::hex << df;
        EXPECT_EQ(RpPTankCallBackSet::renderCallBack.get(c, d + 20), 0u);
        EXPECT_EQ(RpAtomic::pipeline.get(c, a), 0u);
    }
}

TEST_F(PTankSkyCreateTest, NoDataBlockLaysNothingOut) {
    // One case for each path through creation: chain, 2-D, 3-D and generic. Platform flag 0x8
    // skips the layout in each, matching the allocation that reserves the bare record.
    for (auto [df, chain] : {std::pair{0x10000007u, 1u}, {0x10000003u, 0u}, {0x10000009u, 0u}, {0x10000011u, 0u}}) {
        log.clear();
        make(df, 0x8, chain);
        EXPECT_EQ(create(df, 0x8), 1);
        for (const std::string& l : log) EXPECT_EQ(l.rfind("set data", 0), std::string::npos) << std::hex << df;
    }
}

TEST_F(PTankSkyCreateTest, AlternativeSetTakesOver) {
    make(0x10000003, 0x10);
    // The result 7 is not 0 or 1, so it shows that the alternative creator's return value is
    // passed on unchanged.
    EXPECT_EQ(create(0x10000003, 0x10), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"alt create 1e 10000003 10"}));
    EXPECT_EQ(RpPTankCallBackSet::allocCallBack.get(c, d + 20), ALT_ALLOC);
    EXPECT_EQ(RpPTankCallBackSet::renderCallBack.get(c, d + 20), 0xA17Du);
}

// ---- Open, close, sizes, release, destructor --------------------------------------

TEST_F(PTankSkyDataTest, OpenBuildsTheSixPipelines) {
    std::vector<std::string> order;
    fake(addr_of::_rpPTankSkyspr3dgenCreatePipes, [&](EeCtx* c) {
        order.push_back("3d");
        // The creators write their pipelines into the globals block passed as their first
        // argument. The value is read back after the open, so later steps must not overwrite it.
        G::spr3dGenPipe.set(c, arg(c, 0), 0x31);
        ret(c, 1);
    });
    fake(addr_of::_rpPTankSkyspr2dgenCreatePipes, [&](EeCtx* c) {
        order.push_back("2d");
        // The engine's plugin slot must already point to the block at this time, not just once the
        // open has returned.
        EXPECT_EQ(ptank_sky_globals(c), arg(c, 0));
        // A failing 2-D creator does not stop the open: the other pipelines are still built and
        // the instance is returned.
        ret(c, 0);
    });
    fake(addr_of::_rpPTankSkyCreateFastPipeline, [&](EeCtx* c) {
        order.push_back("fast");
        ret(c, 0xF1u);
    });
    fake(addr_of::rpSkyGenCreatePS2AllObjPipeline, [&](EeCtx* c) {
        order.push_back("generic");
        ret(c, 0x61u);
    });
    EXPECT_EQ(call<u32>(c, 0, addr_of::PTankOpen, 0x4F1050u, (u32)ENGINE_EXT, 4u), 0x4F1050u);
    EXPECT_EQ(order, (std::vector<std::string>{"3d", "2d", "fast", "generic"}));
    ASSERT_EQ(allocs.size(), 1u);
    EXPECT_EQ(allocs[0].hint, 0x4012Fu);
    u32 g = ptank_sky_globals(c);
    EXPECT_EQ(g, allocs[0].addr);
    EXPECT_EQ(G::fastPipe.get(c, g), 0xF1u);
    EXPECT_EQ(G::spr2dGenPipe.get(c, g), 0u);
    EXPECT_EQ(G::spr3dGenPipe.get(c, g), 0x31u);
    EXPECT_EQ(G::genericObjPipe.get(c, g), 0x61u);

    // A failed allocation returns 0 and leaves the plugin slot as it was, here the marker 0x1234.
    alloc_budget = 0;
    wr32(c, 0x4F1050 + ENGINE_EXT, 0x1234);
    EXPECT_EQ(call<u32>(c, 0, addr_of::PTankOpen, 0x4F1050u, (u32)ENGINE_EXT, 4u), 0u);
    EXPECT_EQ(ld<u32>(c, 0x4F1050 + ENGINE_EXT), 0x1234u);
}

TEST_F(PTankSkyDataTest, CloseDestroysThePipelinesInOrder) {
    std::vector<u32> destroyed;
    fake(addr_of::_rxPipelineDestroy, [&](EeCtx* c) { destroyed.push_back(arg(c, 0)); });
    // An empty pipeline slot is skipped, so five of the six pipelines reach the destroy call.
    G::spr3dGenPipe.set(c, GLOBALS, 0);
    EXPECT_EQ(call<u32>(c, 0, addr_of::PTankClose, 0x4F1050u, (u32)ENGINE_EXT, 4u), 0x4F1050u);
    EXPECT_EQ(destroyed, (std::vector<u32>{SPR2D_OBJ, SPR2D_GEN, SPR3D_OBJ, GENERIC_OBJ, FAST_PIPE}));
    EXPECT_EQ(frees, (std::vector<u32>{GLOBALS}));
    EXPECT_EQ(ld<u32>(c, 0x4F1050 + ENGINE_EXT), GLOBALS);  // not cleared
    destroyed.clear();
    frees.clear();
    // Without a globals block the close has nothing to destroy or free.
    wr32(c, 0x4F1050 + ENGINE_EXT, 0);
    call(c, 0, addr_of::PTankClose, 0x4F1050u, (u32)ENGINE_EXT, 4u);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_TRUE(frees.empty());
}

TEST_F(PTankSkyDataTest, SizeAndMaximumParticles) {
    u32 d;
    u32 a = tank(100, 0x10000007, 0x2, &d);
    sky_alloc(d, 100, 0x2);
    // The size covers both buffers, 2 * 3408 = 6816 bytes, but not the 400-byte record.
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyGetSize, a), (s32)(allocs[0].size - 400));
    call(c, 0, addr_of::_rpPTankSkySetMaxParticles, a, 41);
    EXPECT_EQ(D::maxParticles.get(c, d), 41);
    // 40 / 20 + 1 = 3 batches: in chain mode a new maximum must also update the batch count.
    EXPECT_EQ(S::batchCount.get(c, D::platformData.get(c, d)), 3u);
    u32 e;
    u32 b = tank(7, 0x10000009, 0, &e);
    sky_alloc(e, 7, 0);
    // No chain here, so the size is the arrays alone: 7 positions of 16 bytes and 7 matrices of
    // 64.
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyGetSize, b), 112 + 448);
    u32 f;
    u32 i = tank(7, 0x20000003, 0, &f);
    sky_alloc(f, 7, 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyGetSize, i), 7 * 32);
    call(c, 0, addr_of::_rpPTankSkySetMaxParticles, i, 9);
    // The size follows the current maximum: raising it from 7 to 9 moves the result from 224 to
    // 288.
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyGetSize, i), 9 * 32);
}

TEST_F(PTankSkyDataTest, ReleaseFreesTheBufferEntries) {
    std::vector<u32> freed;
    fake(addr_of::RwResourcesFreeResEntry, [&](EeCtx* c) {
        freed.push_back(arg(c, 0));
        ret(c, 1);
    });
    u32 d;
    u32 a = tank(5, 0x10000003, 0, &d);
    u32 p = call<u32>(c, 0, libc::calloc, 1u, 400u);
    D::platformData.set(c, d, p);
    // The last index is 1, so both entries are visited. Entry 0 is still 0 and must not be passed
    // to the free call.
    S::lastBuffer.set(c, p, 1);
    S::bufferResEntry.set(c, p, 1, 0xE1);
    call(c, 0, addr_of::_rpPTankSkyDestroy, a);
    EXPECT_EQ(freed, (std::vector<u32>{0xE1}));
    // The slot is cleared after the free, so a second release would not free the entry twice.
    EXPECT_EQ(S::bufferResEntry.get(c, p, 1), 0u);
    S::bufferResEntry.set(c, p, 0, 0xE0);
    // With the alternative set's flag the buffer entries are left alone: entry 0 is filled, yet
    // the count stays at 1.
    D::platformFlags.set(c, d, 0x10);
    call(c, 0, addr_of::_rpPTankSkyDestroy, a);
    EXPECT_EQ(freed.size(), 1u);
}

TEST_F(PTankSkyDataTest, DestructorWaitsThenFreesTheTank) {
    std::vector<std::string> order;
    fake(addr_of::_rpPTankSkyWaitForDispatch, [&](EeCtx*) { order.push_back("wait"); });
    fake(addr_of::_rpPTankSkyDestroy, [&](EeCtx*) { order.push_back("release"); });
    u32 d;
    u32 a = tank(5, 0x10000003, 0, &d);
    u32 g = call<u32>(c, 0, libc::calloc, 1u, 0x60u), list = call<u32>(c, 0, libc::calloc, 1u, 8u);
    st<u32>(c, list, 0x3A7);
    RpGeometry::materials.set(c, g, list);
    RpGeometry::numMaterials.set(c, g, 1);
    RpAtomic::geometry.set(c, a, g);
    D::dataBlock.set(c, d, 0xDA7A);
    // The data block and the platform record are the same allocation, so the address must appear
    // just once in the frees.
    D::platformData.set(c, d, 0xDA7A);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankAtomicDestructor, a, (u32)EXT, 4u), a);
    EXPECT_EQ(log, (std::vector<std::string>{"texture 3a7 0"}));
    // Waiting comes first because queued DMA may still read the buffers that the release gives up.
    EXPECT_EQ(order, (std::vector<std::string>{"wait", "release"}));
    EXPECT_EQ(frees, (std::vector<u32>{0xDA7A, d}));
    EXPECT_EQ(ld<u32>(c, a + EXT), 0u);
    // Again: the slot is empty now and nothing happens.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankAtomicDestructor, a, (u32)EXT, 4u), a);
    EXPECT_EQ(frees.size(), 2u);
}

TEST_F(PTankSkyDataTest, DestructorOfATankWithoutPlatformRecord) {
    std::vector<std::string> order;
    fake(addr_of::_rpPTankSkyWaitForDispatch, [&](EeCtx*) { order.push_back("wait"); });
    u32 d;
    u32 a = tank(5, 0x10000003, 0, &d);
    D::dataBlock.set(c, d, 0xB10C);  // a built-in layout's block
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankAtomicDestructor, a, (u32)EXT, 4u), a);
    // Without a platform record there are no buffers to wait for, but the data block and the tank
    // data are still freed.
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(log.empty());  // no geometry: no texture to take off
    EXPECT_EQ(frees, (std::vector<u32>{0xB10C, d}));
}

// ---- A tank's whole PS2 life ---------------------------------------------------------

TEST_F(PTankSkyDataTest, DefaultCallbacksMakeAChainTankThatTheDestructorFrees) {
    // Here creation runs through the default callbacks: 45 particles with position, colour and
    // size, and platform flag 0x2 for two buffers.
    u32 a = call<u32>(c, 0, addr_of::RpPTankAtomicCreate, 45, 0x7u, 0x2u);
    ASSERT_NE(a, 0u);
    u32 d = data(a), p = D::platformData.get(c, d);
    ASSERT_NE(p, 0u);
    EXPECT_EQ(D::dataBlock.get(c, d), p);
    EXPECT_EQ(S::chainMode.get(c, p), 1u);
    EXPECT_EQ(S::lastBuffer.get(c, p), 1);
    EXPECT_EQ(RpAtomic::pipeline.get(c, a), FAST_PIPE);
    // The locks are buffer 0's arrays, right behind its chain.
    u32 chain_end = p + 400 + 64 + S::batchCount.get(c, p) * S::chainBatchBytes.get(c, p);
    EXPECT_EQ(ld<u32>(c, d + 84), chain_end);
    EXPECT_EQ(ld<u32>(c, d + 84), ld<u32>(c, S::attribute_slot(p, 0, 0)));
    EXPECT_EQ(ld<u32>(c, p + 4), p + 400);  // buffer 0's call tag
    // The render-state queries of creation and the texture reset ran.
    EXPECT_EQ(log.back(), "texture 3a7 0");
    u32 record = d;
    frees.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankAtomicDestructor, a, (u32)EXT, 4u), a);
    // Both buffers lie in the record's own allocation, so two frees are enough: the record, then
    // the tank data.
    EXPECT_EQ(frees, (std::vector<u32>{p, record}));
}
