// libFuzzer target over the IMAGE chunk reader: a memory stream in guest
// RAM over the input, the chunk searched for and read, the image destroyed.
//
// Input: the stream.
#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"
#include "fuzz/chunk_fuzz.h"

namespace {

struct Fixture : chunk_fuzz::Host<RwEngineFixture> {
    void run(const uint8_t* data, size_t size) {
        open_frames();
        call(c, 0, _rwImageOpen, RW_ENGINE, OFF_IMAGE, 544);
        for (u32 i = 0; i < 29; i++) rwStdFn.set(c, i, STD_BASE + 16 * i);
        u32 s = open_memory_read(std::vector<u8>(data, data + size));
        if (call<u32>(c, 0, RwStreamFindChunk, s, rwID_IMAGE, 0u, 0u) == 0) return;
        if (u32 img = call<u32>(c, 0, RwImageStreamRead, s)) call(c, 0, RwImageDestroy, img);
        call(c, 0, RwStreamClose, s, 0u);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    chunk_fuzz::with<Fixture>([&](Fixture& b) { b.run(data, size); });
    return 0;
}
