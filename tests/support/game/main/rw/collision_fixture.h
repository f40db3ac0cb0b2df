// The fixture of the visibility-set and collision tests: the engine core's
// fixture with hand-built worlds (plane and atomic sectors with triangles,
// tied atomics, geometries), fakes of the world, geometry and pipeline
// functions these files call, a host builder of collision trees, the game
// data constants at chosen values, and an allocator that tracks its live
// blocks and can refuse the N-th request.
//
//     class LineTest : public CollisionFixture {};
//     TEST_F(LineTest, ...) {
//         u32 s = sector({{0,0,0},{1,0,0},{0,1,0}}, {{0,1,2}});
//         u32 w = world(s);
//         build_tree(s);
//         ...
//     }
#pragma once
#include <array>
#include <map>
#include <set>
#include <vector>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/collision/rpcollision.h"
#include "game/main/rw/pvs/rppvs.h"

using V3 = std::array<float, 3>;
using Tri = std::array<u16, 4>;  // vertex indices, material index

// The squared distance from p to the triangle abc, in double.
double host_triangle_dist2(V3 p, V3 a, V3 b, V3 c);

class CollisionFixture : public RwFixture {
protected:
    // Extension offsets of the fixture's records.
    static constexpr u32 SECTOR_SIZE = 0x200, SECTOR_PVS = 0x100, SECTOR_TREE = 0x180;
    static constexpr u32 WORLD_SIZE = 0x200, WORLD_PVS = 0x100;
    static constexpr u32 ATOMIC_SIZE = 0x80, ATOMIC_TAG = 0x60;
    static constexpr u32 GEOMETRY_SIZE = 0x100, GEOMETRY_TREE = 0xC0;
    static constexpr u32 ENGINE_TAG = 0x300;  // the query tag counter in the engine block
    static constexpr u32 TRACK_ALLOC = 0x000F3000, TRACK_FREE = 0x000F3010;
    static constexpr u32 FIXTURE = 0x00C00000;  // records built by the fixture

    void SetUp() override;

    // An atomic sector with its triangles (its bounding box is that of its
    // vertices unless given).
    u32 sector(const std::vector<V3>& verts, const std::vector<Tri>& tris);
    u32 sector_box(V3 sup, V3 inf);  // an atomic sector without triangles
    // A plane sector along axis offset `type` (0, 4, 8).
    u32 plane(s32 type, float value, u32 left, u32 right, float leftValue, float rightValue);
    u32 plane(s32 type, float value, u32 left, u32 right) { return plane(type, value, left, right, value, value); }
    // A world over a sector tree; its bounding box from its sectors unless
    // given. Its material list holds `materials`.
    u32 world(u32 root);
    void world_box(u32 w, V3 sup, V3 inf);
    u32 material(u8 alpha, u32 texture = 0);
    void set_materials(u32 w, const std::vector<u32>& mats);
    u32 texture(const char* mask);
    // An atomic with a world bounding sphere, tied to sectors.
    u32 atomic(V3 centre, float radius, bool collide = true);
    void tie(u32 sector, u32 atomic);
    // A geometry of one morph target.
    u32 geometry(const std::vector<V3>& verts, const std::vector<Tri>& tris);

    // The sectors in walk order, as the fake walk visits them.
    std::vector<u32> sectors_of(u32 world);
    // A tree over the object's triangles (median splits, at most `leaf`
    // polygons per leaf), stored in its tree slot; `map` false puts the
    // triangles into tree order instead.
    u32 build_tree(u32 obj, u32 leaf = 2, bool map = true);

    // The live blocks of the tracking allocator, and the call (from 1) at
    // which it refuses (0: never).
    std::set<u32> live;
    int refuse_at = 0;
    int alloc_calls = 0;

    // The sector render callback slot of a fixture world.
    static constexpr u32 WORLD_RENDER_CB = 104;

    // What the fake registration functions answer.
    s32 reg_result[8] = {};
    std::vector<std::vector<u32>> reg_calls;

    // Reads and writes of guest vectors.
    V3 v3(u32 a) { return {ld<float>(c, a), ld<float>(c, a + 4), ld<float>(c, a + 8)}; }
    void put_v3(u32 a, V3 v) {
        for (int i = 0; i < 3; i++) st<float>(c, a + 4 * i, v[i]);
    }

    u32 next_ = FIXTURE;
    u32 take(u32 bytes);
    std::map<u32, std::vector<u32>> atomic_sectors;  // atomic -> tied sectors
};
