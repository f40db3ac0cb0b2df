// libFuzzer target over the particle readers: the global data (property
// tables, particle and emitter classes) and a particle atomic's emitters
// with their standard and advanced properties (tank blocks, point lists,
// multi-property keys, texture steps, shapes, emitter emitters), read into
// a fresh atomic, as the standard and advanced plug-ins attach them.
//
// Input: byte 0 picks global data then emitters (even) or emitters alone
// (odd), the rest is the stream.
#include "support/game/main/rw/particle/particle_fixture.h"
#include "game/main/rw/particle/prtadv.h"
#include "fuzz/chunk_fuzz.h"

namespace {

struct Fixture : chunk_fuzz::Host<ParticleFixture> {
    void run(bool global, const std::vector<u8>& b) {
        attach();
        call(c, 0, RpPrtAdvPluginAttach);
        call(c, 0, _rpPrtAdvEngineOpen, 0u);
        u32 s = open_memory_read(b);
        if (global) call(c, 0, RpPrtStdGlobalDataStreamRead, s);
        u32 left = (u32)b.size() - RwStream::position.get(c, s);
        call(c, 0, addr_of::_rpPrtStdAtomicStreamRead, s, left, new_atomic(), ATOMIC_EXT, 4);
        call(c, 0, RwStreamClose, s, 0u);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    chunk_fuzz::with<Fixture>([&](Fixture& b) { b.run((data[0] & 1) == 0, std::vector<u8>(data + 1, data + size)); });
    return 0;
}
