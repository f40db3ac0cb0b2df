// libFuzzer target over the animation stream: the toolkit's reader with the
// hierarchy animation's keyframe scheme (its own keyframe reader), the node
// count walk over what it read, and the animation destroyed.
//
// Input: the stream (an animation chunk is searched for first).
#include "support/game/main/rw/anim_fixture.h"
#include "game/main/rw/anim/rtanim.h"
#include "game/main/rw/hanim/rphanim.h"
#include "fuzz/chunk_fuzz.h"

namespace {

struct Fixture : chunk_fuzz::Host<AnimFixture> {
    void run(const std::vector<u8>& b) {
        // Scheme 1: the hierarchy keyframes of 36 bytes with their own callbacks.
        GuestFrame f(c, RTANIM_INFO_SIZE);
        put_words(f.addr(), {1u, 36u, 36u, addr_of::RpHAnimKeyFrameApply, addr_of::RpHAnimKeyFrameBlend,
                             addr_of::RpHAnimKeyFrameInterpolate, addr_of::RpHAnimKeyFrameAdd,
                             addr_of::RpHAnimKeyFrameMulRecip, addr_of::RpHAnimKeyFrameStreamRead,
                             addr_of::RpHAnimKeyFrameStreamWrite, addr_of::RpHAnimKeyFrameStreamGetSize, 0u});
        if (call<u32>(c, 0, RtAnimRegisterInterpolationScheme, f.addr()) != 1) return;
        u32 s = open_memory_read(b);
        if (call<u32>(c, 0, RwStreamFindChunk, s, RTANIM_CHUNK, 0u, 0u) == 0) return;
        if (u32 a = call<u32>(c, 0, RtAnimAnimationStreamRead, s)) {
            call(c, 0, RtAnimAnimationGetNumNodes, a);
            call(c, 0, RtAnimAnimationDestroy, a);
        }
        call(c, 0, RwStreamClose, s, 0u);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    chunk_fuzz::with<Fixture>([&](Fixture& b) { b.run(std::vector<u8>(data, data + size)); });
    return 0;
}
