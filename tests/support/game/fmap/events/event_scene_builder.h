// Event scene blocks for tests, written into guest memory from a host
// description, and a fixture with the fakes a scene's set-up and task call:
// the map's model, animation and cockpit lookups, the map effects, the
// particle records, the scene camera, and stand-ins for the scene's sound,
// timeline, clock and pause functions.
//
//     SceneDesc s{.id = 4, .length = 10};
//     s.objects.push_back({.number = 10003});
//     scene_block(c, BLOCK, {s});
//     run(E.EvtScene_SetSceneAdr, {BLOCK});
//     run(E.EvtScene_Init, {4});
#pragma once
#include <array>
#include <vector>

#include "support/game/fmap/events/event_fixture.h"

struct SceneObject {
    u16 number = 0;
    s16 anime = -1;
    std::array<float, 3> pos{};
    std::array<float, 4> rot{0, 0, 0, 1};
};
struct SceneCamera {
    std::array<float, 3> pos{};
    std::array<float, 4> rot{0, 0, 0, 1};
    float nearClip = 1.0f, farClip = 1000.0f, fov = 60.0f;
    s16 anime = 0;
};
struct SceneFog {
    float distance = 0.0f;
    std::array<u8, 3> colour{};
};
struct SceneLight {
    u8 id = 0;
    s16 kind = 0;
    s16 model = -1, node = 0;
    std::array<u8, 3> colour{};
    std::array<float, 4> v{};  // a point light's position, else a rotation
    float radius = 0.0f, value2 = 0.0f;
};
struct SceneLightKey {
    s16 light = 0, start = 0;
    std::array<u8, 3> from{}, to{};
    s16 duration = 1;
};
struct SceneSpan {  // light switches (on, off), messages (open, close)
    s16 a = 0, b = 0, value = 0, extra = 0;
};
struct SceneEffect {
    s16 start = 0, stop = 0, effect = 0;
};
struct SceneSeCmd {
    u16 sound = 0;
    s16 frame = 0;
    u16 flags = 0;
    std::array<s16, 3> v{};  // a fade's values; a record without a fade keeps the first
};
struct SceneStreamCmd {
    u16 sound = 0;
    s16 frame = 0, command = 0, from = 0, to = 0, time = 0;
};
struct SceneFovKey {
    u16 start = 0, duration = 1;
    float from = 0.0f, to = 0.0f;
};
struct SceneDesc {
    s32 id = 0;
    s16 length = 0;
    std::vector<SceneObject> objects{};
    SceneCamera camera{};
    SceneFog fog{};
    std::vector<SceneLight> lights{};
    std::vector<SceneLightKey> lightKeys{};
    std::vector<SceneSpan> lightSwitches{};  // a = on, b = off
    std::vector<SceneSpan> msgs{};           // value = message, a = open, b = close, extra = close argument
    std::vector<SceneEffect> effects{};
    std::vector<SceneSeCmd> seCmds{};
    std::vector<SceneStreamCmd> streamCmds{};
    std::vector<SceneFovKey> fovKeys{};
};

// Writes a block of these scenes at `at`, each entry followed by its
// tables; gives the address past its end.
u32 scene_block(EeCtx* c, u32 at, const std::vector<SceneDesc>& scenes);

class EvtSceneBlockFixture : public EventFixture {
protected:
    static constexpr u32 BLOCK = TEST_DATA;                  // the scene block
    static constexpr u32 EFFECT_WORKS = 0x1B00000;          // 20 map-effect works, 260 bytes apart
    static constexpr u32 PARTICLES = 0x1B02000;             // particle records, 48 bytes, each with its clump and frame
    static constexpr u32 PARTICLE_COUNT = 16;
    static constexpr float DURATION = 2.5f;                  // every animation's length
    // A map model's handle and an animation's slot for their ids.
    static s32 handle_of(s32 id) { return id % 100 + 10; }
    static s32 anime_of(s32 id) { return id + 100; }

    static constexpr s32 SCENE_LIGHTS = 18;                  // light slots 0..17
    void SetUp() override;
    // The fake 3-D layer with light slots up to 17.
    void scene_b3d_fakes();

    u32 player() const { return at(E.EvtScene_Player); }
    u32 effect_work(s32 slot) const { return EFFECT_WORKS + 260 * (u32)slot; }
    u32 particle(s32 n) const { return PARTICLES + 48 * (u32)n; }
    u32 particle_matrix(s32 n) const { return PARTICLES + 0x1000 + 0x80 * (u32)n + 16; }
    u32 list(const Off& row, u32 i) const { return rd32(c, at(row) + 4 * i); }
    u32 task_work() const { return rd32(c, rd32(c, player() + 8) + 4); }

    // Every list of the player holds `n` entries (4 at the start; the
    // cockpit records have room for 4).
    void capacities(u32 n);
    // Builds the block with these scenes and hands it to the player.
    void use_block(const std::vector<SceneDesc>& scenes);

    // The map effects: start gives the next of `starts` (then 0, 1, 2...);
    // the live ones and those deleted.
    std::vector<s32> starts;
    s32 next_effect = 0;
    std::vector<s32> deleted;
    // What the model lookup gives for a map model id, when set.
    std::vector<std::pair<s32, s32>> handles;
    // The results of the stream preload and the stream's ready test.
    s32 preload_result = 1, ready_result = 1;
};
