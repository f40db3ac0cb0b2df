// Emitters, particle batches and particle atomics.
#include "support/game/main/rw/particle/particle_fixture.h"

using G = RpPrtStdGlobals;
using K = RpPrtStdEClass;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using CB = RpPrtStdEmitterCallBackSet;
using PCB = RpPrtStdParticleCallBackSet;

// Builds emitters whose callbacks are numbered and logged. A test can make callback n fail through
// cb_result[n] or run code inside it through cb_action[n], and then check reference counts, batch
// lists and the order of calls.
class EmitterTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        third = {3};
    }
    // A class of header + standard block + tank block, callbacks 1 (create),
    // 2 (destroy), 3 (clone).
    u32 std_eclass() {
        // Rounded to 16, the blocks are 48, 176 and 64 bytes, so the standard block starts at 48
        // and the tank block at 224.
        return eclass({0, 1, 6}, {48, 172, 52}, {eset({{CB::createCB, cb(1)}, {CB::destroyCB, cb(2)}, {CB::cloneCB, cb(3)}})});
    }
    // The sizes 16 and 12 round to 32 bytes per particle, the stride that the batch size limits
    // below are worked out from.
    u32 std_pclass() { return pclass({0, 1}, {16, 12}, {pset({{PCB::createCB, cb(5)}, {PCB::destroyCB, cb(6)}})}); }
    u32 emitter(u32 ec, u32 data = 0) { return call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, data); }
};

TEST_F(EmitterTest, CreateInitialisesHeaderDataAndTankBlock) {
    u32 ec = std_eclass();
    // Runs while the create callback is executing, and so proves that the standard block is
    // cleared before callbacks see the emitter.
    cb_action[1] = [](EeCtx* c) { EXPECT_EQ(ld<u32>(c, arg(c, 1) + 48), 0u); };
    u32 e = emitter(ec, 0x1234);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(cb_log, (std::vector<std::string>{"1(0," + hx(e) + ",1234)"}));
    EXPECT_EQ(E::next.get(c, e), e);
    EXPECT_EQ(E::emitterClass.get(c, e), ec);
    // The creator holds one reference and the new emitter the other.
    EXPECT_EQ(cls_refs(ec), 2);
    for (auto f : {E::flags, E::ownerAtomic, E::particleClass, E::freeBatches, E::activeBatches}) EXPECT_EQ(f.get(c, e), 0u);
    EXPECT_EQ(E::liveCount.get(c, e), 0);
    // The range runs to 224, not 220, so it takes in the padding after the 172-byte block.
    for (u32 i = 48; i < 224; i++) ASSERT_EQ(ld<u8>(c, e + i), 0u) << i;
    // These defaults come from creation itself, since the class's create callback here writes
    // nothing.
    u32 tb = e + 224;
    EXPECT_EQ(RpPrtStdEmitterTankLink::writeMask.get(c, tb), 0xFFFFFFFFu);
    EXPECT_EQ(RpPrtStdEmitterTankLink::srcBlendMode.get(c, tb), 2);
    EXPECT_EQ(RpPrtStdEmitterTankLink::vertexAlphaOn.get(c, tb), 1);
}

TEST_F(EmitterTest, FailedCreateCloneAndDestroyCallbacksRestoreReferenceCounts) {
    u32 ec = std_eclass(), pc = std_pclass();
    // A create callback that fails: the class count is back, the destroy
    // callbacks ran on the partly built emitter.
    cb_result[1] = 0;
    EXPECT_EQ(emitter(ec), 0u);
    EXPECT_EQ(cls_refs(ec), 1);
    EXPECT_EQ(cb_log.size(), 2u);
    cb_result.erase(1);
    u32 e = emitter(ec);
    // Needed for the clone checks that follow: a clone takes a reference on the particle class as
    // well, and both counts must come back if it fails.
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 8);
    EXPECT_EQ(cls_refs(pc), 2);
    // A clone callback that fails.
    cb_result[3] = 0;
    cb_log.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterClone, e), 0u);
    EXPECT_EQ(cls_refs(ec), 2);
    EXPECT_EQ(cls_refs(pc), 2);
    ASSERT_EQ(cb_log.size(), 3u);   // create, clone, destroy of the copy
    EXPECT_EQ(cb_log[2].substr(0, 4), "2(0,");
    cb_result.erase(3);
    // A good clone takes one reference on each class; its destroy gives them back.
    u32 k = call<u32>(c, 0, addr_of::RpPrtStdEmitterClone, e);
    ASSERT_NE(k, 0u);
    EXPECT_EQ(cls_refs(ec), 3);
    EXPECT_EQ(cls_refs(pc), 3);
    // The batch size of 8 is carried over to the clone.
    EXPECT_EQ(E::maxPerBatch.get(c, k), 8);
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPrtStdEmitterDestroy, k), 1);
    EXPECT_EQ(cls_refs(ec), 2);
    EXPECT_EQ(cls_refs(pc), 2);
    // A destroy callback that fails: batches gone, the emitter and its references stay.
    call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
    // Batches are destroyed before the destroy callbacks run, so a refusal cannot bring them back.
    // The emitter itself stays usable and still holds a reference on both classes.
    cb_result[2] = 0;
    EXPECT_EQ(call<s32>(c, 0, addr_of::RpPrtStdEmitterDestroy, e), 0);
    EXPECT_EQ(E::activeBatches.get(c, e), 0u);
    EXPECT_EQ(E::liveCount.get(c, e), 0);
    EXPECT_EQ(cls_refs(ec), 2);
    EXPECT_EQ(cls_refs(pc), 2);
}

TEST_F(EmitterTest, CloneWithoutParticleClassTakesNoReference) {
    u32 ec = std_eclass();
    u32 e = emitter(ec);
    E::flags.set(c, e, 0x3F);
    u32 k = call<u32>(c, 0, addr_of::RpPrtStdEmitterClone, e);
    EXPECT_EQ(E::particleClass.get(c, k), 0u);
    EXPECT_EQ(E::flags.get(c, k), 0x3Fu);
    // Flags are copied but the owner is not: a clone belongs to no atomic until it is added to
    // one.
    EXPECT_EQ(E::ownerAtomic.get(c, k), 0u);
}

TEST_F(EmitterTest, SetPClassReleasesBatchesAndKeepsTheOnlyReference) {
    u32 ec = std_eclass(), pc = std_pclass();
    u32 e = emitter(ec);
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 4);
    call(c, 0, RpPrtStdParticleBatchDestroy, 0u);
    call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
    // A planted count, to show that setting the class resets it to 0 along with the batches.
    E::liveCount.set(c, e, 3);
    call(c, 0, RpPrtStdPClassDestroy, pc);   // the emitter holds the only reference
    EXPECT_EQ(cls_refs(pc), 1);
    cb_log.clear();
    // The emitter holds the sole reference to the class being set again. Releasing the old class
    // before securing the new one would take the count from 1 to 0 and destroy the class in use.
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 4);
    EXPECT_EQ(cls_refs(pc), 1);
    EXPECT_EQ(G::pClassList.get(c), pc);
    EXPECT_EQ(E::activeBatches.get(c, e), 0u);
    EXPECT_EQ(E::liveCount.get(c, e), 0);
    ASSERT_EQ(cb_log.size(), 1u);
    // Callback 6 is the particle destroy callback, run once for the one active batch.
    EXPECT_EQ(cb_log[0].substr(0, 2), "6(");
    GuestFrame f(c, 8);
    call(c, 0, RpPrtStdEmitterGetPClass, e, f.addr(0), f.addr(4));
    EXPECT_EQ(ld<u32>(c, f.addr(0)), pc);
    EXPECT_EQ(ld<s32>(c, f.addr(4)), 4);
}

TEST_F(EmitterTest, RingsOfEmittersAndBatchesAddAsNewest) {
    const u32 x = SCRATCH + 0x100, y = SCRATCH + 0x200, z = SCRATCH + 0x300;
    for (u32 fn : {(u32)addr_of::RpPrtStdEmitterAddEmitter, addr_of::RpPrtStdParticleBatchAddBatch}) {
        u32 list = 0;
        for (u32 e : {x, y, z}) list = call<u32>(c, 0, fn, list, e);
        EXPECT_EQ(list, z);
        // The list word points at the newest entry and its next link leads to the oldest. Walks
        // that must run oldest first therefore start at list->next and end at the list entry
        // itself.
        EXPECT_EQ(ring(list), (std::vector<u32>{z, x, y}));
    }
}

TEST_F(EmitterTest, NewBatchReusesOldestFreeFirst) {
    u32 ec = std_eclass(), pc = std_pclass();
    u32 e = emitter(ec);
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 2);
    u32 f1 = call<u32>(c, 0, RpPrtStdParticleBatchCreate, pc, 2), f2 = call<u32>(c, 0, RpPrtStdParticleBatchCreate, pc, 2),
        f3 = call<u32>(c, 0, RpPrtStdParticleBatchCreate, pc, 2);
    u32 list = 0;
    for (u32 b : {f1, f2, f3}) list = call<u32>(c, 0, addr_of::RpPrtStdParticleBatchAddBatch, list, b);
    E::freeBatches.set(c, e, list);
    // Stale counts are planted so that reuse has to reset them.
    B::liveCount.set(c, f1, 9);
    B::firstNew.set(c, f1, 5);
    int allocs = alloc_count;
    cb_log.clear();
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e), f1);
    // Reuse must take no memory while a free batch exists.
    EXPECT_EQ(alloc_count, allocs);
    // The head stays f3, as the oldest entry was unlinked from behind it; f3 and f2 now form a
    // ring of two.
    EXPECT_EQ(E::freeBatches.get(c, e), f3);
    EXPECT_EQ(B::next.get(c, f3), f2);
    EXPECT_EQ(B::next.get(c, f2), f3);
    EXPECT_EQ(E::activeBatches.get(c, e), f1);
    EXPECT_EQ(B::next.get(c, f1), f1);
    EXPECT_EQ(B::liveCount.get(c, f1), 0);
    EXPECT_EQ(B::firstNew.get(c, f1), 0);
    EXPECT_EQ(cb_log.size(), 1u);  // its create callback ran again
    // The last free batch empties the free list.
    call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e), f3);
    EXPECT_EQ(E::freeBatches.get(c, e), 0u);
    EXPECT_EQ(E::activeBatches.get(c, e), f3);
    EXPECT_EQ(ring(E::activeBatches.get(c, e)), (std::vector<u32>{f3, f1, f2}));
}

TEST_F(EmitterTest, BatchCapacityAndSizeLimits) {
    u32 ec = std_eclass(), pc = std_pclass();  // particle data size 32
    u32 e = emitter(ec);
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 0);
    u32 b = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(B::capacity.get(c, b), 0);
    // A batch of capacity 0 is valid and consists of just its 32-byte header.
    EXPECT_EQ(B::dataOffset.get(c, b), 32);
    // Capacities whose block would not fit 31 bits, or negative ones, fail
    // as an allocation and leave the lists alone.
    for (s32 cap : {0x7FFFFFFF, 0x4000000, -1}) {
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, cap);
        int allocs = alloc_count;
        EXPECT_EQ(call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e), 0u) << cap;
        EXPECT_EQ(call<u32>(c, 0, RpPrtStdParticleBatchCreate, pc, cap), 0u) << cap;
        EXPECT_EQ(alloc_count, allocs);
        EXPECT_EQ(E::activeBatches.get(c, e), 0u);
    }
    // Here the capacity is fine and the allocator itself refuses, which must give the same result
    // of 0.
    alloc_budget = 0;
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 1);
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e), 0u);
}

// A class whose data size is negative or whose block would not fit 31 bits
// (a stream's property sizes make it) gives no emitter: no block is taken
// and nothing is written, where the wrapped sum gave a short block that the
// set-up's zeroing ran past the end of memory.
TEST_F(EmitterTest, AClassTooLargeForABlockGivesNoEmitter) {
    const u32 ec = std_eclass();
    const s32 refs = K::refCount.get(c, ec);
    for (s32 size : {-1, -48, -0x7FFFFFFF, 0x7FFFFFD0, 0x7FFFFFFF}) {
        // Writing the size directly stands in for what a table read from a stream could produce,
        // without building such a table.
        K::dataSize.set(c, ec, size);
        int allocs = alloc_count;
        EXPECT_EQ(emitter(ec), 0u) << size;
        EXPECT_EQ(alloc_count, allocs) << size;
        // A refused emitter must not leave a reference behind on its class.
        EXPECT_EQ(K::refCount.get(c, ec), refs) << size;
    }
}

TEST_F(EmitterTest, DestroyBatchesAndWalks) {
    u32 ec = std_eclass(), pc = std_pclass();
    u32 e = emitter(ec);
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 1);
    cb_log.clear();
    // With no batches the walk calls nothing and returns the emitter, so an empty list counts as
    // success.
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdEmitterForAllParticleBatch, e, cb(9), 0u), e);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterDestroyParticleBatch, e), e);
    EXPECT_TRUE(cb_log.empty());
    u32 a = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e), b = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e),
        k3 = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
    // This batch goes on the free list, to show that the walk visits active batches only.
    u32 fr = call<u32>(c, 0, RpPrtStdParticleBatchCreate, pc, 1);
    E::freeBatches.set(c, e, call<u32>(c, 0, addr_of::RpPrtStdParticleBatchAddBatch, 0u, fr));
    cb_log.clear();
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdEmitterForAllParticleBatch, e, cb(9), 7u), e);
    ASSERT_EQ(cb_log.size(), 3u);
    EXPECT_EQ(cb_log[0], "9(" + hx(e) + "," + hx(a) + ",7)");
    EXPECT_EQ(cb_log[1], "9(" + hx(e) + "," + hx(b) + ",7)");
    EXPECT_EQ(cb_log[2], "9(" + hx(e) + "," + hx(k3) + ",7)");
    cb_log.clear();
    // A callback returning 0 ends the walk at once, and the walk returns 0 as well.
    cb_result[9] = 0;
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdEmitterForAllParticleBatch, e, cb(9), 7u), 0u);
    EXPECT_EQ(cb_log.size(), 1u);
    cb_log.clear();
    // The planted count must go back to 0 even though no particle was really emitted.
    E::liveCount.set(c, e, 5);
    call(c, 0, addr_of::RpPrtStdEmitterDestroyParticleBatch, e);
    EXPECT_EQ(cb_log.size(), 3u);  // destroy callbacks of the active batches only
    EXPECT_EQ(E::freeBatches.get(c, e), 0u);
    EXPECT_EQ(E::liveCount.get(c, e), 0);
}

TEST_F(EmitterTest, BatchDestroyFreesEvenWhenItsCallbackFails) {
    u32 pc = std_pclass();
    u32 b = call<u32>(c, 0, RpPrtStdParticleBatchCreate, pc, 1);
    // The batch's memory is released and 1 returned regardless of what the particle destroy
    // callback reports.
    cb_result[6] = 0;
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdParticleBatchDestroy, b), 1);
    // The in-place forms report the failure and leave the header.
    u32 r = SCRATCH + 0x400;
    // The in-place teardown finds its callbacks through this field, so it must be set before the
    // call.
    B::particleClass.set(c, r, pc);
    B::liveCount.set(c, r, 4);
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdParticleBatchDtor, r), 0u);
    // The callback runs before the header is cleared, so after a failure the header still holds
    // its old values.
    EXPECT_EQ(B::liveCount.get(c, r), 4);
    cb_result.erase(6);
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdParticleBatchDtor, r), r);
    EXPECT_EQ(B::next.get(c, r), 0u);
    cb_result[5] = 0;
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdParticleBatchCtor, r), 0u);
    // The self link is written before the create callback runs, and a failure does not undo it.
    EXPECT_EQ(B::next.get(c, r), r);
}

TEST_F(EmitterTest, InPlaceEmitterForms) {
    u32 ec = std_eclass();
    u32 r = SCRATCH + 0x1000;
    // The in-place constructor reads the class from the record, so the caller has to store it
    // first.
    E::emitterClass.set(c, r, ec);
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdEmitterCtor, r, 0u), r);
    EXPECT_EQ(cls_refs(ec), 1);   // no reference taken in place
    EXPECT_EQ(E::next.get(c, r), r);
    // Construction took no reference but teardown releases one. The count is raised by hand to
    // keep the class alive through that release.
    K::refCount.set(c, ec, 2);    // the teardown gives one back
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdEmitterDtor, r), r);
    EXPECT_EQ(cls_refs(ec), 1);
    u32 e = emitter(ec), d = emitter(ec);
    cb_log.clear();
    // The destination comes first and the source second. Just the clone callback runs; the
    // destination must already have been created.
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdEmitterCopy, d, e), d);
    EXPECT_EQ(cb_log.size(), 1u);
    cb_result[3] = 0;
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdEmitterCopy, d, e), 0u);
}

// ---- Particle atomics ----

class AtomicTest : public EmitterTest {
protected:
    // Emitters are added in the order given, so the first one listed is the oldest and the last is
    // the list head.
    u32 particle_atomic(std::initializer_list<u32> emitters) {
        u32 a = new_atomic();
        for (u32 e : emitters) call(c, 0, addr_of::RpPrtStdAtomicAddEmitter, a, e);
        return a;
    }
};

TEST_F(AtomicTest, EmptyAtomic) {
    u32 a = new_atomic();
    // A planted radius: with no emitters the update returns 0 and must touch neither the bounding
    // sphere nor the dirty bit.
    RpAtomic::localRadius.set(c, a, 9.0f);
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdAtomicUpdate, a, 0u), 0u);
    EXPECT_EQ(RpAtomic::localRadius.get(c, a), 9.0f);
    EXPECT_EQ(RpAtomic::privateFlags.get(c, a), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdAtomicForAllEmitter, a, cb(9), 0u), a);
    EXPECT_TRUE(cb_log.empty());
    EXPECT_EQ(call<s32>(c, 0, RpAtomicIsParticleEmitter, a), 0);
}

TEST_F(AtomicTest, WalksRunOldestFirstAndStopAtAFailure) {
    u32 ec = std_eclass();
    u32 ea = emitter(ec), eb = emitter(ec), ecc = emitter(ec);
    u32 a = particle_atomic({ea, eb, ecc});
    // The newest emitter is returned, because it is the one the list word points at.
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdAtomicGetEmitter, a), ecc);
    EXPECT_EQ(call<s32>(c, 0, RpAtomicIsParticleEmitter, a), 1);
    for (u32 e : {ea, eb, ecc}) EXPECT_EQ(E::ownerAtomic.get(c, e), a);
    cb_log.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdAtomicForAllEmitter, a, cb(9), 5u), a);
    ASSERT_EQ(cb_log.size(), 3u);
    EXPECT_EQ(cb_log[0], "9(" + hx(a) + "," + hx(ea) + ",5)");
    EXPECT_EQ(cb_log[2], "9(" + hx(a) + "," + hx(ecc) + ",5)");
    cb_log.clear();
    // The result switches to 0 as soon as the second emitter is passed in, so the third must not
    // be visited.
    cb_action[9] = [&](EeCtx* c) { if (arg(c, 1) == eb) cb_result[9] = 0; };
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdAtomicForAllEmitter, a, cb(9), 5u), 0u);
    EXPECT_EQ(cb_log.size(), 2u);
    // The update walk in the same order, and a failure gives 0 but still
    // refreshes the morph-target sphere and the dirty bit.
    std::vector<u32> order;
    cb_result.clear();
    cb_action.clear();
    // Replacing the emitter's update records the walk order and lets the second emitter fail,
    // independent of what a real update would do.
    fake(addr_of::_rpPrtStdEmitterUpdate, [&](EeCtx* c) {
        order.push_back(arg(c, 1));
        ret(c, arg(c, 1) == eb ? 0u : arg(c, 1));
    });
    u32 g = new_geometry();
    RpAtomic::geometry.set(c, a, g);
    RpAtomic::localRadius.set(c, a, 7.0f);
    // Offset 28 is the start of the atomic's local sphere. It should arrive at offset 4 of the
    // morph target, with the radius three floats later at offset 16.
    st<float>(c, a + 28, 1.5f);
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdAtomicUpdate, a, 0u), 0u);
    EXPECT_EQ(order, (std::vector<u32>{ea, eb}));
    EXPECT_EQ(ld<float>(c, RpGeometry::morphTarget.get(c, g) + 4), 1.5f);
    // The atomic's radius was set to 7 above. It is reset before the emitters are walked, and the
    // replaced updates never enlarge it, so 0 is copied.
    EXPECT_EQ(ld<float>(c, RpGeometry::morphTarget.get(c, g) + 16), 0.0f);  // radius reset to 0
    EXPECT_EQ(RpAtomic::privateFlags.get(c, a) & 1, 1u);
}

TEST_F(AtomicTest, CreateMakesAOneEmitterAtomicOrUndoesItsSteps) {
    u32 ec = std_eclass();
    // The first geometry request fails, and the emitter's reference on the class must be gone
    // afterwards.
    geometries_refused = 1;
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdAtomicCreate, ec, 0u), 0u);
    EXPECT_EQ(cls_refs(ec), 1);
    // Now the geometry exists when the atomic is refused, so undoing has to destroy it as well as
    // the emitter; the log entry below proves it.
    atomics_refused = 1;
    world_log.clear();
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdAtomicCreate, ec, 0u), 0u);
    EXPECT_EQ(cls_refs(ec), 1);
    ASSERT_EQ(world_log.size(), 1u);
    EXPECT_EQ(world_log[0].substr(0, 16), "geometry destroy");
    // Each refusal was used up by one failed call, so this creation goes through.
    u32 a = call<u32>(c, 0, RpPrtStdAtomicCreate, ec, 0u);
    ASSERT_NE(a, 0u);
    u32 e = call<u32>(c, 0, RpPrtStdAtomicGetEmitter, a);
    EXPECT_EQ(E::ownerAtomic.get(c, e), a);
    EXPECT_EQ(E::next.get(c, e), e);
    EXPECT_EQ(RpAtomic::renderCallBack.get(c, a), addr_of::_rpPrtStdAtomicRenderCB);
    EXPECT_EQ(RpAtomic::localRadius.get(c, a), 0.0f);
    EXPECT_EQ(ld<s32>(c, RpAtomic::geometry.get(c, a)), 1);
}

TEST_F(AtomicTest, CopySkipsAFailedCloneAndDtorDestroysAll) {
    u32 ec = std_eclass();
    u32 e1 = emitter(ec), e2 = emitter(ec), e3 = emitter(ec);
    u32 src = particle_atomic({e1, e2, e3});
    // The clone callback receives the source second and the copy third. Returning 0 for e2 makes
    // just that clone fail, while the others report success with the copy.
    cb_action[3] = [&](EeCtx* c) { cb_result[3] = arg(c, 1) == e2 ? 0u : arg(c, 2); };
    u32 dst = new_atomic();
    // The copy as a whole succeeds even though one emitter could not be cloned.
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdAtomicCopy, dst, src, ATOMIC_EXT, 4), dst);
    u32 list = ld<u32>(c, dst + ATOMIC_EXT);
    auto r = ring(list);
    ASSERT_EQ(r.size(), 2u);
    u32 c1 = r[1], c3 = r[0];   // oldest is the clone of e1
    EXPECT_EQ(E::ownerAtomic.get(c, c1), dst);
    EXPECT_EQ(E::ownerAtomic.get(c, c3), dst);
    // One reference for the creator, three for the source emitters and two for the clones. The
    // failed clone has given its own back.
    EXPECT_EQ(cls_refs(ec), 6);
    cb_log.clear();
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdAtomicDtor, dst, ATOMIC_EXT, 4), dst);
    EXPECT_EQ(ld<u32>(c, dst + ATOMIC_EXT), 0u);
    // Destroying the two clones takes the count from 6 to 4; the source atomic's emitters are
    // untouched.
    EXPECT_EQ(cls_refs(ec), 4);
    EXPECT_EQ(cb_log.size(), 2u);  // each clone's destroy callback
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdAtomicCtor, dst, ATOMIC_EXT, 4), dst);
}

TEST_F(AtomicTest, SetEmitterReplacesTheList) {
    u32 ec = std_eclass();
    u32 e1 = emitter(ec), e2 = emitter(ec);
    u32 a = particle_atomic({e1});
    // Unlike adding, setting leaves the atomic with a list of one: e2 becomes the head and links
    // to itself.
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdAtomicSetEmitter, a, e2), a);
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdAtomicGetEmitter, a), e2);
    EXPECT_EQ(E::ownerAtomic.get(c, e2), a);
    EXPECT_EQ(E::next.get(c, e2), e2);
}

TEST_F(AtomicTest, EngineDtorDestroysEveryReference) {
    u32 k1 = call<u32>(c, 0, addr_of::RpPrtStdEClassCreate), k2 = call<u32>(c, 0, addr_of::RpPrtStdEClassCreate);
    // Two references on each of two classes, so four destroy calls are needed before the list is
    // empty.
    K::refCount.set(c, k1, 2);
    K::refCount.set(c, k2, 2);
    int destroys = 0;
    // The replacement counts a call and then passes it on to the real function. Without that the
    // class list would never shrink, and a loop that runs until it is empty would not end.
    fake(addr_of::RpPrtStdEClassDestroy, [&](EeCtx* c) {
        destroys++;
        u32 k = arg(c, 0);
        call(c, 0, RpPrtStdEClassDestroy, k);
        ret(c, 1);
    });
    // Left on the table list on purpose, so the engine teardown has something to release there.
    table({1}, {16});
    call(c, 0, _rpPrtStdEngineDtor, 0u, 0, 0);
    EXPECT_EQ(destroys, 4);
    EXPECT_EQ(G::eClassList.get(c), 0u);
    EXPECT_EQ(G::propTabList.get(c), 0u);
    EXPECT_EQ(G::sizeBuffer.get(c), 0u);
    EXPECT_EQ(G::readBufferSize.get(c), 0);
}

TEST_F(AtomicTest, SetupAccessorsAndVersion) {
    GuestFrame f(c, 8);
    // The values are stored and read back, not called, so they need not be addresses of real
    // functions.
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdSetEClassSetupCallBack, 0x213000u), 1);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdGetEClassSetupCallBack, f.addr(0)), 1);
    EXPECT_EQ(ld<u32>(c, f.addr(0)), 0x213000u);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdSetPClassSetupCallBack, 0x213100u), 1);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdGetPClassSetupCallBack, f.addr(4)), 1);
    EXPECT_EQ(ld<u32>(c, f.addr(4)), 0x213100u);
    G::streamVersion.set(c, 2);
    EXPECT_EQ(call<s32>(c, 0, _rpPrtStdStreamGetVersion), 2);
}

TEST_F(AtomicTest, MidBodyEntryStops) {
    // Calling an address 0x10 bytes inside a function must stop the program with a message naming
    // the function and the offset. The pattern is a regular expression, hence the escaped plus
    // sign.
    EXPECT_DEATH(call(c, 0, 0x150000u), "RpPrtStdAtomicAddEmitter\\+0x10");
}
