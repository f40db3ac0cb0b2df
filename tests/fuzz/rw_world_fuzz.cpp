// libFuzzer target over the readers of worlds: the WORLD chunk with its
// sector tree, and the sectors' extensions: the collision sub-chunk (both
// forms of its tree) on a sector of made triangles, and the visibility
// sets of a sector and of a world.
//
// Input: byte 0 picks the reader, byte 1 gives the sector's triangle count
// (bits 0-5) and whether the sub-chunk claims 1 GiB more than the stream
// holds (bit 7), the rest is the stream.
#include "support/game/main/rw/collision_fixture.h"
#include "support/game/main/rw/world/world_fixture.h"
#include "fuzz/chunk_fuzz.h"

namespace {

struct World : chunk_fuzz::Host<WorldFixture> {
    void run(const std::vector<u8>& b) {
        u32 s = open_memory_read(b);
        if (call<u32>(c, 0, RwStreamFindChunk, s, 0x0Bu, 0u, 0u) == 0) return;
        call(c, 0, RpWorldStreamRead, s);
        call(c, 0, RwStreamClose, s, 0u);
    }
};

struct Sectors : chunk_fuzz::Host<CollisionFixture> {
    void run(u32 mode, u32 n, const std::vector<u8>& b) {
        u32 in = open_memory_read(b), len = (u32)b.size() | (n & 0x80 ? 0x40000000u : 0u);
        if (mode == 1) {
            std::vector<Tri> tris(n % 64 + 1, Tri{0, 1, 2, 0});
            u32 s = sector({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, tris);
            call(c, 0, _rpCollisionDataStreamRead, in, len, s, SECTOR_TREE, 4);
            return;
        }
        u32 sec = sector_box({1, 1, 1}, {0, 0, 0});
        call(c, 0, _rpPVSSectorExtConstructor, sec, SECTOR_PVS, 104);
        if (mode == 2) {
            call(c, 0, _rpPVSSectorExtStreamRead, in, len, sec, SECTOR_PVS, 104);
            return;
        }
        u32 w = world(sec);
        call(c, 0, _rpPVSWorldExtConstructor, w, WORLD_PVS, 44);
        call(c, 0, _rpPVSWorldExtStreamRead, in, len, w, WORLD_PVS, 44);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 1 << 20) return 0;
    u32 mode = data[0] % 4, n = data[1];
    std::vector<u8> b(data + 2, data + size);
    if (mode == 0) chunk_fuzz::with<World>([&](World& w) { w.run(b); });
    else chunk_fuzz::with<Sectors>([&](Sectors& s) { s.run(mode, n, b); });
    return 0;
}
