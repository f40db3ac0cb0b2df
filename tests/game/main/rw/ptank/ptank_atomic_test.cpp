// Tank atomics: flag normalisation, the two layouts, creation and its
// failures, the render callback, the queries and the attribute locks.
#include "support/game/main/rw/ptank/ptank_fixture.h"

using D = RpPTankData;

// Creates particle tanks through the guest code and checks the records, memory layouts and
// callback order that result. Creation makes an atomic, allocates a record and a data block, runs
// the creation callback and fills the record; rendering and locking then work on that record. A
// write lock gathers flags in lockFlags, unlock moves them to instanceFlags, and the render
// callback passes them to the instance callback and clears them. The tests follow this through the
// shared log, the allocation sizes and the fixture's switches for refusals and results.
class PTankAtomicTest : public PTankFixture {
protected:
    std::vector<u32> alloc_sizes;
    void SetUp() override {
        PTankFixture::SetUp();
        // The engine allocator, with the sizes asked logged.
        constexpr u32 LOGGING_ALLOC = 0x000F5200;
        // The request is forwarded to the fixture's allocator after it is logged, so alloc_budget
        // still decides whether it succeeds, and a refused size is in the list too.
        fake(LOGGING_ALLOC, [this](EeCtx* c) {
            alloc_sizes.push_back(arg(c, 0));
            ret(c, call<u32>(c, 0, FIXTURE_ALLOC, arg(c, 0), arg(c, 1)));
        }, "logging alloc");
        rwAllocFn.set(c, LOGGING_ALLOC);
    }
    // Goes straight to the custom creation, so the flags must already name a layout: 0x10000000
    // for separate arrays or 0x20000000 for interleaved structures. DEFAULT_SET supplies the
    // callbacks unless a test passes another set.
    u32 create(s32 n, u32 flags, u32 plat = 0, u32 set = DEFAULT_SET) {
        return call<u32>(c, 0, addr_of::_rpPTankAtomicCreateCustom, n, flags, plat, set);
    }
    // Looks up where the attribute's pair lies in the record and reads its first word, the data
    // address; the stride is the word after it. An attribute that is not in the table gives offset
    // 0 and so reads the record's first word.
    u32 lock_at(u32 d, u32 attr) { return ld<u32>(c, d + [&] {
        for (const PTankAttr& a : PTANK_ATTRS) if (a.flag == attr) return a.lock;
        return 0u;
    }()); }
};

TEST_F(PTankAtomicTest, NormalisationMakesRequestsConsistent) {
    // Each row is a request and its normal form. A request without a layout bit gets 0x10000000,
    // and one without a matrix (0x8) gets position (0x1). A matrix drops position, size and 0x20,
    // so 0x2D becomes 0x10000008. If both layout bits are given, both stay.
    const std::pair<u32, u32> cases[] = {
        {0x0, 0x10000001},
        {0x8, 0x10000008},
        {0x8 | 0x1 | 0x4 | 0x20, 0x10000008},
        {0x20000002, 0x20000003},
        {0x10000000 | 0x20000000 | 0x4, 0x30000005},
        {0x8 | 0x8000, 0x10000008},          // an attribute with its constant keeps the attribute
        {0x80 | 0x80000 | 0x1, 0x10000081},
        {0x4 | 0x4000, 0x10004005},          // size with constant size is not such a pair
    };
    for (auto [req, want] : cases)
        EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankNormalizeDataFlags, req), want) << std::hex << req;
}

TEST_F(PTankAtomicTest, SeparateArraysFollowOneAnother) {
    u32 a = create(100, 0x10000003);
    ASSERT_NE(a, 0u);
    u32 d = data(a);
    ASSERT_EQ(alloc_sizes.size(), 2u);
    EXPECT_EQ(alloc_sizes[0], 320u);
    // One hundred positions of 12 bytes and one hundred colours of 4 bytes, plus 16 spare bytes
    // that let the start be moved up to a 16-byte boundary.
    EXPECT_EQ(alloc_sizes[1], 1200u + 400u + 16u);
    // Adding 15 and clearing the low four bits rounds up, so the block may start up to 15 bytes
    // before the first position. The arrays are addressed from base and not from the allocated
    // address.
    u32 block = D::dataBlock.get(c, d), base = (block + 15) & ~15u;
    EXPECT_EQ(ld<u32>(c, d + 84), base);
    EXPECT_EQ(ld<u32>(c, d + 88), 12u);
    EXPECT_EQ(ld<u32>(c, d + 116), base + 1200);
    EXPECT_EQ(ld<u32>(c, d + 120), 4u);
    // A structure stride of 0 marks separate arrays, where each pair's own stride applies.
    EXPECT_EQ(D::structureStride.get(c, d), 0);
    EXPECT_EQ(D::attributeCount.get(c, d), 2);
}

TEST_F(PTankAtomicTest, InterleavedStructures) {
    u32 a = create(10, 0x20000007);  // position, colour, size
    u32 d = data(a);
    // A structure is 12 bytes of position, 8 of size and 4 of colour, so 24 bytes; ten of them and
    // 16 spare bytes make 256.
    EXPECT_EQ(alloc_sizes.back(), 256u);
    u32 base = (D::dataBlock.get(c, d) + 15) & ~15u;
    EXPECT_EQ(D::structureStride.get(c, d), 24);
    EXPECT_EQ(lock_at(d, 0x1), base);
    EXPECT_EQ(lock_at(d, 0x4), base + 12);
    // Colour comes after size although its flag is lower, so offsets cannot be worked out from the
    // order of the flag bits.
    EXPECT_EQ(lock_at(d, 0x2), base + 20);
    for (u32 attr : {0x1u, 0x2u, 0x4u}) EXPECT_EQ(ld<u32>(c, [&] {
        for (const PTankAttr& p : PTANK_ATTRS) if (p.flag == attr) return d + p.lock + 4;
        return 0u;
    }()), 24u);
    u32 m = create(10, 0x2000000A);  // matrix, colour: 68 rounds to 80
    EXPECT_EQ(D::structureStride.get(c, data(m)), 80);
    EXPECT_EQ(alloc_sizes.back(), 816u);
}

TEST_F(PTankAtomicTest, CreationFillsTheRecordAfterTheCallbacks) {
    u32 a = create(50, 0x10000001, 0x6);
    ASSERT_NE(a, 0u);
    u32 d = data(a);
    // The count is logged in hex, so 32 is the 50 particles asked for. The texture is set after
    // the creation callback, because that callback is what gives the atomic its geometry.
    EXPECT_EQ(log, (std::vector<std::string>{"atomic create", "create 32 10000001 6", "texture 7770 0"}));
    EXPECT_EQ(RpAtomic::renderCallBack.get(c, a), addr_of::_rpPTankAtomicRenderCallBack);
    // The atomic's earlier render callback is kept in the record before it is replaced, since the
    // tank's own callback calls it at the end of a draw.
    EXPECT_EQ(D::defaultRenderCallBack.get(c, d), OLD_RENDER);
    EXPECT_EQ(D::maxParticles.get(c, d), 50);
    EXPECT_EQ(D::activeParticles.get(c, d), 0);
    // With every bit set, the first instancing is told that everything has changed.
    EXPECT_EQ(D::instanceFlags.get(c, d), 0xFFFFFFFFu);
    EXPECT_EQ(D::platformFlags.get(c, d), 0x6u);
    EXPECT_EQ(D::dataFlags.get(c, d), 0x10000001u);
    EXPECT_EQ(D::lockFlags.get(c, d), 0u);
    EXPECT_EQ(D::constSize.get(c, d, 0), 1.5f);
    EXPECT_EQ(D::constSize.get(c, d, 1), 2.5f);
    EXPECT_EQ(D::constColor.get(c, d), 0xFF000000u);
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(D::constVertexColors.get(c, d, i), 0xFF000000u);
    EXPECT_EQ(D::constUVs.get(c, d, 5), 0.5f);
    EXPECT_EQ(ld<float>(c, d + 256 + 20), 1.0f);  // identity up.y
    EXPECT_EQ(ld<u32>(c, d + 256 + 12) & 0x20003u, 0x20003u);
    EXPECT_EQ(D::srcBlendMode.get(c, d), 110);
    EXPECT_EQ(D::destBlendMode.get(c, d), 111);
    EXPECT_EQ(D::vertexAlphaEnable.get(c, d), 112);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpAtomicIsPTank, a), 1);
    // The answer is an address inside the record, not a copy, so it is good for as long as the
    // tank exists.
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPTankAtomicGetDataFormat, a), d + 160);
}

TEST_F(PTankAtomicTest, FailedCreationsDestroyTheAtomic) {
    // Atomic refused: nothing else.
    atomics_refused = 1;
    EXPECT_EQ(create(10, 0x10000001), 0u);
    EXPECT_EQ(log, std::vector<std::string>{});
    // Record refused.
    alloc_budget = 0;
    EXPECT_EQ(create(10, 0x10000001), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"atomic create", "atomic destroy"}));
    // Data refused by the built-in layout.
    log.clear();
    // One allocation is let through for the record and the next, for the data block, is refused.
    alloc_budget = 1;
    EXPECT_EQ(create(10, 0x10000001), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"atomic create", "atomic destroy"}));
    alloc_budget = -1;
    // Allocation callback answering 0, then creation callback answering 2.
    put_words(DEFAULT_SET, {ALLOC_CB, CREATE_CB, 0, 0});
    log.clear();
    EXPECT_EQ(create(10, 0x10000001, 4), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"atomic create", "alloc a 10000001 4", "atomic destroy"}));
    alloc_result = 0x123450;
    // The creation callback has to answer exactly 1. A 2 is non-zero but still counts as a
    // failure, and the atomic is destroyed.
    create_result = 2;
    log.clear();
    EXPECT_EQ(create(10, 0x10000001), 0u);
    EXPECT_EQ(log.back(), "atomic destroy");
    create_result = 1;
    u32 a = create(10, 0x10000001);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(D::dataBlock.get(c, data(a)), 0x123450u);
}

TEST_F(PTankAtomicTest, DefaultCreationNormalisesAndUsesTheDefaultSet) {
    fake(addr_of::_rpPTankSkyAlloc, [this](EeCtx* c) {
        log.push_back("sky alloc " + hx(arg(c, 2)));
        ret(c, 0x5000u);
    });
    fake(addr_of::_rpPTankSkyCreate, [this](EeCtx* c) {
        // Creation goes on to use the geometry after this callback, so the fake has to provide
        // one. Its word at +32 points at +0x30 of the same zeroed block, which keeps a read
        // through it inside valid memory.
        u32 a = arg(c, 0), g = call<u32>(c, 0, libc::calloc, 1u, 0x40u);
        st<u32>(c, g + 32, g + 0x30);
        RpAtomic::geometry.set(c, a, g);
        log.push_back("sky create");
        ret(c, 1);
    });
    u32 a = call<u32>(c, 0, addr_of::RpPTankAtomicCreate, 8, 0x8u, 0x2u);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(log[1], "sky alloc 10000008");
    EXPECT_EQ(log[2], "sky create");
}

TEST_F(PTankAtomicTest, RenderCallbackInstancesThenRenders) {
    u32 d = 0, a = bare_tank(&d);
    D::defaultRenderCallBack.set(c, d, OLD_RENDER);
    put_words(d + 20, {0, 0, INSTANCE_CB, RENDER_CB});
    D::instanceFlags.set(c, d, 0x83);
    auto render = [&] {
        log.clear();
        EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankAtomicRenderCallBack, a), a);
        return log;
    };
    // With no active particles nothing is called, not even the default render, and the flags stay
    // at 0x83 so that the pending changes reach the next real draw.
    EXPECT_EQ(render(), std::vector<std::string>{});
    EXPECT_EQ(D::instanceFlags.get(c, d), 0x83u);
    D::activeParticles.set(c, d, 5);
    EXPECT_EQ(render(), (std::vector<std::string>{"instance 5 83", "render 5", "default render " + hx(a)}));
    EXPECT_EQ(D::instanceFlags.get(c, d), 0u);
    render_result = 2;
    // The instance callback runs on each draw, here with flags 0 because the draw before cleared
    // them. A render result of 2 keeps the default render from being called.
    EXPECT_EQ(render(), (std::vector<std::string>{"instance 5 0", "render 5"}));
    put_words(d + 20, {0, 0, 0, 0});
    EXPECT_EQ(render(), (std::vector<std::string>{"default render " + hx(a)}));
}

TEST_F(PTankAtomicTest, PluginAttachAndTankTest) {
    s32 engine = -1, atomic = 0x50;
    fake(addr_of::RwEngineRegisterPlugin, [&](EeCtx* c) {
        log.push_back("engine " + hx(arg(c, 0)) + " " + hx(arg(c, 1)) + " " + hx(arg(c, 2)) + " " + hx(arg(c, 3)));
        ret(c, engine);
    });
    fake(addr_of::RpAtomicRegisterPlugin, [&](EeCtx* c) {
        log.push_back("atomic " + hx(arg(c, 0)) + " " + hx(arg(c, 1)) + " " + hx(arg(c, 2)) + " " + hx(arg(c, 3)) +
                      " " + hx(arg(c, 4)));
        ret(c, atomic);
    });
    // A refused engine registration ends the attach at once: the log has no atomic registration,
    // and the offset keeps the -1.
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankPluginAttach), 0);
    EXPECT_EQ(ptankEngineOffset.get(c), -1);
    EXPECT_EQ(log, std::vector<std::string>{"engine 4 12f 161ef0 161f90"});
    engine = 0x20;
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankPluginAttach), 1);
    EXPECT_EQ(log[1], "atomic 4 12f 15e8a8 15e8c0 0");
    EXPECT_EQ(ptankAtomicExtOffset.get(c), 0x50);
    atomic = -1;
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankPluginAttach), 0);

    // The attach calls above have overwritten the offset, so it is put back to the place the
    // fixture's atomics use before their extension word is read.
    ptankAtomicExtOffset.set(c, (s32)EXT);
    u32 plain = call<u32>(c, 0, libc::calloc, 1u, ATOMIC_SIZE);
    st<u32>(c, plain + EXT, 0xDEAD);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankAtomicConstructor, plain, (u32)EXT, 4u), plain);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpAtomicIsPTank, plain), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpAtomicIsPTank, 0u), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicDestroy, plain), 1);
}

TEST_F(PTankAtomicTest, LocksHandOutPairsAndRecordWrites) {
    u32 rec = SCRATCH;
    // Interleaved: the structure stride wins over the pair's own.
    u32 a = create(10, 0x20000007), d = data(a);
    // The colour pair gets a false stride of 999. The lock still hands out 24, which proves that
    // it reads the structure stride.
    st<u32>(c, d + 120, 999);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicLock, a, rec, 0x2u, 0u), 1);
    EXPECT_EQ(ld<u32>(c, rec), lock_at(d, 0x2));
    EXPECT_EQ(ld<u32>(c, rec + 4), 24u);
    EXPECT_EQ(D::lockFlags.get(c, d), 0u);  // mode 0 leaves no trace
    // An attribute the tank lacks.
    put_words(rec, {7, 7});
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicLock, a, rec, 0x8u, ptankLockWrite), 0);
    EXPECT_EQ(ld<u32>(c, rec), 0u);
    EXPECT_EQ(ld<u32>(c, rec + 4), 0u);
    // Two write locks, then unlock.
    D::instanceFlags.set(c, d, 0);
    call(c, 0, addr_of::RpPTankAtomicLock, a, rec, 0x1u, ptankLockWrite);
    call(c, 0, addr_of::RpPTankAtomicLock, a, rec, 0x2u, ptankLockWrite);
    // Locks add up until the unlock: 0x1 and 0x2 for the two attributes, with 0x40000000 from the
    // write mode.
    EXPECT_EQ(D::lockFlags.get(c, d), 0x40000003u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPTankAtomicUnlock, a), a);
    EXPECT_EQ(D::instanceFlags.get(c, d), 0x40000003u);
    EXPECT_EQ(D::lockFlags.get(c, d), 0u);
    // An unlock with nothing locked must not wipe what is already waiting in instanceFlags.
    call(c, 0, addr_of::RpPTankAtomicUnlock, a);
    EXPECT_EQ(D::instanceFlags.get(c, d), 0x40000003u);
    // A pair with no data yet: locked, nothing recorded.
    st<u32>(c, d + 108, 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPTankAtomicLock, a, rec, 0x4u, ptankLockWrite), 1);
    // The lock succeeds but leaves no flag, so the next instancing is not told of a change to data
    // that does not exist.
    EXPECT_EQ(D::lockFlags.get(c, d), 0u);
}
