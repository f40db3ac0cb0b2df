// The fixture of the geometry, material and mesh layer: the engine fixture with
// the geometry and material registries at their starting sizes, the
// material defaults and the radius scale seeded, the plugin registry, the
// material module and the mesh module open, and the engine's allocate,
// reallocate and free slots replaced by a tracking allocator that can be
// told to refuse its Nth request and that knows which blocks are live.
// RwTextureDestroy and the optimiser are fakes: the texture drops one
// count, the optimiser keeps the build mesh's triangles for the test and
// answers as the world code does (an empty build mesh gives the shared
// empty header).
#pragma once
#include <array>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/geometry/rpgeometry.h"

class GeometryFixture : public RwEngineFixture {
protected:
    static constexpr s32 OFF_MATERIAL = 1200, OFF_MESH = 1204, OFF_GEOMETRY = 1252;
    static constexpr u32 GEOMETRY_SIZE = 96, MATERIAL_SIZE = 28;
    static constexpr u32 TRACK_ALLOC = 0x000F3000, TRACK_REALLOC = 0x000F3010, TRACK_FREE = 0x000F3020;
    static constexpr u32 CALLBACK = 0x000F3100;  // a logging callback answering `callback_result`

    void SetUp() override;

    // Requests the tracking allocator still grants (-1: any); a refused one
    // answers 0. Allocations and reallocations both count.
    int grant = -1;
    int requests_made = 0;
    std::map<u32, u32> live;  // block -> size
    std::map<u32, u32> baseline;  // the blocks live when the test starts
    // Blocks made since the test started and still live.
    size_t leaks() const {
        size_t n = 0;
        for (auto& b : live) n += !baseline.count(b.first);
        return n;
    }
    std::vector<std::pair<u32, u32>> alloc_log;  // {size, hint} of every request

    // The triangles the fake optimiser saw: {v0, v1, v2, mat idx, tex, ras, pipe}.
    std::vector<std::vector<u32>> optimised;
    u32 optimise_result = 0;  // 0: a fresh one-mesh header; else this value

    // Textures of the fixture (plain records, count at +84).
    u32 texture(u32 raster = 0);
    u32 textures_made = 0;

    // Shorthands.
    u32 material();
    u32 geometry(s32 nv, s32 nt, u32 format);
    u32 target(u32 g, u32 i) { return RpGeometry::morphTarget.get(c, g) + RP_MORPH_TARGET_SIZE * i; }
    s16 refs(u32 m) { return RpMaterial::refCount.get(c, m); }
    std::vector<u32> callback_args;
    u32 callback_result = 1;
    int callback_stop_at = -1;  // answer 0 on this call (from 0)
};

// The fixture of bone hierarchies: the engine fixture with the HAnim plugin
// attached on the real frame and engine registries, the frame module open
// (frames carry the extension) and the HAnim engine part open. The
// animation toolkit's interpolator functions are fakes that allocate the
// toolkit's header through the engine's allocator; the scheme registration
// keeps the record it was given. The keyframe constants of the game's data
// are the textbook single-precision arc-cosine and sine coefficients.
class HAnimFixture : public RwEngineFixture {
protected:
    void SetUp() override;
    u32 frame();                              // a new frame (RwFrameCreate)
    u32 hierarchy(const std::vector<u32>& node_flags, u32 flags = 0, s32 max_key = 36);
    u32 node(u32 h, u32 i) { return rd32(c, h + 16) + 16 * i; }
    u32 keyframe(u32 h, u32 i) { return rd32(c, h + 32) + 76 + 36 * i; }
    // Sets node i's interpolated keyframe: rotation x, y, z, w and translation.
    void set_key(u32 h, u32 i, std::initializer_list<float> q, std::initializer_list<float> t);
    std::vector<u32> scheme;                  // the registered scheme record
    std::vector<u32> interpolators;           // live interpolators
    int interp_grant = -1;                    // interpolator creations still granted
};

// The strip-mesh fixture: the geometry fixture with builders of strip meshes
// and build meshes from triangle lists, and checkers of what the strip
// finders and the writer leave.
class StripMeshFixture : public GeometryFixture {
protected:
    // Build-mesh triangles in scratch memory and the array of their addresses.
    u32 triangles(const std::vector<std::array<u16, 3>>& tris);
    u32 strip_mesh(const std::vector<std::array<u16, 3>>& tris);
    u32 poly(u32 m, u32 i) { return m + RpTriStripMesh::polygons + RP_TRISTRIP_POLYGON_SIZE * i; }
    u32 edge(u32 m, u32 i, u32 side) { return RpTriStripPolygon::edges.get(c, poly(m, i), side); }
    // Makes the edge between polygons i and j a strip edge, taking a polygon
    // that now has two strip edges out of the strip-end list.
    void link(u32 m, u32 i, u32 j);
    u32 build(const std::vector<std::array<u16, 3>>& tris, const std::vector<u32>& mats);
    std::vector<u16> mesh_indices(u32 h, u32 k);
    // The records of a circular list, from its head, found from their links.
    std::vector<u32> listed(u32 head, u32 link_offset);
    // "" when every polygon has at most two strip edges, no chain is closed
    // and the strip-end list holds exactly the polygons with fewer than two.
    std::string strip_faults(u32 m);
    // "" when the header's strips decode to the kept input triangles, each
    // once, in their materials, with their winding when `winding`.
    std::string decode_faults(u32 h, const std::vector<std::array<u16, 3>>& tris, const std::vector<u32>& mats,
                              bool winding);
    // A w x h grid of quads, each split along a random diagonal, one
    // triangle in `drop_one_in` dropped (0: none), in a random order.
    std::vector<std::array<u16, 3>> grid(std::mt19937& rng, u32 w, u32 h, u32 drop_one_in);
};
