// The field-map image of NpcFixture with the map screens, the encounter
// radar, the party unit status routines and the cockpit screen: no image
// knows their offsets, so the fixture gives every function and label row of
// their registered bodies an offset inside the image (they enter its table
// and run from there) and every other row of theirs (module variables and
// tables) a zeroed stretch of memory outside it, for the length of a test.
// The field engine and the NPC code call the real map-screen bodies.
//
// The 3-D layer is a set of fakes over fixed pools (`b3d_fakes`): the
// getters give the records of in-range slots, the makers enter the slot in
// `live` and give it back, the deleters take it out, links and unlinks
// keep `linked`, everything else only logs.
//
//     class FadeTest : public MapScreenFixture {};
//     TEST_F(FadeTest, Opens) {
//         b3d_fakes();
//         init_tasks();
//         run(S.GM_OpenFade, {0});
//         frame();                                   // one pass of the task list
//         EXPECT_EQ(rd8(c, prim(1720) + 27), 40);
//         wr32(c, at(S.GM_fadeTaskRec), 0);          // a module variable
//     }
#pragma once
#include <bit>
#include <initializer_list>
#include <set>

#include "game/fmap/map_screens/map_screen_rows.h"
#include "support/game/fmap/npc/npc_fixture.h"

// The map screens' rows that need more than the default 0x100 bytes.
std::span<const FieldRowSize> map_screen_row_sizes();

class MapScreenFixture : public NpcFixture {
public:
    // The field-map image's layout of the map-screen code.
    static const MapScreenLayout& S;

protected:
    // Where the fixture puts the map-screen code's functions (inside the
    // image, above every known offset) and its module data (outside it).
    static constexpr u32 SCREEN_FUNCS = 0x150000;
    static constexpr u32 SCREEN_DATA = 0x1860000, SCREEN_DATA_END = 0x1900000;
    // The fake 3-D layer's pools: record n of a pool at its base + size * n.
    static constexpr u32 MODELS = 0x1800000, MODEL_SIZE = 124, MODEL_COUNT = 256;
    static constexpr u32 CAMERAS = 0x1808000, CAMERA_SIZE = 128, CAMERA_COUNT = 32;
    static constexpr u32 LIGHTS = 0x1809000, LIGHT_SIZE = 64, LIGHT_COUNT = 16;
    static constexpr u32 TEXTURES = 0x180A000, TEXTURE_SIZE = 20, TEXTURE_COUNT = 256;
    static constexpr u32 PRIMS = 0x1810000, PRIM_SIZE = 156, PRIM_COUNT = 1833;
    // The frame matrices of models, cameras and lights (64 bytes each).
    static constexpr u32 MATRICES = 0x1858000;

    void fill_rows() override;
    void SetUp() override;
    void TearDown() override;

    u32 model(s32 n) const { return MODELS + MODEL_SIZE * (u32)n; }
    u32 camera(s32 n) const { return CAMERAS + CAMERA_SIZE * (u32)n; }
    u32 light(s32 n) const { return LIGHTS + LIGHT_SIZE * (u32)n; }
    u32 texture(s32 n) const { return TEXTURES + TEXTURE_SIZE * (u32)n; }
    u32 prim(s32 n) const { return PRIMS + PRIM_SIZE * (u32)n; }
    u32 model_matrix(s32 n) const { return MATRICES + 64 * (u32)n; }
    u32 camera_matrix(s32 n) const { return MATRICES + 64 * (MODEL_COUNT + (u32)n); }
    u32 light_matrix(s32 n) const { return MATRICES + 64 * (MODEL_COUNT + CAMERA_COUNT + (u32)n); }

    // A unit matrix (RwMatrix, 64 bytes) at m; floats from a on; a float.
    void unit(u32 m);
    void put_f(u32 a, std::initializer_list<float> v) {
        for (float f : v) wr32(c, a, std::bit_cast<u32>(f)), a += 4;
    }
    float f32(u32 a) const { return std::bit_cast<float>(rd32(c, a)); }

    // The fake 3-D layer (see above). A maker asked for slot -1 takes the
    // lowest free slot of its kind.
    void b3d_fakes();
    struct Live {
        std::set<s32> scenes, cameras, lights, models, textures;
    } live;
    std::set<s32> linked;  // the 2-D prims in the display list

    // An open cockpit screen without the cockpit task: a task record whose
    // 688-byte work has every view entry free and every slot without
    // models, entered in the cockpit task pointer. Gives the work.
    static constexpr u32 COCKPIT_REC = 0x1C94000, COCKPIT_WORK = 0x1C94100;
    u32 make_cockpit();
    u32 slot_rec(s32 s) const { return COCKPIT_WORK + 8 + 136 * (u32)s; }

    // The game's task list, empty; one pass of it (SYS_TaskExec).
    void init_tasks();
    void frame();

private:
    MapScreenRows saved_rows_{};
    FieldCallees saved_callees_{};
};
