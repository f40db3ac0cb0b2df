// Particle system slots: reading, marking, deletion, the node setters, the
// emitter blocks and the size scale.
#include "support/game/main/b3d/b3d_fixture.h"

namespace {
// Where the test places the extension data in each atomic. The checks read the 16-bit flags 4
// bytes into it and the blend byte 6 bytes in.
constexpr u32 OFF = 0x60;
}

// Runs the particle slot code on one faked clump with two atomics, at ATOMS and ATOMS + 0x100.
// Here the atomic walk does run its callback on both. Node 5 leads to the second atomic, the one
// with an emitter, so a test can tell a call on one node from a call on all atomics.
class ParticleSlotTest : public B3DFixture {
protected:
    // Particle slots 0 to 3 are valid; 4 is the first outside.
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 4, 0, 4, 2, 4, 4, 16, 4, 2, 16};
    static constexpr u32 CLUMP = 0x00A10000, ATOMS = 0x00A20000, EMITTER = 0x00A30000, TABLE = 0x00A30800;
    // What the faked hierarchy lookup returns. It is read at call time, so a test can change it
    // after the slot was filled.
    u32 data = 0, hierarchy = 0;
    // Offset of property 5 in the emitter; -1 makes that property absent.
    s32 size_off = 0x40;
    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        B3DAtomicExtOffset.set(c, (s32)OFF);
        std::vector<u8> b;
        chunk(b, 0x10, 4);
        word(b, 0);
        data = block_of(b);
        fake(addr_of::RwStreamFindChunk, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::RpClumpStreamRead, [](EeCtx* c) { ret(c, CLUMP); });
        fake(addr_of::B3D_GetClumpHierarchy, [this](EeCtx* c) { ret(c, hierarchy); });
        // Node 5 is the single node with a frame; any other id, such as 6, finds nothing.
        fake(addr_of::B3D_GetNodeFrame, [](EeCtx* c) { ret(c, arg<s32>(c, 1) == 5 ? 0x00A40000u : 0u); });
        fake(addr_of::B3D_FrameGetAtomic, [](EeCtx* c) { ret(c, ATOMS + 0x100); });
        fake(addr_of::RpClumpForAllAtomics, [](EeCtx* c) {
            u32 clump = arg(c, 0), cb = arg(c, 1), d = arg(c, 2);
            for (u32 a : {ATOMS, ATOMS + 0x100}) call(c, 0, cb, a, d);
            ret(c, clump);
        });
        fake(addr_of::RpPrtStdAtomicGetEmitter, [](EeCtx* c) { ret(c, arg(c, 0) == ATOMS + 0x100 ? EMITTER : 0u); });
        wr32(c, EMITTER + 12, TABLE - 16);
        // Property 1 lies at 0x100, property 5 wherever size_off says, and the rest are missing.
        fake(addr_of::RpPrtStdPropTabGetPropOffset, [this](EeCtx* c) {
            s32 id = arg<s32>(c, 1);
            ret(c, id == 5 ? size_off : id == 1 ? 0x100 : -1);
        });
        fake(addr_of::RwTexDictionaryCreate, [](EeCtx* c) { ret(c, 0x00A50000u); });
        fake(addr_of::RwTexDictionaryGetCurrent, [](EeCtx* c) { ret(c, 0x00A50000u); });
        for (u32 a : {addr_of::RwTexDictionarySetCurrent, addr_of::RwTexDictionaryDestroy,
                      addr_of::RpHAnimHierarchyDestroy, addr_of::RtAnimInterpolatorSetKeyFrameCallBacks,
                      addr_of::RpHAnimHierarchyAttach, addr_of::RpHAnimHierarchyDetach})
            fake(a);
        fake(addr_of::RpHAnimHierarchyCreateFromHierarchy, [](EeCtx* c) { ret(c, 0u); });
        fake(addr_of::RpClumpDestroy, [](EeCtx* c) { ret(c, 1); });
    }
    s32 set(s32 n) { return call<s32>(c, 0, B3D_SetParticle, data, -1, n); }
};

TEST_F(ParticleSlotTest, ReadingMarksEveryAtomic) {
    // Unlike B3D_SetModel, slot -1 does not look for a free slot.
    EXPECT_EQ(set(-1), -1);  // no search
    // Leftover flags in a free slot, which the read must reset to 0.
    B3DParticle::flags.set(c, particle(2), 0x13);
    EXPECT_EQ(set(2), 2);
    EXPECT_EQ(set(2), -1);
    for (u32 a : {ATOMS, ATOMS + 0x100}) EXPECT_EQ(ld<u16>(c, a + OFF + 4) & 0x02, 0x02);
    EXPECT_EQ(B3DParticle::flags.get(c, particle(2)), 0);
    EXPECT_EQ(B3DParticle::currentAnim.get(c, particle(2)), -1);
    EXPECT_EQ(B3DParticle::hierarchy.get(c, particle(2)), 0u);
    // Three calls so far but one dictionary destroyed: the two refused reads never got to that
    // step.
    EXPECT_EQ(calls_to(addr_of::RwTexDictionaryDestroy).size(), 1u);
    set(0);
    set(3);
    std::vector<s32> order;
    for (u32 p = B3D_ParticleHead.get(c); p; p = B3DParticle::next.get(c, p)) order.push_back(B3DParticle::slot.get(c, p));
    // Filled as 2, 0, 3, yet listed by slot number.
    EXPECT_EQ(order, (std::vector<s32>{0, 2, 3}));
    EXPECT_EQ(call<s32>(c, 0, B3D_DelParticle, 2), 1);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelParticle, 2), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelParticle, 4), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelParticle, -1), 0);
    order.clear();
    for (u32 p = B3D_ParticleHead.get(c); p; p = B3DParticle::next.get(c, p)) order.push_back(B3DParticle::slot.get(c, p));
    // Taking out the middle entry must link slot 0 straight to slot 3.
    EXPECT_EQ(order, (std::vector<s32>{0, 3}));
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetParticle, 4), 0u);
}

TEST_F(ParticleSlotTest, NodeCallsNeedAHierarchyButAllAtomicsDoNot) {
    set(1);
    // No hierarchy, so node 5 cannot be resolved.
    EXPECT_EQ(call<s32>(c, 0, B3D_ParticleSetNodeDisp, 1, 5, 1), -1);
    // Node -1 walks the clump's atomics and needs no hierarchy. The value 3 lands two-bit wide at
    // bit 3: 3 << 3 = 0x18.
    EXPECT_EQ(call<s32>(c, 0, B3D_ParticleSetNodeZMask, 1, -1, 3), 1);
    for (u32 a : {ATOMS, ATOMS + 0x100}) EXPECT_EQ(ld<u16>(c, a + OFF + 4) & 0x18, 0x18);
    // The slot was filled without a hierarchy and is not read again, so the node calls must look
    // it up each time rather than use the slot's field.
    hierarchy = 0x00A60000;
    EXPECT_EQ(call<s32>(c, 0, B3D_ParticleSetNodeDisp, 1, 5, 1), 1);
    EXPECT_EQ(ld<u16>(c, ATOMS + 0x100 + OFF + 4) & 0x01, 0x01);
    // The other atomic must stay untouched by a call on one node.
    EXPECT_EQ(ld<u16>(c, ATOMS + OFF + 4) & 0x01, 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_ParticleSetNodeDisp, 1, 5, 0), 1);
    EXPECT_EQ(ld<u16>(c, ATOMS + 0x100 + OFF + 4) & 0x01, 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_ParticleSetNodeBlend, 1, 5, 0x1203), 1);
    // Just the low byte of 0x1203 is stored.
    EXPECT_EQ(rd8(c, ATOMS + 0x100 + OFF + 6), 0x03);
    EXPECT_EQ(call<s32>(c, 0, B3D_ParticleSetNodeZMask, 2, -1, 0), -1);  // free slot
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ParticleSetEmitterFlags, 1, 5, 0x77), 1);
    EXPECT_EQ(rd32(c, EMITTER + 4), 0x77u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_ParticleGetEmitterFlags, 1, 5), 0x77u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_ParticleGetEmitterFlags, 1, 6), 0u);
    EXPECT_EQ(call<u32>(c, 0, B3D_ParticleGetEmitterStandard, 1, 5), EMITTER + 0x100);
    // A missing property gives 0, not the emitter address plus -1.
    EXPECT_EQ(call<u32>(c, 0, B3D_ParticleGetEmitterProperty, 1, 5, 9), 0u);
}

TEST_F(ParticleSlotTest, ScaleTheSizeBlockOrTheStandardBlock) {
    hierarchy = 0x00A60000;
    set(1);
    u32 size = EMITTER + 0x40;
    // Three pairs of floats: the first size, its spread, and the second size from byte 16.
    put_words(size, {float_bits(1), float_bits(1), float_bits(0.5f), float_bits(0.5f), float_bits(3), float_bits(3)});
    call(c, 0, B3D_ParticleSetScale, 1, 5, 2.0f, 0.5f);
    EXPECT_EQ(ld<float>(c, size), 2.0f);
    EXPECT_EQ(ld<float>(c, size + 4), 0.5f);
    EXPECT_EQ(ld<float>(c, size + 8), 0.5f);  // spreads unchanged
    // Both sizes are scaled per axis: 3 * 2.0 = 6.0 here and 3 * 0.5 = 1.5 in the next float.
    EXPECT_EQ(ld<float>(c, size + 16), 6.0f);
    EXPECT_EQ(ld<float>(c, size + 20), 1.5f);
    // Without property 5 the scale falls back to the two floats at bytes 116 and 120 of the
    // standard block: 4 * 2.0 = 8.0 and 4 * 0.5 = 2.0.
    size_off = -1;
    st<float>(c, EMITTER + 0x100 + 116, 4.0f);
    st<float>(c, EMITTER + 0x100 + 120, 4.0f);
    call(c, 0, B3D_ParticleSetScale, 1, 5, 2.0f, 0.5f);
    EXPECT_EQ(ld<float>(c, EMITTER + 0x100 + 116), 8.0f);
    EXPECT_EQ(ld<float>(c, EMITTER + 0x100 + 120), 2.0f);
}
