// The test fixture of the object pipelines: the graphics driver's fixture with
// the game data the PS2All code reads seeded (the jump tables of the
// instance-data layout, synthetic vertex-walk tables for list, strip and fan
// orders, the engine's module offsets), and builders for the records the
// node and its callbacks work on: material node data laid out by the
// construction-time code, mesh headers, meshes, instance entries and states.
#pragma once
#include <vector>

#include "support/game/main/rw/ps2/sky_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/rw/ps2all/ps2all.h"

class PS2AllFixture : public SkyFixture {
protected:
    static constexpr u32 WORK = 0x00A00000;       // records the tests build
    static constexpr s32 OFF_PIPE_GLOBALS = 1400, OFF_RESOURCES = 1500;
    static constexpr u32 CAMERA = 0x00A80000, WORLD = 0x00A81000;
    static constexpr s32 CAMERA_EXT = 0x200;

    void SetUp() override;

    // A bump allocator over WORK, 16-aligned.
    u32 take(u32 bytes, u32 align = 16);
    void put_qw(u32 at, u32 w0, u32 w1, u32 w2, u32 w3);
    std::vector<u32> qw(u32 at);  // the four words of the quadword at `at`

    // A PS2AllMat node (node record + node data) whose slots 0..9 have the
    // given attributes, initialised by the construction-time code with the
    // stride the attributes imply and the buffer sizes given; its address
    // is the node, node data at RxPipelineNode +20. Asserts the set-up holds.
    struct Mat {
        u32 node, data, pipe;
    };
    Mat mat_node(const std::vector<u32>& attributes, u32 strip_qw, u32 list_qw, u32 prim_mask = 3);
    // A mesh header of flags and meshes {indices, count, material}.
    u32 mesh_header(u32 flags, const std::vector<std::vector<u32>>& meshes, u16 serial = 0);
    // A pipe state for one mesh: mesh header, mesh, a cache slot.
    u32 state(u32 mat_data, u32 header, u32 mesh_index = 0, u32 extra = 0);
    // Lays out an instance entry for the state's mesh with the real layout
    // code; returns the entry (slot filled).
    u32 instance_entry(u32 state, u32 n);

    // The label tables of the layout code, in slot order.
    void seed_layout_tables();
};
