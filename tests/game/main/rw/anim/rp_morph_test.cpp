// The morph plug-in: interpolator rings, the atomic's time with the
// callback at each end, loading of the atomic's interpolator, copies and
// the stream form; the delta-morph atomic type's pipes.
#include "support/game/main/rw/anim_fixture.h"

#include "game/main/rw/dmorph/rpdmorph.h"

namespace {

using MI = RpMorphInterpolator;

// The objects lie 0x200 apart, which leaves room for the 12 bytes of plug-in data at 0x40 or 0xC0
// and for the delta-morph test's word at 0x108.
constexpr u32 GEO = 0x00A80000, ATOMIC = 0x00A80200, ATOMIC2 = 0x00A80400, GEO2 = 0x00A80600;
constexpr u32 GOFF = 0x40, AOFF = 0xC0;

// Tests start with two geometries and two atomics whose plug-in data has been set up; ATOMIC alone
// is tied to a geometry. That data is three words: count, callback and interpolator array for a
// geometry; current interpolator, time and geometry for an atomic.
class RpMorphTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        // The offsets are written directly instead of through RpMorphPluginAttach. The
        // constructors below must get the same values, since later calls find the data through
        // these globals.
        st<u32>(c, RpMorphGeometryOffset, GOFF);
        st<u32>(c, RpMorphAtomicOffset, AOFF);
        for (u32 obj : {GEO, GEO2}) call(c, 0, _rpMorphGeometryDataInit, obj, GOFF, 12);
        for (u32 obj : {ATOMIC, ATOMIC2}) call(c, 0, _rpMorphAtomicDataInit, obj, AOFF, 12);
        st<u32>(c, ATOMIC + 24, GEO);
        st<u32>(c, ATOMIC + 4, 0x00A8F000);  // a frame
        fake(addr_of::RwFrameUpdateObjects, {}, "RwFrameUpdateObjects");
    }
    // A ring of interpolators with these durations.
    void ring(u32 g, std::vector<float> durations) {
        ASSERT_EQ(call<u32>(c, 0, RpMorphGeometryCreateInterpolators, g, (s32)durations.size()), g);
        // Interpolator i runs from morph target i to i + 1. The creation call closes the ring, so
        // the last record leads back to record 0.
        for (size_t i = 0; i < durations.size(); i++)
            call(c, 0, RpMorphGeometrySetInterpolator, g, (s32)i, (s32)i, (s32)i + 1, durations[i]);
    }
    u32 rec(u32 g, s32 i) { return call<u32>(c, 0, RpMorphGeometryGetInterpolator, g, i); }
    s32 current() { return call<s32>(c, 0, RpMorphAtomicGetCurrentInterpolator, ATOMIC); }
    // The stored time lives in the plug-in data and is separate from the interpolator position at
    // ATOMIC + 92; SetCurrentInterpolator resets the position and keeps the stored time.
    float stored_time() { return ld<float>(c, ATOMIC + AOFF + 4); }
};

TEST_F(RpMorphTest, RingsLookupsAndReciprocals) {
    ring(GEO, {1.0f, 2.0f, 0.0f});
    EXPECT_EQ(MI::next.get(c, rec(GEO, 0)), rec(GEO, 1));
    EXPECT_EQ(MI::next.get(c, rec(GEO, 2)), rec(GEO, 0));
    EXPECT_EQ(MI::recipTime.get(c, rec(GEO, 1)), 0.5f);
    // A duration of 0 has no reciprocal, so the largest finite float takes its place.
    EXPECT_EQ(float_bits(MI::recipTime.get(c, rec(GEO, 2))), 0x7F7FFFFFu);
    EXPECT_EQ(rec(GEO, -1), 0u);
    EXPECT_EQ(rec(GEO, 3), 0u);
    call(c, 0, RpMorphGeometrySetNextInterpolator, GEO, 0, 2);
    EXPECT_EQ(MI::next.get(c, rec(GEO, 0)), rec(GEO, 2));
    EXPECT_EQ(call<u32>(c, 0, RpMorphGeometryGetCallBack, GEO), addr_of::_rpMorphNextInterpolatorCallBack);
    // 4 bytes of count plus 3 records of 20 bytes: 4 + 60 = 64.
    EXPECT_EQ(call<u32>(c, 0, _rpMorphGeometryDataGetSize, GEO, 0, 0), 64u);
    // A new array replaces the old one; a failed allocation leaves none.
    u32 old = ld<u32>(c, GEO + GOFF + 8);
    // With a budget of 0 the next allocation fails. The old array's address was read first because
    // the call clears the field that holds it.
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, RpMorphGeometryCreateInterpolators, GEO, 2), 0u);
    EXPECT_EQ(libc_heap_block_size(old), 0u);
    EXPECT_EQ(ld<u32>(c, GEO + GOFF + 8), 0u);
    EXPECT_EQ(ld<s32>(c, GEO + GOFF), 0);
}

TEST_F(RpMorphTest, AddTimeRunsTheCallbackAtEachEnd) {
    // The steps below add 1.0 and then 2.5. The total of 3.5 less three durations of 1.0 leaves
    // 0.5 in the fourth, below its own 2.0, so the walk stops there.
    ring(GEO, {1.0f, 1.0f, 1.0f, 2.0f});
    ASSERT_EQ(call<u32>(c, 0, RpMorphAtomicSetCurrentInterpolator, ATOMIC, 0), ATOMIC);
    EXPECT_EQ(calls_to(addr_of::RwFrameUpdateObjects).size(), 4u);  // one mark per loaded field
    // Loading sets bits 0x1 and 0x2 in the flags word. Further down a preset 0x4 survives the
    // load, giving 7.
    EXPECT_EQ(ld<u32>(c, ATOMIC + 76), 3u);
    // Exactly on the duration: no callback.
    call(c, 0, RpMorphAtomicAddTime, ATOMIC, 1.0f);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(ld<float>(c, ATOMIC + 92), 1.0f);
    // Three ends in one call: the fourth interpolator with the excess.
    call(c, 0, RpMorphAtomicAddTime, ATOMIC, 2.5f);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(stored_time(), 0.5f);
    EXPECT_EQ(ld<s16>(c, ATOMIC + 80), 3);
    EXPECT_EQ(ld<s16>(c, ATOMIC + 82), 4);
    EXPECT_EQ(ld<float>(c, ATOMIC + 84), 2.0f);
    EXPECT_EQ(ld<float>(c, ATOMIC + 88), 0.5f);
    // Past the last: record 0.
    call(c, 0, RpMorphAtomicAddTime, ATOMIC, 2.0f);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(stored_time(), 0.5f);
    // SetTime takes any time as it is; flag 0x4 leaves the frame alone.
    st<u32>(c, ATOMIC + 76, 4);
    calls.clear();
    call(c, 0, RpMorphAtomicSetTime, ATOMIC, 7.0f);
    EXPECT_EQ(ld<float>(c, ATOMIC + 92), 7.0f);
    EXPECT_TRUE(calls_to(addr_of::RwFrameUpdateObjects).empty());
    EXPECT_EQ(ld<u32>(c, ATOMIC + 76), 7u);
    // SetCurrentInterpolator keeps the stored time.
    call(c, 0, RpMorphAtomicSetCurrentInterpolator, ATOMIC, 1);
    EXPECT_EQ(stored_time(), 7.0f);
    EXPECT_EQ(ld<float>(c, ATOMIC + 92), 0.0f);
}

TEST_F(RpMorphTest, ZeroDurationsAndMissingPartsEnd) {
    // With durations of 0 the excess stays 1.0 after any number of ends, so a walk that ran until
    // the time fitted would go round the ring for ever. The point is that AddTime comes back, with
    // 1.0 still stored.
    ring(GEO, {0.0f, 0.0f});
    call(c, 0, RpMorphAtomicSetCurrentInterpolator, ATOMIC, 0);
    calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RpMorphAtomicAddTime, ATOMIC, 1.0f), ATOMIC);
    EXPECT_EQ(stored_time(), 1.0f);
    // A zero callback is never called.
    call(c, 0, RpMorphGeometrySetCallBack, GEO, 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMorphAtomicAddTime, ATOMIC, 1.0f), ATOMIC);
    EXPECT_EQ(stored_time(), 2.0f);
    // Another geometry without interpolators: rebound, nothing else.
    st<u32>(c, ATOMIC + 24, GEO2);
    EXPECT_EQ(call<u32>(c, 0, RpMorphAtomicSetTime, ATOMIC, 3.0f), ATOMIC);
    // The plug-in data remembers the geometry it was last bound to. On a mismatch the old
    // interpolator pointer is dropped, as it belongs to GEO's array, and the 3.0 is not stored.
    EXPECT_EQ(ld<u32>(c, ATOMIC + AOFF + 8), GEO2);
    EXPECT_EQ(ld<u32>(c, ATOMIC + AOFF), 0u);
    EXPECT_EQ(stored_time(), 2.0f);
    // No geometry: error 1 of the plug-in.
    st<u32>(c, ATOMIC + 24, 0);
    EXPECT_EQ(call<u32>(c, 0, RpMorphAtomicAddTime, ATOMIC, 1.0f), 0u);
    EXPECT_EQ(error(), (RwError{RPMORPH_PLUGIN, 1}));
    EXPECT_EQ(current(), -1);
    EXPECT_EQ(error(), (RwError{RPMORPH_PLUGIN, 1}));
}

TEST_F(RpMorphTest, StreamRoundTripAndHostileRecords) {
    ring(GEO, {1.0f, 2.0f, 3.0f});
    st<u32>(c, rec(GEO, 1), 0x55);
    // Record 2 would lead to record 0 by default. Sending it to 1 lets the round trip tell a
    // stored link from a ring that the reader rebuilt.
    call(c, 0, RpMorphGeometrySetNextInterpolator, GEO, 2, 1);
    u32 out = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, _rpMorphGeometryDataWrite, out, 0, GEO, 0, 0), out);
    std::vector<u8> data = written(out);
    ASSERT_EQ(data.size(), 64u);
    // The next index of record 2 is 1: (20 x 0xCCCCCCCD) >> 2.
    EXPECT_EQ(data[4 + 40 + 16], 1);
    u32 in = open_memory_read(data);
    EXPECT_EQ(call<u32>(c, 0, _rpMorphGeometryDataRead, in, 64, GEO2, 0, 0), in);
    EXPECT_EQ(MI::next.get(c, rec(GEO2, 2)), rec(GEO2, 1));
    EXPECT_EQ(MI::next.get(c, rec(GEO2, 0)), rec(GEO2, 1));
    EXPECT_EQ(MI::recipTime.get(c, rec(GEO2, 1)), 0.5f);
    EXPECT_EQ(MI::flags.get(c, rec(GEO2, 1)), 0x55);
    // A next index outside the array becomes record 0; a count beyond the
    // data fails before anything is made.
    data[4 + 16] = 9;
    EXPECT_NE(call<u32>(c, 0, _rpMorphGeometryDataRead, open_memory_read(data), 64, GEO2, 0, 0), 0u);
    EXPECT_EQ(MI::next.get(c, rec(GEO2, 0)), rec(GEO2, 0));
    // A count of 4 needs 4 + 4 x 20 = 84 bytes, against the 64 on offer.
    data[0] = 4;
    u32 four = open_memory_read(data);
    allocs.clear();
    EXPECT_EQ(call<u32>(c, 0, _rpMorphGeometryDataRead, four, 64, GEO2, 0, 0), 0u);
    EXPECT_TRUE(allocs.empty());
    std::vector<u8> none = {0, 0, 0, 0};
    EXPECT_NE(call<u32>(c, 0, _rpMorphGeometryDataRead, open_memory_read(none), 4, GEO, 0, 0), 0u);
}

TEST_F(RpMorphTest, CopiesShareOrDuplicate) {
    ring(GEO, {1.0f, 2.0f});
    call(c, 0, RpMorphAtomicSetCurrentInterpolator, ATOMIC, 1);
    call(c, 0, RpMorphAtomicSetTime, ATOMIC, 0.75f);
    st<u32>(c, ATOMIC2 + 24, GEO);
    call(c, 0, _rpMorphAtomicDataCopy, ATOMIC2, ATOMIC, 0, 0);
    EXPECT_EQ(ld<u32>(c, ATOMIC2 + AOFF), rec(GEO, 1));
    EXPECT_EQ(ld<float>(c, ATOMIC2 + 92), 0.75f);
    EXPECT_EQ(ld<float>(c, ATOMIC2 + 84), 2.0f);
    // The source now shows GEO2, which has no interpolators, while the target stays with GEO; the
    // copy then leaves the target's 12 bytes zero.
    st<u32>(c, ATOMIC + 24, GEO2);
    call(c, 0, _rpMorphAtomicDataCopy, ATOMIC2, ATOMIC, 0, 0);
    EXPECT_EQ(bytes(ATOMIC2 + AOFF, 12), std::vector<u8>(12, 0));
    EXPECT_EQ(call<u32>(c, 0, _rpMorphGeometryDataCopy, GEO2, GEO, 0, 0), GEO2);
    EXPECT_EQ(bytes(ld<u32>(c, GEO2 + GOFF + 8), 40), bytes(ld<u32>(c, GEO + GOFF + 8), 40));
    call(c, 0, _rpMorphGeometryDataDestroy, GEO2, 0, 0);
    EXPECT_EQ(ld<u32>(c, GEO2 + GOFF + 8), 0u);
    EXPECT_EQ(ld<u32>(c, GEO2 + GOFF + 4), addr_of::_rpMorphNextInterpolatorCallBack);
}

TEST_F(RpMorphTest, AttachStopsAtTheFirstRefusal) {
    // Zero counts as success and a negative answer as refusal. The fakes hold this vector by
    // reference, so the later change to -1 reaches them; i must be captured by value, as the loop
    // variable is gone when they run.
    std::vector<s32> answers = {0, 0x10, 0x20, 0};
    const u32 regs[] = {addr_of::RwEngineRegisterPlugin, addr_of::RpAtomicRegisterPlugin,
                        addr_of::RpGeometryRegisterPlugin, addr_of::RpGeometryRegisterPluginStream};
    for (u32 i = 0; i < 4; i++) fake(regs[i], [&answers, i](EeCtx* c) { ret(c, answers[i]); });
    EXPECT_EQ(call<u32>(c, 0, RpMorphPluginAttach), 1u);
    EXPECT_EQ(ld<u32>(c, RpMorphAtomicOffset), 0x10u);
    EXPECT_EQ(ld<u32>(c, RpMorphGeometryOffset), 0x20u);
    answers[1] = -1;
    calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RpMorphPluginAttach), 0u);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RpMorphTest, DeltaMorphTypeRestoresTheCallbackAndAttachesPipes) {
    // The extension begins at 0x100 and keeps the saved callback 8 bytes in, hence 0x108.
    rpDMorphAtomicExtOffset.set(c, 0x100);
    st<u32>(c, ATOMIC + 72, 0x1111);
    st<u32>(c, ATOMIC + 0x108, 0x2222);  // the saved render callback
    fake(addr_of::RpPDSGetPipe, [](EeCtx* c) { ret(c, arg(c, 0) == 2 ? 0x5002u : 0u); });
    fake(addr_of::RpGeometryForAllMaterials);
    EXPECT_EQ(call<u32>(c, 0, _rpDMorphAtomicRightsCallBack, ATOMIC, 0, 0, 0), 1u);
    EXPECT_EQ(ld<u32>(c, ATOMIC + 72), 0x2222u);
    // Clearing the saved slot marks the restore as done. A second run finds 0 there and must keep
    // the callback at 72 instead of overwriting it with 0.
    EXPECT_EQ(ld<u32>(c, ATOMIC + 0x108), 0u);
    EXPECT_EQ(ld<u32>(c, ATOMIC + 108), 0x5002u);
    auto each = calls_to(addr_of::RpGeometryForAllMaterials);
    ASSERT_EQ(each.size(), 1u);
    EXPECT_EQ(each[0].a[0], GEO);
    EXPECT_EQ(each[0].a[1], addr_of::_rpDMorphMaterialSetPipeline);
    EXPECT_EQ(each[0].a[2], 0u);  // pipe 0x1002E not registered
    // Again: only the pipes.
    call(c, 0, RpDMorphAtomicSetType, ATOMIC, 7);
    EXPECT_EQ(ld<u32>(c, ATOMIC + 72), 0x2222u);
    EXPECT_EQ(calls_to(addr_of::RpGeometryForAllMaterials).size(), 2u);
}

}  // namespace
