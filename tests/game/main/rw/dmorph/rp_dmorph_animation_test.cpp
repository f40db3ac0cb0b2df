// Delta-morph animations: creation, frames and their setters, the chunk's
// bytes, round trips and hostile chunks.
#include "support/game/main/rw/geometry_fixture.h"
#include "game/main/rw/dmorph/rpdmorph.h"

namespace {

using A = RpDMorphAnimation;
using F = RpDMorphAnimationFrame;
using Bytes = std::vector<u8>;

// Builds animations through the guest's calls, checks their layout in memory and sends them
// through a stream and back. An animation holds one 8-byte list entry per target, and each entry
// points to its own array of 20-byte frames, which frame() follows to reach a single frame. body()
// makes the struct chunk that read() passes to the stream reader, which starts behind the 0x1E
// header. The tests also count live blocks to see that failed and finished work gives its memory
// back.
class RpDMorphAnimationTest : public GeometryFixture {
protected:
    u32 frame(u32 an, u32 i, u32 k) { return ld<u32>(c, A::frameLists.get(c, an) + 8 * i + 4) + 20 * k; }
    static Bytes words(std::initializer_list<u32> w) {
        Bytes out;
        for (u32 v : w) word(out, v);
        return out;
    }
    // The body after the 0x1E header: a struct of `w` words.
    static Bytes body(std::initializer_list<u32> w, s32 struct_size = -1) {
        Bytes b;
        chunk(b, 1, struct_size < 0 ? 4 * (u32)w.size() : (u32)struct_size);
        Bytes ws = words(w);
        b.insert(b.end(), ws.begin(), ws.end());
        return b;
    }
    u32 read(const Bytes& b) { return call<u32>(c, 0, RpDMorphAnimationStreamRead, open_memory_read(b)); }
};

TEST_F(RpDMorphAnimationTest, FramesAndSetters) {
    u32 an = call<u32>(c, 0, RpDMorphAnimationCreate, 2);
    ASSERT_NE(an, 0u);
    // An 8-byte head and two list entries of 8 bytes share one block, which is why the lists start
    // at an + 8.
    EXPECT_EQ(live[an], 24u);
    EXPECT_EQ(A::frameLists.get(c, an), an + 8);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAnimationGetNumDMorphTargets, an), 2);
    ASSERT_EQ(call<u32>(c, 0, RpDMorphAnimationCreateFrames, an, 1, 3), an);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAnimationGetNumFrames, an, 1), 3);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAnimationFrameGetNext, an, 1, 2), -1);
    call(c, 0, RpDMorphAnimationFrameSetDuration, an, 1, 0, 2.0f);
    // A frame stores the reciprocal of its duration, and the getter turns it back: 2.0 is kept as
    // 0.5.
    EXPECT_EQ(F::recipDuration.get(c, frame(an, 1, 0)), 0.5f);
    EXPECT_EQ(call<float>(c, 0, RpDMorphAnimationFrameGetDuration, an, 1, 0), 2.0f);
    call(c, 0, RpDMorphAnimationFrameSetDuration, an, 1, 0, -0.0f);
    // The reciprocal of negative zero is the negative float of largest magnitude, not an infinity.
    EXPECT_EQ(float_bits(F::recipDuration.get(c, frame(an, 1, 0))), 0xFF7FFFFFu);
    call(c, 0, RpDMorphAnimationFrameSet, an, 1, 2, 0, 0.25f, 0.75f, 4.0f);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAnimationFrameGetNext, an, 1, 2), 0);
    EXPECT_EQ(call<float>(c, 0, RpDMorphAnimationFrameGetStartValue, an, 1, 2), 0.25f);
    EXPECT_EQ(call<float>(c, 0, RpDMorphAnimationFrameGetEndValue, an, 1, 2), 0.75f);
    EXPECT_EQ(F::recipDuration.get(c, frame(an, 1, 2)), 0.25f);
    call(c, 0, RpDMorphAnimationFrameSetNext, an, 1, 1, 2);
    call(c, 0, RpDMorphAnimationFrameSetStartValue, an, 1, 1, 9.0f);
    call(c, 0, RpDMorphAnimationFrameSetEndValue, an, 1, 1, 8.0f);
    EXPECT_EQ(F::endValue.get(c, frame(an, 1, 1)), 8.0f);
    call(c, 0, RpDMorphAnimationDestroyFrames, an, 1);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAnimationGetNumFrames, an, 1), 0);
    // A grant of 0 makes allocations fail, and -1 below lifts the limit again.
    grant = 0;
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAnimationCreateFrames, an, 0, 2), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAnimationCreate, 1), 0u);
    grant = -1;
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAnimationDestroy, an), 0u);
    EXPECT_EQ(leaks(), 0u);
}

TEST_F(RpDMorphAnimationTest, ChunkBytesAndRoundTrip) {
    u32 e = call<u32>(c, 0, RpDMorphAnimationCreate, 0);
    u32 s = open_memory_write();
    ASSERT_EQ(call<u32>(c, 0, RpDMorphAnimationStreamWrite, e, s), e);
    Bytes want;
    // The size 28 is the inner 12-byte header and four words. The outer header brings the total to
    // 40.
    chunk(want, 0x1E, 28);
    chunk(want, 1, 16);
    for (u32 v : {0x100u, 0u, 0u, 0u}) word(want, v);
    EXPECT_EQ(written(s), want);
    EXPECT_EQ(written(s).size(), 40u);
    // The reader expects the 0x1E header to be consumed already, so its 12 bytes are left out.
    u32 r0 = read(Bytes(want.begin() + 12, want.end()));
    ASSERT_NE(r0, 0u);
    EXPECT_EQ(live[r0], 8u);

    u32 an = call<u32>(c, 0, RpDMorphAnimationCreate, 3);
    call(c, 0, RpDMorphAnimationCreateFrames, an, 0, 2);
    call(c, 0, RpDMorphAnimationFrameSet, an, 0, 0, 1, 0.0f, 1.0f, 2.0f);
    call(c, 0, RpDMorphAnimationFrameSet, an, 0, 1, 0, 1.0f, 0.0f, 4.0f);
    call(c, 0, RpDMorphAnimationCreateFrames, an, 2, 1);
    // 28 bytes as for an empty animation, 4 for the frame count of each of the 3 targets and 20
    // for each of the 3 frames.
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAnimationStreamGetSize, an), 28u + 12 + 60);
    s = open_memory_write();
    ASSERT_EQ(call<u32>(c, 0, RpDMorphAnimationStreamWrite, an, s), an);
    Bytes b = written(s);
    ASSERT_EQ(b.size(), 12u + 100);
    EXPECT_EQ(Bytes(b.begin() + 36, b.begin() + 40), (Bytes{3, 0, 0, 0}));
    u32 r = read(Bytes(b.begin() + 12, b.end()));
    ASSERT_NE(r, 0u);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAnimationGetNumFrames, r, 1), 0);
    // Offset 12 is the array pointer in the entry of target 1: 8 bytes for entry 0 and 4 into the
    // next.
    EXPECT_EQ(ld<u32>(c, A::frameLists.get(c, r) + 12), 0u) << "no frames, no array";
    EXPECT_EQ(bytes(frame(r, 0, 0), 40), bytes(frame(an, 0, 0), 40));
    EXPECT_EQ(F::nextFrame.get(c, frame(r, 2, 0)), -1);
}

TEST_F(RpDMorphAnimationTest, HostileChunks) {
    // Counts are held against the struct's length. Five targets need 20 bytes of counts where 4
    // are present, and two frames need 40 bytes where 20 are. Only the wrong version sets an
    // error; the other rows just return 0.
    struct Row {
        const char* what;
        Bytes b;
        RwError err;
    } rows[] = {
        {"version 0x101", body({0x101, 0, 0, 0}), {0, (s32)0x80000004u}},
        {"negative target count", body({0x100, 0, 0xFFFFFFFF, 0}), NO_ERROR},
        {"targets beyond the struct", body({0x100, 0, 5, 0, 0}), NO_ERROR},
        {"negative frame count", body({0x100, 0, 1, 0, 0xFFFFFFFF}), NO_ERROR},
        {"frames beyond the struct", body({0x100, 0, 1, 0, 2, 0, 0, 0, 0, 0}), NO_ERROR},
        {"counts cut short", body({0x100, 0, 1}), NO_ERROR},
    };
    for (auto& r : rows) {
        // Taken before read() opens its stream, whose block stays allocated and accounts for the
        // one extra below. Anything more would be a partly built animation left behind.
        size_t before = leaks();
        EXPECT_EQ(read(r.b), 0u) << r.what;
        EXPECT_EQ(error(), r.err) << r.what;
        EXPECT_EQ(leaks(), before + 1) << r.what << ": only the stream's block stays";
    }
    // Version 0 and any words 1 and 3 are accepted.
    EXPECT_NE(read(body({0, 0x1234, 1, 0x5678, 0})), 0u);
}

}  // namespace
