// The fixture of the animation toolkit, the quaternion routines and the
// skin plug-in: the engine-core fixture with the executable's literal words
// of the quaternion and slerp code seeded (the textbook arc-cosine and
// sine coefficients), a recording interpolation scheme whose keyframes
// carry one float after their header, and the skin plug-in's globals and
// free list made ready.
//
//     class InterpTest : public AnimFixture {};
//     TEST_F(InterpTest, ...) {
//         register_scheme(1);
//         u32 a = make_animation(1, {{0, 1}, {0, 2}}, {{2.0f, 3}, {2.0f, 4}}, 2.0f);
//         ...
//     }
#pragma once
#include <vector>

#include "support/game/main/rw/rw_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/rw/anim/rtanim.h"
#include "game/main/rw/skin/rpskin.h"

class AnimFixture : public RwFixture {
protected:
    // The recording scheme's callbacks.
    static constexpr u32 CB_APPLY = 0x000F3000, CB_BLEND = 0x000F3010, CB_INTERP = 0x000F3020, CB_ADD = 0x000F3030,
                         CB_MULRECIP = 0x000F3040, CB_READ = 0x000F3050, CB_WRITE = 0x000F3060,
                         CB_SIZE = 0x000F3070;
    // The owner's callbacks: they log and answer `anim_cb_result` / `loop_cb_result`.
    static constexpr u32 CB_ANIM = 0x000F3080, CB_LOOP = 0x000F3090;
    static constexpr u32 KF_SIZE = 12;       // header, value
    static constexpr u32 INTERP_SIZE = 12;   // keyframe 1, keyframe 2, value
    static constexpr float ACOS_NEAR = 0.9999f;  // the seeded near threshold of the slerp cache

    void SetUp() override;

    // Registers the recording scheme with `id` (and the given sizes).
    bool register_scheme(s32 id, s32 interp_size = INTERP_SIZE, s32 kf_size = KF_SIZE, s32 custom = 0);

    // One keyframe: the index of its previous keyframe (-1: itself), its
    // time and its value.
    struct Key {
        int prev;
        float time, value;
    };
    // An animation of the recording scheme `id` with these keyframes.
    u32 make_animation(s32 id, const std::vector<Key>& keys, float duration);
    // The usual layout over `nodes` nodes: keyframe times per node, all
    // nodes the same, values = node * 100 + time.
    u32 make_regular(s32 id, int nodes, const std::vector<float>& times, float duration);
    u32 key_at(u32 anim, int i);

    // Every interpolate call: {node address, keyframe 1, keyframe 2, time}.
    struct InterpCall {
        u32 node, k1, k2;
        float t;
        bool operator==(const InterpCall&) const = default;
    };
    std::vector<InterpCall> interp_calls;
    std::vector<std::vector<u32>> blend_calls, add_calls, mulrecip_calls;  // argument words
    std::vector<float> blend_factors;
    std::vector<u32> anim_cb_calls, loop_cb_calls;  // data words
    u32 anim_cb_result = 1, loop_cb_result = 1;
    u32 stream_read_calls = 0, stream_write_calls = 0;
    // Every allocation through the engine's allocate word: {size, hint}.
    static constexpr u32 RECORDING_ALLOC = 0x000F30A0;
    std::vector<std::pair<u32, u32>> allocs;
    std::vector<u32> alloc_addrs;  // what each allocation returned
    // Every block given back through the engine's free word.
    static constexpr u32 RECORDING_FREE = 0x000F30B0;
    std::vector<u32> frees;

    // The skin plug-in's offsets as a registration leaves them and its
    // engine plug-in opened (the free list and the matrix cache made).
    static constexpr s32 SKIN_GEOMETRY_OFFSET = 0x60, SKIN_ATOMIC_OFFSET = 0x80;
    void open_skin();
    // The material-effects plug-in's offsets and free list, and the jump
    // tables and dual blend table of its data seeded with the labels.
    static constexpr s32 MATFX_MATERIAL_OFFSET = 0x40, MATFX_ATOMIC_OFFSET = 0x44, MATFX_SECTOR_OFFSET = 0x48;
    void open_matfx();
    // A texture record of the fixture: reference count 1, a raster of this
    // width and height, the name; RwTextureDestroy counts down and logs.
    u32 make_texture(const char* name, s32 width = 64, s32 height = 64);
    std::vector<u32> destroyed;
    u32 next_texture_ = 0x00AC0000;
    // A geometry record of the fixture with `vertices` vertices and `flags`.
    u32 make_geometry(s32 vertices, u32 flags = 0);
    u32 next_record_ = 0x00A40000;
};
