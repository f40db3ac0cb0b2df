// The fixture of the world scene graph: the engine fixture with the world
// family's registries, free-list parameters and arc-cosine constants
// seeded, the frame, camera, clump, light, world, sector and world-object
// modules open (the world extensions registered first), and fakes in place
// of the geometry, material, mesh, pipeline and platform functions of
// other areas. The memory slots hold a tracking allocator that can be told
// to fail at its Nth call; geometries and materials are small records of
// the fixture's own.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/world/rpworld.h"

class WorldFixture : public RwEngineFixture {
protected:
    static constexpr s32 OFF_PIPE = 1200, OFF_WORLD = 1300, OFF_CLUMP = 1320, OFF_LIGHT = 1330,
                         OFF_WORLDOBJ = 1340;
    static constexpr u32 TRACK_ALLOC = 0x000F4000, TRACK_FREE = 0x000F4010, TRACK_REALLOC = 0x000F4020;
    static constexpr u32 STRIP = 0x000F4030, STD22 = 0x000F4040;
    static constexpr u32 PIPE_P = RW_ENGINE + OFF_PIPE;

    void SetUp() override;
    void TearDown() override;

    // The tracking allocator: live blocks with their sizes, and the
    // allocation number (from 1) that fails (0: none).
    std::map<u32, u32> live_blocks;
    int alloc_calls = 0;
    int fail_alloc_at = 0;
    std::vector<u32> freed;
    std::set<u32> untracked;  // blocks made before the test began
    std::set<u32> released;   // blocks of ours freed and not handed out again

    // What the fakes saw.
    std::vector<std::vector<u32>> added_triangles;  // _rpBuildMeshAddTriangle a0..t3 and the ninth
    std::vector<u32> executed;                      // RxPipelineExecute objects
    u32 execute_result = 1;
    std::function<s32(u32 camera, u32 sphere)> sphere_test = [](u32, u32) { return 2; };
    u32 tri_list_result = 1;  // 0: the tri-list generator fails
    std::set<u32> live_geometries;

    // A geometry with `verts` vertices and `targets` morph targets, each
    // target's sphere given as {x, y, z, r}; one reference held.
    u32 make_geometry(u32 verts = 3, u32 targets = 1, std::vector<float> spheres = {0, 0, 0, 1});
    // A material (texture, pipeline); a texture whose raster is `raster`.
    u32 make_material(u32 texture = 0, u32 pipeline = 0);
    u32 make_texture(u32 raster);
    u32 make_pipeline(u32 plugin_id, u32 data);

    u32 make_frame(float x = 0, float y = 0, float z = 0);
    // Runs the frame synchronisation of every dirty hierarchy.
    void sync_frames();
    u32 make_camera();

    // A world from its box {max x, y, z, min x, y, z}.
    u32 create_world(std::vector<float> box);
    std::vector<u8> bytes_of(u32 addr, u32 n) { return bytes(addr, n); }

    // Chunk building for tests: little-endian words and floats.
    static void f32(std::vector<u8>& out, float f);
    static void words(std::vector<u8>& out, std::initializer_list<u32> w);
    // A material-list chunk holding `n` fake materials (the fake reader
    // creates one material per entry).
    static void material_list_chunk(std::vector<u8>& out, u32 n);
    // An empty extension chunk, or one with the given sub-chunks.
    static void extension_chunk(std::vector<u8>& out, const std::vector<u8>& subs = {});
    // A geometry chunk the fake geometry reader understands: {vertices}.
    static void geometry_chunk(std::vector<u8>& out, u32 verts);

    u32 sector_registry_size() { return (u32)RwPluginRegistry::currentSize.get(c, rpWorldSectorRegistry); }

public:
    // A whole clump chunk of one frame (the identity, no parent) and one
    // perspective camera on it, with no atomics or lights: the camera's
    // view window {x, y} and its near and far planes; its view offset is 0
    // and its fog plane its far plane. Each chunk carries its true size, so
    // the chunk can be read from a stream that ends where it does.
    static std::vector<u8> camera_clump_chunk(float window_x, float window_y, float near, float far);
};
