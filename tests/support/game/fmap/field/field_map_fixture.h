// The field fixture with a small map data area of its own: blocks laid back
// to back with their headers and handles (as the map data heap lays them),
// the handle resolvers faked by the heap's rules, and builders for an area
// directory, its collision blocks and triangles, and its NPC chunks.
//
//     u32 area = make_area(1);
//     add_block(area, box(0, 0, 100, 100, -10, 10), {floor_tri(0, 0, 50, 3.0f)});
//     EXPECT_EQ(run(R.FMAP_chkMapAtari, {pos, 0, hout, 2}), 1);
#pragma once
#include <string>
#include <vector>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/field/field_fixture.h"

constexpr u32 FIELD_MAP_HANDLES = 64;

struct TriSpec {
    u8 kind = 1, layer = 0;
    u16 attr = 0;
    float vx[3], vz[3];
    float nx = 0.0f, ny = 1.0f, nz = 0.0f, d = 0.0f;
};
struct BoxSpec {
    float x0, z0, xs, zs, bottom, top;
};
struct NpcSpec {
    u16 kind = 0;
    float radius = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;
    float offx = 0.0f, offz = 0.0f;
    u16 id = 0;
    u16 cond_flags = 0;
};

// A collision block of these triangles written at `blk` (a chunk payload
// of atari_block_bytes), as the map data holds one.
u32 atari_block_bytes(size_t tris);
// A collision block's bytes from its condition on (its first 16 bytes, the
// chunk's name and list links, are zero), and the same written into a
// chunk at `blk`.
std::string atari_block_image(BoxSpec b, const std::vector<TriSpec>& tris, u16 cond_flags = 0);
void write_atari_block(EeCtx* c, u32 blk, BoxSpec b, const std::vector<TriSpec>& tris, u16 cond_flags = 0);

class FieldMapFixture : public FieldFixture {
public:
    // A level floor triangle at height h covering the square x0..x0+s,
    // z0..z0+s.
    static TriSpec floor_tri(float x0, float z0, float s, float h, u8 kind = 1, u8 layer = 0);
    // Two triangles at height h covering the rectangle x0..x1, z0..z1.
    static std::vector<TriSpec> rect_tris(float x0, float z0, float x1, float z1, float h, u8 kind = 1,
                                          u8 layer = 0);
    static BoxSpec box(float x0, float z0, float xs, float zs, float bottom, float top) {
        return {x0, z0, xs, zs, bottom, top};
    }

protected:
    static constexpr u32 HANDLES = FIELD_MAP_HANDLES;

    void SetUp() override;
    // Set before SetUp: the handle resolvers are entered in the image's table
    // as plain functions, not as fakes that log every call (for timing).
    bool quiet_heap = false;

    // A chunk of `size` payload bytes after the last one; its payload address.
    u32 add_chunk(u32 size);
    // The handle of the chunk at a payload address.
    u32 handle_of(u32 payload) const;
    // An area directory chunk of `size` bytes of the given area kind, named
    // by the field task's work.
    u32 make_area(s8 kind, u32 size = 0x400);
    // A collision block holding the triangles, appended to the area's list.
    u32 add_block(u32 area, BoxSpec box, const std::vector<TriSpec>& tris, u16 cond_flags = 0);
    // An NPC chunk holding the records (8 bytes for kind 3), appended to the
    // area's list.
    u32 add_npcs(u32 area, const std::vector<NpcSpec>& recs, u16 cond_flags = 0);

    // A position vector (x, y, z, 1) at a free spot of the test memory.
    u32 vec(float x, float y, float z);

private:
    void append(u32 head_word, u32 payload);
    u32 next_ = 0;  // the next block's offset from the block base
    u32 vecs_ = 0;
    std::vector<u32> chunks_;
};
