// The emitter update and render, and the particle-tank link.
#include "support/game/main/rw/particle/particle_fixture.h"

using G = RpPrtStdGlobals;
using K = RpPrtStdEClass;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using T = RpPrtStdEmitterTankLink;
using S = RpPrtStdEmitterStandard;
using CB = RpPrtStdEmitterCallBackSet;
using PCB = RpPrtStdParticleCallBackSet;

// Fixture with one emitter, one particle class and one atomic, where each callback is a numbered
// fake that writes its arguments to cb_log. Tests choose behaviour through the emitter's flags,
// set a fake's return value in cb_result or its side effect in cb_action, then read the log.
class UpdateTest : public ParticleFixture {
protected:
    // Emitter callbacks: 1 emit, 2 begin, 3 end, 4 render, 5 post-render.
    // Particle callbacks: 10 update, 11 render, 12 destroy.
    u32 ec = 0, pc = 0, e = 0, atomic = 0;
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        // The lists pair property ids with block sizes. Blocks start on 16-byte boundaries, so ids
        // 0, 1 and 6 land at 0, 48 and 224; the literal offsets used in these tests depend on this
        // list.
        ec = eclass({0, 1, 6}, {48, 172, 52},
                    {eset({{CB::emitCB, cb(1)}, {CB::beginUpdateCB, cb(2)}, {CB::endUpdateCB, cb(3)},
                           {CB::renderCB, cb(4)}, {CB::postRenderCB, cb(5)}})});
        pc = pclass({0, 1}, {16, 12},
                    {pset({{PCB::updateCB, cb(10)}, {PCB::renderCB, cb(11)}, {PCB::destroyCB, cb(12)}})});
        e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 4);
        atomic = new_atomic();
        call(c, 0, addr_of::RpPrtStdAtomicAddEmitter, atomic, e);
        // Drops whatever creation and attachment logged, so a test sees just the callbacks of its
        // own calls.
        cb_log.clear();
    }
    // The 0x500 is an arbitrary marker that travels through to the callbacks and shows up as the
    // last argument in the log.
    u32 update() { return call<u32>(c, 0, addr_of::_rpPrtStdEmitterUpdate, atomic, e, 0x500u); }
    u32 render() { return call<u32>(c, 0, addr_of::_rpPrtStdEmitterRender, atomic, e, 0u); }
    // Sets the live count by hand instead of emitting, so a test can also make empty (0) or
    // negative batches.
    u32 batch(s32 live) {
        u32 b = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
        B::liveCount.set(c, b, live);
        return b;
    }
    // The logged callback numbers, in order.
    std::vector<int> order() const {
        // Keeps just the digits in front of the opening bracket, so "10(e,b,500)" becomes 10.
        std::vector<int> v;
        for (auto& s : cb_log) v.push_back(std::stoi(s.substr(0, s.find('('))));
        return v;
    }
    // Blocks 0 and 1 end at 48 + 172 = 220, which rounds up to 224. This holds for the class built
    // in SetUp and no other.
    u32 tank_block() const { return e + 224; }
};

// Which callbacks each flag bit runs (no tank; no buffer swap).
TEST_F(UpdateTest, FlagBitsChooseTheCallbacks) {
    // Bit 0x002 makes the emitter live, 0x008 emits, 0x010 runs begin and end, 0x020 updates
    // particles, 0x040 runs the emitter's render pair and 0x080 renders particles. With 0x038 the
    // order is 2, 10, 1, 3: existing particles are updated before new ones are emitted.
    struct Case { u32 flags; std::vector<int> update, render; };
    const Case cases[] = {
        {0x000, {}, {}},
        {0x3FD, {}, {}},                               // not live: nothing
        {0x002, {}, {}},
        {0x102 | 0x008, {1}, {}},
        {0x102 | 0x010, {2, 3}, {}},
        {0x102 | 0x020, {10}, {}},
        {0x102 | 0x038, {2, 10, 1, 3}, {}},
        {0x102 | 0x040, {}, {4, 5}},
        {0x102 | 0x080, {}, {11}},
        {0x102 | 0x0C0, {}, {4, 11, 5}},
    };
    // One non-empty batch makes the per-batch callbacks 10 and 11 run exactly once per pass; with
    // an empty ring they would never appear.
    batch(2);
    for (auto& k : cases) {
        // The tank bit is masked out because 0x3FD contains it, and this table covers the path
        // without a tank.
        E::flags.set(c, e, k.flags & ~rpPRTSTDEMITTERFLAGPTANK);
        cb_log.clear();
        EXPECT_EQ(update(), e) << std::hex << k.flags;
        EXPECT_EQ(order(), k.update) << std::hex << k.flags;
        cb_log.clear();
        EXPECT_EQ(render(), e) << std::hex << k.flags;
        EXPECT_EQ(order(), k.render) << std::hex << k.flags;
    }
}

TEST_F(UpdateTest, NotLiveChangesNothingNotEvenTheCache) {
    // Many work bits are set but 0x002 is not, so the exit must come before the cached property
    // table is stored and before the radius is touched.
    E::flags.set(c, e, 0x3F8);
    // 3.0 is neither zero nor its own square root, so either a reset or a root taken by mistake
    // would show.
    E::boundRadius.set(c, e, 3.0f);
    EXPECT_EQ(update(), e);
    EXPECT_EQ(render(), e);
    EXPECT_EQ(G::cachedEmitterPropTab.get(c), 0u);
    EXPECT_EQ(E::boundRadius.get(c, e), 3.0f);
}

TEST_F(UpdateTest, CacheRefreshFillsOffsetsAndIndices) {
    // With 16-byte alignment the blocks start at 0, 16, 32, 48, 80, 144 and 176 in list order. Id
    // 6, for example, is 12 bytes at 16, and the next block moves from 28 up to 32.
    u32 pc2 = pclass({0, 6, 1, 2, 7, 5, 4}, {16, 12, 12, 32, 64, 32, 8});
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc2, 4);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, e), e);
    // The table's address is the cache key: an emitter whose class has the same table can reuse
    // the offsets.
    EXPECT_EQ(G::cachedEmitterPropTab.get(c), K::propTab.get(c, ec));
    // Slot 0 holds the standard block and slot 4 the tank block; -1 marks a property the class
    // lacks.
    const s32 eoffs[7] = {48, -1, -1, -1, 224, -1, -1};
    for (u32 i = 0; i < 7; i++) EXPECT_EQ(G::emitterPropOffsets.get(c, i), eoffs[i]) << i;
    // Slots of ids 1, 0, 2, 3, 5, 6, 7, 4.
    const s32 poffs[8] = {32, 0, 48, -1, 144, 16, 80, 176};
    // An index is the property's position in the class's id list, not its offset: id 5 is sixth in
    // the list, so its index is 5 while its offset is 144. The absent id 3 gives -1 in both
    // tables.
    const s32 pidx[8] = {2, 0, 3, -1, 5, 1, 4, 6};
    for (u32 i = 0; i < 8; i++) {
        EXPECT_EQ(G::particlePropOffsets.get(c, i), poffs[i]) << i;
        EXPECT_EQ(G::particlePropIndices.get(c, i), pidx[i]) << i;
    }
}

TEST_F(UpdateTest, TwoEmittersOfSharedTablesMakeNoSecondLookup) {
    u32 e2 = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e2, pc, 4);
    call(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, e);
    G::emitterPropOffsets.set(c, 0, 12345);  // a refill would overwrite it
    call(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, e2);
    EXPECT_EQ(G::emitterPropOffsets.get(c, 0), 12345);
}

TEST_F(UpdateTest, WalkRelinksLiveBatchesAndFreesEmptyOnes) {
    E::flags.set(c, e, 0x122);
    // Counts of 0 and -1 both mean an empty batch, which goes to the destroy callback and the free
    // ring instead of the update callback.
    u32 a = batch(3), b = batch(0), k3 = batch(-1), d = batch(2);
    // Batch d empties during its own update. Emptiness is tested before the callback, so d stays
    // in the active ring for this pass.
    cb_action[10] = [&](EeCtx* c) { if (arg(c, 1) == d) B::liveCount.set(c, d, 0); };
    EXPECT_EQ(update(), e);
    EXPECT_EQ(cb_log, (std::vector<std::string>{"10(" + hx(e) + "," + hx(a) + ",500)",
                                                "12(" + hx(e) + "," + hx(b) + ",500)",
                                                "12(" + hx(e) + "," + hx(k3) + ",500)",
                                                "10(" + hx(e) + "," + hx(d) + ",500)"}));
    // Batches are visited in creation order and each is put at the front, which reverses the ring:
    // a, then d, gives d, a. The free ring fills the same way.
    EXPECT_EQ(ring(E::activeBatches.get(c, e)), (std::vector<u32>{d, a}));
    EXPECT_EQ(ring(E::freeBatches.get(c, e)), (std::vector<u32>{k3, b}));
    // The total is summed after the callbacks: 3 from a and 0 from d, not the 2 that d had on
    // entry.
    EXPECT_EQ(E::liveCount.get(c, e), 3);
    for (u32 x : {a, b, k3, d}) EXPECT_EQ(B::firstNew.get(c, x), -1);
}

TEST_F(UpdateTest, AFailingCallbackLosesNoBatch) {
    E::flags.set(c, e, 0x122);
    u32 a = batch(1), b = batch(1), k3 = batch(1);
    // 77 cannot come from three batches of one particle, so finding it afterwards proves that the
    // total is stored only when the walk completes.
    E::liveCount.set(c, e, 77);
    cb_action[10] = [&](EeCtx* c) { cb_result[10] = arg(c, 1) == b ? 0u : arg(c, 1); };
    EXPECT_EQ(update(), 0u);
    // The walk stops at b, before k3 is reached. The visited, the failing and the unvisited batch
    // must all end up back in the ring, or their memory would be lost to the emitter.
    EXPECT_EQ(ring(E::activeBatches.get(c, e)), (std::vector<u32>{k3, a, b}));
    EXPECT_EQ(E::liveCount.get(c, e), 77);
    // A failing begin-update stops before the walk.
    cb_result.clear();
    cb_action.clear();
    cb_log.clear();
    E::flags.set(c, e, 0x132);
    cb_result[2] = 0;
    EXPECT_EQ(update(), 0u);
    EXPECT_EQ(order(), (std::vector<int>{2}));
}

TEST_F(UpdateTest, BoundingRadiusIsTheRootOfTheCallbacksSquare) {
    // The callback leaves a squared radius in the emitter. A 16 becomes 4, and the atomic's radius
    // grows from 3 to 4 but stays at 5 when it is already larger; a 0 leaves the atomic alone.
    struct Case { float left, atomic_before, atomic_after, emitter_after; };
    const Case cases[] = {{0.0f, 3.0f, 3.0f, 0.0f}, {16.0f, 3.0f, 4.0f, 4.0f}, {16.0f, 5.0f, 5.0f, 4.0f}};
    E::flags.set(c, e, 0x10A);
    for (auto& k : cases) {
        cb_action[1] = [&](EeCtx* c) { E::boundRadius.set(c, arg(c, 1), k.left); };
        RpAtomic::localRadius.set(c, atomic, k.atomic_before);
        EXPECT_EQ(update(), e);
        EXPECT_EQ(RpAtomic::localRadius.get(c, atomic), k.atomic_after);
        EXPECT_EQ(E::boundRadius.get(c, e), k.emitter_after);
    }
}

TEST_F(UpdateTest, InterpolatorFlagResyncsTheSphere) {
    // Live with no callback bits, so the resync depends on the atomic's interpolator flag and not
    // on any particle work.
    E::flags.set(c, e, 0x102);
    RpAtomic::interpFlags.set(c, atomic, 2);
    update();
    EXPECT_EQ(world_log, (std::vector<std::string>{"resync " + hx(atomic)}));
}

// ---- With a tank ----

class TankUpdateTest : public UpdateTest {
protected:
    // Stays 0 until a test has run an update, because the first update with the tank bit creates
    // the tank.
    u32 tank = 0;
    void SetUp() override {
        UpdateTest::SetUp();
        u32 std = e + 48;
        // The tank takes its capacity from this field, so it must be set before the first update.
        S::maxParticles.set(c, std, 100);
    }
};

TEST_F(TankUpdateTest, SwapsOnceAndFillsTheTank) {
    E::flags.set(c, e, 0x03E);   // live, tank, emit, update, particles
    batch(2);
    // The fakes stand in for code that writes particles: they only raise the written count, 2 from
    // the walk and 3 from the emit, which must reach the tank as 5 active particles.
    cb_action[10] = [&](EeCtx* c) {
        u32 b = tank_block();
        T::writtenCount.set(c, b, T::writtenCount.get(c, b) + 2);
    };
    cb_action[1] = [&](EeCtx* c) {
        u32 b = tank_block();
        T::writtenCount.set(c, b, T::writtenCount.get(c, b) + 3);
    };
    EXPECT_EQ(update(), e);
    tank = T::tankAtomic.get(c, tank_block());
    ASSERT_NE(tank, 0u);
    int swaps = 0;
    // rfind with position 0 matches only at the start of the string, so this counts entries that
    // begin with "swap".
    for (auto& s : tank_log) swaps += s.rfind("swap", 0) == 0;
    EXPECT_EQ(swaps, 1);
    // The swap came before the begin-update callback; unlock after the emit.
    EXPECT_EQ(order(), (std::vector<int>{2, 10, 1, 3}));
    u32 d = tank + TANK_DATA_OFFSET;
    EXPECT_EQ(RpPTankData::activeParticles.get(c, d), 5);
    EXPECT_TRUE(RpPTankData::instanceFlags.get(c, d) & 0x800000);
    EXPECT_EQ(tank_log.back(), "unlock " + hx(tank));
    // Emit alone: the swap comes before the emit callback.
    tank_log.clear();
    cb_log.clear();
    // 99 is no possible count here, so the later check also fails if the emit callback never runs.
    size_t swaps_before_emit = 99;
    cb_action[1] = [&](EeCtx*) {
        swaps_before_emit = 0;
        for (auto& s : tank_log) swaps_before_emit += s.rfind("swap", 0) == 0;
    };
    E::flags.set(c, e, 0x00E);
    EXPECT_EQ(update(), e);
    EXPECT_EQ(swaps_before_emit, 1u);
    // 0x100: never a swap.
    tank_log.clear();
    E::flags.set(c, e, 0x13E);
    update();
    for (auto& s : tank_log) EXPECT_NE(s.rfind("swap", 0), 0u) << s;
}

TEST_F(TankUpdateTest, WithoutAWalkTheCursorsAdvancePastWrittenParticles) {
    E::flags.set(c, e, 0x126);     // live, tank, particles, no swap; no batches
    EXPECT_EQ(update(), e);
    u32 b = tank_block();
    T::writtenCount.set(c, b, 3);
    // The cursor arrays hold one address per attribute; this reads the first.
    u32 first_write = ld<u32>(c, T::writeCursors.get(c, b));
    EXPECT_EQ(update(), e);
    EXPECT_EQ(T::writtenCount.get(c, b), 3);
    // Three written particles at a stride of 16 bytes move the cursor by 48. The read cursor moves
    // equally and keeps its 0x8000 distance.
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, b)), first_write + 3 * 16);
    EXPECT_EQ(ld<u32>(c, T::readCursors.get(c, b)), first_write + 0x8000 + 3 * 16);
    EXPECT_EQ(RpPTankData::activeParticles.get(c, T::tankAtomic.get(c, b) + TANK_DATA_OFFSET), 3);
}

TEST_F(TankUpdateTest, FailedTankCreationStopsTheUpdateAndTheAtomicWalk) {
    E::flags.set(c, e, 0x13E);
    tanks_refused = 1;
    EXPECT_EQ(update(), 0u);
    // The tank is made before any callback runs, so a refusal leaves no half-done update behind.
    EXPECT_TRUE(cb_log.empty());
    // The counter is used up by each refused creation, so it is set again for the walk over the
    // atomic's emitters.
    tanks_refused = 1;
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdAtomicUpdate, atomic, 0u), 0u);
    // Cursor arrays missing: one more try, then 0 instead of writes through 0.
    EXPECT_EQ(update(), e);
    u32 b = tank_block();
    // Freeing the array and zeroing its pointer imitates a block that has a tank but lost its
    // cursors. A budget of 0 makes allocations fail and -1 lifts the limit.
    prt_free(c, 0, T::readCursors.get(c, b));
    T::readCursors.set(c, b, 0);
    alloc_budget = 0;
    EXPECT_EQ(update(), 0u);
    alloc_budget = -1;
    EXPECT_EQ(update(), e);
    EXPECT_NE(T::readCursors.get(c, b), 0u);
}

// ---- Tank creation and link ----

class TankLinkTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        // A rotation inside these two bounds counts as none: 0.0 adds no rotation flag, while 1.0
        // and -1.0 both do.
        st<float>(c, prtRotationUpper.addr, 0.001f);
        st<float>(c, prtRotationLower.addr, -0.001f);
        st<float>(c, prtTankCentre.addr, 0.5f);
    }
    // Builds an emitter from any id list and fills its standard block with recognisable values
    // that should reappear in the tank. Offsets are looked up, since they depend on the list.
    u32 emitter_of(std::vector<s32> ids) {
        std::vector<s32> sizes;
        for (s32 id : ids) sizes.push_back(id == 0 ? 48 : id == 1 ? 172 : id == 6 ? 52 : 64);
        u32 k = eclass(ids, sizes);
        u32 e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, k, 0u);
        u32 std = e + (u32)prt_emitter_prop_offset(c, e, 1);
        S::maxParticles.set(c, std, 50);
        S::color.set(c, std, 0x80402010);
        S::size.set(c, std, 0, 2.0f);
        S::size.set(c, std, 1, 3.0f);
        for (u32 i = 0; i < 8; i++) S::texCoords.set(c, std, i, (float)i);
        return e;
    }
    u32 block(u32 e) { return e + (u32)prt_emitter_prop_offset(c, e, 6); }
    u32 std_of(u32 e) { return e + (u32)prt_emitter_prop_offset(c, e, 1); }
};

TEST_F(TankLinkTest, FormatFlagsFromTheClass) {
    // A texture sets 0x80 when the class has id 3, and otherwise 0x80000 for constant coordinates.
    // In the case with id 8, a rotation of 1.0 adds no 0x20000.
    struct Case { std::vector<s32> ids; u32 texture; float rotation; u32 flags; };
    const Case cases[] = {
        {{0, 1, 6}, 0, 0.0f, 0x10000001},
        {{0, 1, 6, 8, 5, 4}, 0, 1.0f, 0x10000008},
        {{0, 1, 6, 3}, 0x777, 0.0f, 0x10000081},
        {{0, 1, 6}, 0x777, 0.0f, 0x10080001},
        {{0, 1, 6, 2, 5, 4}, 0, 0.0f, 0x10000027},
        {{0, 1, 6}, 0, 1.0f, 0x10020001},
        {{0, 1, 6}, 0, -1.0f, 0x10020001},
    };
    for (auto& k : cases) {
        u32 e = emitter_of(k.ids);
        S::texture.set(c, std_of(e), k.texture);
        S::rotation.set(c, std_of(e), k.rotation);
        tank_creates.clear();
        EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterCreatePTank, e), e);
        ASSERT_EQ(tank_creates.size(), 1u);
        EXPECT_EQ(tank_creates[0].format, k.flags) << std::hex << k.flags;
        EXPECT_EQ(tank_creates[0].count, 50);
        EXPECT_EQ(tank_creates[0].platform, 2u);
        EXPECT_EQ((T::writeMask.get(c, block(e)) & 0x20000) != 0, (k.flags & 0x20000) != 0);
    }
}

TEST_F(TankLinkTest, ConstantsFrameAndBlendModes) {
    u32 e = emitter_of({0, 1, 6});
    T::srcBlendMode.set(c, block(e), 5);
    T::createFlags.set(c, block(e), 0x40);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterCreatePTank, e), e);
    // The block's 0x40 is combined with a fixed 2 for the creation call only; the block itself
    // keeps 0x40.
    EXPECT_EQ(tank_creates[0].platform, 0x42u);
    u32 tank = T::tankAtomic.get(c, block(e)), d = tank + TANK_DATA_OFFSET;
    EXPECT_EQ(RpPTankData::constCenter.get(c, d, 0), 0.5f);
    EXPECT_EQ(RpPTankData::constCenter.get(c, d, 1), 0.5f);
    EXPECT_EQ(RpPTankData::constColor.get(c, d), 0x80402010u);
    // The colour is stored twice, in the tank's constants and in the geometry's first material, so
    // both must agree.
    u32 mat = ld<u32>(c, RpGeometry::materials.get(c, RpAtomic::geometry.get(c, tank)));
    EXPECT_EQ(ld<u32>(c, RpMaterial::color.at(mat)), 0x80402010u);
    EXPECT_EQ(RpPTankData::constSize.get(c, d, 0), 2.0f);
    EXPECT_EQ(RpPTankData::constSize.get(c, d, 1), 3.0f);
    EXPECT_EQ(RpPTankData::instanceFlags.get(c, d), 0x1000000u | 0x2000 | 0x4000 | 0x800000 | 0x10000000);
    EXPECT_EQ(RpPTankData::srcBlendMode.get(c, d), 5);
    EXPECT_EQ(RpPTankData::destBlendMode.get(c, d), 2);
    EXPECT_EQ(RpPTankData::vertexAlphaEnable.get(c, d), 1);
    EXPECT_EQ(T::createFlags.get(c, block(e)), 0x40u);
    EXPECT_EQ(T::tankCapacity.get(c, block(e)), 50);
    u32 frame = RpAtomic::frame.get(c, tank);
    ASSERT_NE(frame, 0u);
    // The matrix starts 16 bytes into the frame, and offsets 0, 20 and 40 within it are its
    // diagonal: the new frame starts as identity.
    EXPECT_EQ(ld<float>(c, frame + 16), 1.0f);
    EXPECT_EQ(ld<float>(c, frame + 16 + 20), 1.0f);
    EXPECT_EQ(ld<float>(c, frame + 16 + 40), 1.0f);
    EXPECT_EQ(ld<u32>(c, frame + 16 + 12), 0x20003u);
    // Texture: the tank's material gets it, and the constant coordinates.
    u32 e2 = emitter_of({0, 1, 6});
    S::texture.set(c, std_of(e2), 0x999);
    world_log.clear();
    call(c, 0, addr_of::RpPrtStdEmitterCreatePTank, e2);
    u32 d2 = T::tankAtomic.get(c, block(e2)) + TANK_DATA_OFFSET;
    // Only the first four of the emitter's eight coordinates go into the tank's constants.
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(RpPTankData::constUVs.get(c, d2, i), (float)i);
    EXPECT_TRUE(RpPTankData::instanceFlags.get(c, d2) & 0x80000);
    EXPECT_EQ(world_log.back().substr(0, 8), "texture ");
}

TEST_F(TankLinkTest, CursorFetchNumbersAttributesFromTheLowestBit) {
    u32 e = emitter_of({0, 1, 6});
    u32 tank = new_tank(0x83, 10);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterLinkPTank, e, tank), e);
    u32 b = block(e);
    EXPECT_EQ(T::attribFlags.get(c, b), 0x83u);
    EXPECT_EQ(T::writtenCount.get(c, b), 0);
    // Cleared so that the next check proves the fetch works the flags out again from the tank.
    T::attribFlags.set(c, b, 0);
    tank_log.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdPTankGetDataPtr, b), b);
    EXPECT_EQ(T::attribFlags.get(c, b), 0x83u);
    // All eight low attribute bits are tried, although the tank has just three of them.
    EXPECT_EQ(tank_log, (std::vector<std::string>{"lock 1", "lock 2", "lock 4", "lock 8", "lock 10", "lock 20",
                                                  "lock 40", "lock 80"}));
    u32 d = tank + TANK_DATA_OFFSET;
    // 0x83 has bits 0, 1 and 7, which are packed into cursor slots 0, 1 and 2. Slot 2 therefore
    // takes its address from the tank's entry for bit 7.
    const int bits[3] = {0, 1, 7};
    for (u32 k = 0; k < 3; k++) {
        u32 data = ld<u32>(c, d + 256 + 4 * (u32)bits[k]);
        EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, b) + 4 * k), data);
        EXPECT_EQ(ld<u32>(c, T::readCursors.get(c, b) + 4 * k), data + 0x8000);
        EXPECT_EQ(ld<u32>(c, T::cursorStrides.get(c, b) + 4 * k), 16u);
    }
    // A second link is refused and keeps the first tank.
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterLinkPTank, e, new_tank(1, 1)), 0u);
    EXPECT_EQ(T::tankAtomic.get(c, b), tank);
    // Creation on a linked block makes no tank.
    tank_creates.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterCreatePTank, e), e);
    EXPECT_TRUE(tank_creates.empty());
}

TEST_F(TankLinkTest, FailuresLeaveTheBlockAsTheyShould) {
    u32 e = emitter_of({0, 1, 6});
    tanks_refused = 1;
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterCreatePTank, e), 0u);
    EXPECT_EQ(T::tankAtomic.get(c, block(e)), 0u);
    // A link whose cursor arrays cannot be allocated keeps the tank.
    u32 tank = new_tank(1, 4);
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterLinkPTank, e, tank), 0u);
    // The link reports failure but the tank stays attached, so a caller must not take 0 to mean
    // that the block is unchanged.
    EXPECT_EQ(T::tankAtomic.get(c, block(e)), tank);
    EXPECT_EQ(T::readCursors.get(c, block(e)), 0u);
    // Creation then leaves it alone (no arrays to remake).
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterCreatePTank, e), e);
    EXPECT_EQ(T::readCursors.get(c, block(e)), 0u);
    alloc_budget = -1;
    // Allocates the arrays for a block that already has its tank, which creation does not do.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdPTankCreateDataPtr, block(e)), block(e));
    EXPECT_NE(T::readCursors.get(c, block(e)), 0u);
}

TEST_F(TankLinkTest, ReleaseCloneAndDestroyForm) {
    u32 e = emitter_of({0, 1, 6});
    call(c, 0, addr_of::RpPrtStdEmitterCreatePTank, e);
    u32 b = block(e), tank = T::tankAtomic.get(c, b), frame = RpAtomic::frame.get(c, tank);
    u32 d = SCRATCH + 0x300;
    call(c, 0, addr_of::_rpPrtStdPTankCtor, d);
    T::writeMask.set(c, b, 0x1234);
    T::destBlendMode.set(c, b, 9);
    // A clone copies settings and capacity but not the tank or the cursor arrays. Those belong to
    // one block, and sharing them would release them twice.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdPTankClone, d, b), d);
    EXPECT_EQ(T::writeMask.get(c, d), 0x1234u);
    EXPECT_EQ(T::destBlendMode.get(c, d), 9);
    EXPECT_EQ(T::tankCapacity.get(c, d), 50);
    EXPECT_EQ(T::tankAtomic.get(c, d), 0u);
    EXPECT_EQ(T::readCursors.get(c, d), 0u);
    world_log.clear();
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdEmitterDestroyPTank, e), e);
    // The frame is detached before it is destroyed, so the atomic never points at a dead frame.
    EXPECT_EQ(world_log, (std::vector<std::string>{"set frame " + hx(tank) + " 0", "frame destroy " + hx(frame),
                                                   "atomic destroy " + hx(tank)}));
    EXPECT_EQ(T::tankAtomic.get(c, b), 0u);
    EXPECT_EQ(T::readCursors.get(c, b), 0u);
    EXPECT_EQ(T::tankCapacity.get(c, b), 0);
    world_log.clear();
    call(c, 0, addr_of::_rpPrtStdPTankDtor, b);  // no tank: nothing
    EXPECT_TRUE(world_log.empty());
}
