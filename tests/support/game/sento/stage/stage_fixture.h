// The battle image of SentoFixture with the main executable's 3-D layer, disc
// and block memory faked around the stage and presentation code:
// - every call-table entry (dll_main_calls) is a logging fake answering 0,
//   except the plain maths the code may run for real (the quaternion
//   conversion, the matrix update and rotation (with the engine's
//   degrees-to-radians constant set), the vector unit's helpers, tan);
// - B3D records live in synthetic RAM: cameras (128 bytes) at camera(n),
//   lights (64) at light(n), models (124) at model(n), prims (156) at
//   prim(id), particles (48) at particle(n), each with its matrix (a
//   camera's, light's and model's +20 points at it, a particle's clump's
//   frame holds one at +16); B3D_CreateCamera and B3D_MakeLight reset their
//   record as the 3-D layer does; the Set functions answer the slot asked
//   for or the next free one from 400 up; node frames and world matrices
//   come from node(slot, node) (set node_pos to place a node);
// - the disc: _DISC_RegistReadFile answers -1 while `disc_busy` > 0 (one
//   refusal a call), else the next request index; DISC_ReadEndChk answers
//   0 `disc_pending` times per request, then -2 for a file in `disc_error`,
//   else 1; the reads are logged in `reads`;
// - the blocks: put_file(file, bytes) puts a file "in FIFO memory" under
//   its key (file + 0x6590): FIFO_GetHandle finds it, FIFO_GetAddress gives
//   its bytes; block(id, addr) makes any block id answer; the keep and lock
//   calls are logged;
// - unless fake_playback() answers false (the playback engine's own tests),
//   the playback engine's and the other modules' functions the stage and
//   the presentation control call are fakes at their rows: SES_GetEnemyModelKind answers
//   enemy_model_kind[unit], SES_WeaponKindCheck weapon_kind[item & 0x7FFF]
//   (0 unless set), SES_GetWeaponMotionNo `weapon_motion`, SES_EnemyTypeCheck
//   enemy_type[unit], Sento_GetTekiKodo teki_kodo[index]; the tasks log;
// - the task list is the landed one: frame() runs one pass;
// - SNDDRV_GetFileId answers sound_file[sound], else 20000 + sound;
//   B3D_WorldToScreenPos projects through `project` (x, y, z kept unless
//   set); B3D_GetAnimationDuration answers anim_duration[slot] (30.0).
//
//     class LightsTest : public StageFixture {};
//     TEST_F(LightsTest, EndDeletesTheStage) {
//         run(S.SEB_EndBg);
//         EXPECT_EQ(calls_to(main_call(&DllMainCalls::B3D_DelScene)).size(), 1u);
//     }
#pragma once
#include <array>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "support/game/sento/sento_fixture.h"

class StageFixture : public SentoFixture {
protected:
    static constexpr u32 CAMERAS = 0x1C00000, LIGHTS = 0x1C01000, MODELS = 0x1C02000, PRIMS = 0x1C20000,
                         PARTICLES = 0x1C70000, CLUMPS = 0x1C72000, MATRICES = 0x1C80000, FILES = 0x1C90000,
                         FILES_END = 0x1D80000, FRAMES = 0x1D80000, FRAMES_END = 0x1E00000;
    static constexpr u32 CAMERA_SLOTS = 8, LIGHT_SLOTS = 16, MODEL_SLOTS = 512, PRIM_IDS = 1800,
                         PARTICLE_SLOTS = 128;
    static constexpr u32 FAKE_MAIN = 0x00012000;  // the call-table entries' fakes, 16 bytes apart
    static constexpr u32 FIFO_KEY_BASE = 0x6590, FILE_BLOCKS = 1000;

    void SetUp() override;
    void TearDown() override;
    // Whether the playback engine's functions and the other modules' ones
    // are fakes (the stage's and the presentation control's tests).
    virtual bool fake_playback() const { return true; }

    // The synthetic B3D records (0 outside their pools).
    static u32 camera(s32 n) { return n >= 0 && (u32)n < CAMERA_SLOTS ? CAMERAS + B3D_CAMERA_SIZE * (u32)n : 0; }
    static u32 light(s32 n) { return n >= 0 && (u32)n < LIGHT_SLOTS ? LIGHTS + B3D_LIGHT_SIZE * (u32)n : 0; }
    static u32 model(s32 n) { return n >= 0 && (u32)n < MODEL_SLOTS ? MODELS + B3D_MODEL_SIZE * (u32)n : 0; }
    static u32 prim(s32 id) { return id >= 0 && (u32)id < PRIM_IDS ? PRIMS + B3D_PRIM_SIZE * (u32)id : 0; }
    static u32 particle(s32 n) {
        return n >= 0 && (u32)n < PARTICLE_SLOTS ? PARTICLES + B3D_PARTICLE_SIZE * (u32)n : 0;
    }
    // A record's matrix (rows of 16 bytes, the position at +48).
    static u32 camera_matrix(s32 n) { return MATRICES + 64 * (u32)n; }
    static u32 light_matrix(s32 n) { return MATRICES + 0x200 + 64 * (u32)n; }
    static u32 model_matrix(s32 n) { return MATRICES + 0x600 + 64 * (u32)n; }
    static u32 particle_frame(s32 n) { return CLUMPS + 0x80 * (u32)n + 0x20; }  // matrix at +16
    // The frame of a model's node (its modelling matrix at +16).
    u32 node(s32 slot, s32 node);
    std::map<std::pair<s32, s32>, std::array<float, 3>> node_pos;  // world positions of nodes

    // The fake standing at a call-table entry, for calls_to and fake.
    static u32 main_call(Callee DllMainCalls::*entry) { return (dll_main_calls.*entry).addr; }
    std::vector<FakeCall> main_calls_to(Callee DllMainCalls::*entry) const { return calls_to(main_call(entry)); }

    // One pass of the task list.
    void frame();

    // Files in FIFO memory and blocks by id.
    u32 put_file(u16 file, const std::vector<u8>& bytes);
    void block(u32 id, u32 addr) { blocks[id] = addr; }
    std::map<u32, u32> blocks;     // block id -> address
    std::map<u32, u32> key_block;  // FIFO key -> block id

    // The disc.
    struct Read {
        u16 file;
        u32 kind, dest;
    };
    std::vector<Read> reads;
    int disc_busy = 0, disc_pending = 0;
    std::set<u16> disc_error;

    std::map<u32, u32> enemy_model_kind, weapon_kind, enemy_type;
    std::map<u32, s32> teki_kodo, sound_file;
    std::map<s32, float> anim_duration;
    s32 weapon_motion = 40;
    s32 op_camera = 0;
    std::function<void(float in[3], float out[3])> project;

private:
    std::map<u32, int> pending_left_;  // per request: the pending answers left
    std::map<u32, u16> request_file_;
    std::map<std::pair<s32, s32>, u32> frames_;
    std::set<s32> linked_;
    u32 next_file_ = FILES, next_frame_ = FRAMES, next_block_ = FILE_BLOCKS;
    s32 next_request_ = 0, next_slot_ = 400;
};
