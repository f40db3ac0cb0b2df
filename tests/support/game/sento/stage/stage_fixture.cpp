/*
 * Builds the guest-side world the stage tests run in: records and matrices in synthetic RAM, and
 * host lambdas standing in for the 3-D layer, disc, block memory and playback functions. SetUp
 * first swaps the global call table for fakes, then fills the record pools, then installs
 * answering fakes over the plain ones. Guest code reaches the lambdas through those addresses, and
 * they read the fixture's maps and counters at call time, so a test can change an answer after
 * SetUp. A file read by key goes from disc id to key, key to block, and block to address. TearDown
 * must run because the call table outlives the fixture.
 */
#include "support/game/sento/stage/stage_fixture.h"

#include "game/main/core/sys_task.h"
#include "game/main/rw/core/rwcore.h"
#include "game/sento/stage/stage_access.h"

namespace {
void reset_camera(EeCtx* c, u32 r) {
    // Offset 20 holds the pointer to the camera's matrix, which SetUp stores once; clearing it
    // here would leave a re-created camera without a matrix.
    for (u32 k = 0; k < B3D_CAMERA_SIZE; k += 4)
        if (k != 20) wr32(c, r + k, 0);
    B3DCamera::scene.set(c, r, -1);
    B3DCamera::targetTexture.set(c, r, -1);
    B3DCamera::anim.set(c, r, -1);
    B3DCamera::nearClip.set(c, r, 1.0f);
    B3DCamera::farClip.set(c, r, 255.0f);
    B3DCamera::viewWindowX.set(c, r, 1.0f);
    B3DCamera::viewWindowY.set(c, r, 1.0f);
}
// Ones go at +0, +20 and +40, the diagonal of three 16-byte rows. The word at +60 stays 0, so the
// fourth column is all zero, and the position at +48 is the origin.
void identity(EeCtx* c, u32 m) {
    for (u32 k = 0; k < 64; k += 4) wr32(c, m + k, 0);
    wr32(c, m + 0, float_bits(1.0f));
    wr32(c, m + 20, float_bits(1.0f));
    wr32(c, m + 40, float_bits(1.0f));
}
}  // namespace

void StageFixture::SetUp() {
    SentoFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so this stops the rest from
    // running on a half-made context.
    if (HasFatalFailure()) return;
    call(c, 0, SYS_InitTask);
    rwDegToRad.set(c, 0.017453292f);  // the engine's degrees-to-radians constant, for the real rotations

    // Every call-table entry a logging fake, but the plain maths.
    const DllMainCalls keep = dll_main_calls;
    // Entries get consecutive addresses 16 bytes apart in table order: the first 0x12000, the
    // second 0x12010. Each address is distinct, so calls can be told apart in the log.
    u32 next = FAKE_MAIN;
#define STAGE_FIXTURE_MAIN(n, fn) dll_main_calls.n = next, next += 0x10;
    DLL_MAIN_CALLS(STAGE_FIXTURE_MAIN)
#undef STAGE_FIXTURE_MAIN
    for (u32 a = FAKE_MAIN; a < next; a += 0x10) fake(a);
    // These entries take back the callee saved in the copy, which is why the copy has to be made
    // before the table is overwritten.
    for (Callee DllMainCalls::*real :
         {&DllMainCalls::B3D_QuatConvertToMatrix, &DllMainCalls::RwMatrixUpdate, &DllMainCalls::B3D_RotateObject,
          &DllMainCalls::B3D_ScaleObject, &DllMainCalls::sceVu0UnitMatrix, &DllMainCalls::sceVu0RotMatrixX,
          &DllMainCalls::sceVu0RotMatrixY, &DllMainCalls::sceVu0RotMatrixZ, &DllMainCalls::sceVu0ApplyMatrix,
          &DllMainCalls::sceVu0MulMatrix, &DllMainCalls::sceVu0Normalize, &DllMainCalls::sceVu0CopyVector,
          &DllMainCalls::tan, &DllMainCalls::acosf})
        dll_main_calls.*real = keep.*real;

    // The records' matrices.
    for (u32 n = 0; n < CAMERA_SLOTS; n++) {
        identity(c, camera_matrix((s32)n));
        B3DCamera::rootMatrix.set(c, camera((s32)n), camera_matrix((s32)n));
    }
    for (u32 n = 0; n < MODEL_SLOTS; n++) {
        identity(c, model_matrix((s32)n));
        B3DModel::rootMatrix.set(c, model((s32)n), model_matrix((s32)n));
        B3DModel::slot.set(c, model((s32)n), (s16)n);
    }
    // The clump's word at +4 points to its frame, and the frame's matrix starts 16 bytes in. For
    // particle 1 the clump is 0x1C72080, the frame 0x1C720A0 and the matrix 0x1C720B0 to
    // 0x1C720EF, inside the 0x80 bytes each clump has.
    for (u32 n = 0; n < PARTICLE_SLOTS; n++) {
        u32 clump = CLUMPS + 0x80 * n;
        B3DParticle::clump.set(c, particle((s32)n), clump);
        wr32(c, clump + 4, particle_frame((s32)n));
        identity(c, particle_frame((s32)n) + 16);
    }

    fake(
        addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, camera(arg<s32>(c, 0))); }, "B3D_GetCamera");
    fake(main_call(&DllMainCalls::B3D_CreateCamera), [](EeCtx* c) {
        s32 n = arg<s32>(c, 0);
        // A number outside the pool gives address 0, so it is refused before anything is written.
        if (!camera(n)) return ret(c, -1);
        reset_camera(c, camera(n));
        ret(c, n);
    }, "B3D_CreateCamera");
    fake(main_call(&DllMainCalls::B3D_MakeLight), [](EeCtx* c) {
        s32 kind = arg<s32>(c, 0), n = arg<s32>(c, 1);
        u32 r = light(n);
        if (!r) return ret(c, -1);
        for (u32 k = 0; k < B3D_LIGHT_SIZE; k += 4) wr32(c, r + k, 0);
        B3DLight::scene.set(c, r, -1);
        for (u32 k = 0; k < 4; k++) wr8(c, r + B3DLight::color + k, 255);
        // The whole record was cleared above, so a light of kind 0 keeps a null matrix pointer;
        // other kinds get a fresh identity matrix.
        if (kind != 0) {
            identity(c, light_matrix(n));
            B3DLight::matrix.set(c, r, light_matrix(n));
        }
        ret(c, n);
    }, "B3D_MakeLight");
    fake(main_call(&DllMainCalls::B3D_GetLight), [](EeCtx* c) { ret(c, light(arg<s32>(c, 0))); }, "B3D_GetLight");
    fake(
        addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, model(arg<s32>(c, 0))); }, "B3D_GetModel");
    fake(
        addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) { ret(c, prim(arg<s32>(c, 0))); }, "B3D_Get2DDrawPrim");
    fake(
        addr_of::B3D_GetParticle, [](EeCtx* c) { ret(c, particle(arg<s32>(c, 0))); }, "B3D_GetParticle");
    // The set remembers which prims are linked: the first link answers 0 and a second one -1 until
    // the prim is unlinked. Unlinking one that is not linked answers -1.
    fake(
        addr_of::B3D_Link2DDrawPrim, [this](EeCtx* c) { ret(c, linked_.insert(arg<s32>(c, 0)).second ? 0 : -1); },
        "B3D_Link2DDrawPrim");
    fake(
        addr_of::B3D_UnLink2DDrawPrim, [this](EeCtx* c) { ret(c, linked_.erase(arg<s32>(c, 0)) ? 1 : -1); },
        "B3D_UnLink2DDrawPrim");
    // One counter serves models, animations, dictionaries and particles. Asking for a model with
    // -1 gives 400, and then an animation with -1 gives 401. A slot asked for by number is
    // returned as it is and does not move the counter.
    auto slot_or_next = [this](s32 asked) { return asked >= 0 ? asked : next_slot_++; };
    fake(main_call(&DllMainCalls::B3D_SetModel), [slot_or_next](EeCtx* c) { ret(c, slot_or_next(arg<s32>(c, 2))); },
         "B3D_SetModel");
    fake(main_call(&DllMainCalls::B3D_SetAnimation),
         [slot_or_next](EeCtx* c) { ret(c, slot_or_next(arg<s32>(c, 1))); }, "B3D_SetAnimation");
    fake(main_call(&DllMainCalls::B3D_SetTextureDictionary),
         [slot_or_next](EeCtx* c) { ret(c, slot_or_next(arg<s32>(c, 1))); }, "B3D_SetTextureDictionary");
    fake(main_call(&DllMainCalls::B3D_SetParticle),
         [slot_or_next](EeCtx* c) { ret(c, slot_or_next(arg<s32>(c, 2))); }, "B3D_SetParticle");
    fake(
        addr_of::B3D_GetAnimationDuration,
        [this](EeCtx* c) {
            auto it = anim_duration.find(arg<s32>(c, 0));
            ret(c, it == anim_duration.end() ? 30.0f : it->second);
        },
        "B3D_GetAnimationDuration");
    fake(main_call(&DllMainCalls::B3D_ModelGetLTM), [this](EeCtx* c) {
        u32 out = arg(c, 2);
        identity(c, out);
        auto it = node_pos.find({arg<s32>(c, 0), arg<s32>(c, 1)});
        if (it != node_pos.end())
            for (u32 k = 0; k < 3; k++) wr32(c, out + 48 + 4 * k, float_bits(it->second[k]));
    }, "B3D_ModelGetLTM");
    fake(
        addr_of::B3D_ModelGetFrame, [this](EeCtx* c) { ret(c, node(arg<s32>(c, 0), arg<s32>(c, 1))); },
        "B3D_ModelGetFrame");
    // Particles share the frame cache with models, so 1000 is added to keep their keys apart from
    // the 512 model slots: particle 3, node 0 is cached as (1003, 0).
    fake(
        addr_of::B3D_ParticleGetFrame, [this](EeCtx* c) { ret(c, node(1000 + arg<s32>(c, 0), arg<s32>(c, 1))); },
        "B3D_ParticleGetFrame");
    fake(
        addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, arg(c, 0) + 16); }, "RwFrameGetLTM");
    fake(addr_of::RwFrameScale, {}, "RwFrameScale");
    fake(addr_of::RwFrameUpdateObjects, {}, "RwFrameUpdateObjects");
    fake(main_call(&DllMainCalls::B3D_WorldToScreenPos), [this](EeCtx* c) {
        u32 out = arg(c, 0), in = arg(c, 2), n = arg(c, 3);
        for (u32 i = 0; i < n; i++) {
            float p[3], q[3];
            // Each point is read in full before its result is written, so output over the input
            // works. Since q starts as a copy of p, a point passes through unchanged when no
            // projection is set.
            for (u32 k = 0; k < 3; k++) p[k] = q[k] = std::bit_cast<float>(rd32(c, in + 12 * i + 4 * k));
            if (project) project(p, q);
            for (u32 k = 0; k < 3; k++) wr32(c, out + 12 * i + 4 * k, float_bits(q[k]));
        }
    }, "B3D_WorldToScreenPos");
    for (u32 a :
         {addr_of::B3D_TransformGeometryTextureUV, addr_of::B3D_ModelSetMaterialAlpha,
          addr_of::B3D_ModelSetMaterialColorInFrame, addr_of::B3D_ParticleSetEmitterFlags, addr_of::SLC_StartLoadBg,
          addr_of::SLC_StartLoadCamera, addr_of::SWEF_BlurMake, addr_of::SWEF_BlurRemove, addr_of::FIFO_OpenMemory})
        fake(a);
    fake(
        addr_of::B3D_ParticleGetEmitterFlags, [](EeCtx* c) { ret(c, 0xFFu); }, "B3D_ParticleGetEmitterFlags");
    fake(
        addr_of::SLC_GetOPCamera, [this](EeCtx* c) { ret(c, op_camera); }, "SLC_GetOPCamera");
    fake(main_call(&DllMainCalls::SNDDRV_GetFileId), [this](EeCtx* c) {
        u32 s = arg<u16>(c, 0);
        auto it = sound_file.find(s);
        ret(c, it == sound_file.end() ? (s32)(20000 + s) : it->second);
    }, "SNDDRV_GetFileId");

    // The disc and the blocks.
    fake(
        addr_of::_DISC_RegistReadFile,
        [this](EeCtx* c) {
            // A refused read is neither logged nor given a request index.
            if (disc_busy > 0) {
                disc_busy--;
                return ret(c, -1);
            }
            reads.push_back({arg<u16>(c, 0), arg(c, 1) & 15, arg(c, 2)});
            s32 r = next_request_;
            // Indices run 0 to 9 and wrap, so the eleventh accepted read reuses index 0 and
            // replaces the file and pending count kept there.
            next_request_ = (next_request_ + 1) % 10;
            // The count is copied when the read is accepted, so a later change of disc_pending
            // affects only later reads. With 2, the checks answer 0, 0 and then the result.
            pending_left_[(u32)r] = disc_pending;
            request_file_[(u32)r] = arg<u16>(c, 0);
            ret(c, r);
        },
        "_DISC_RegistReadFile");
    fake(
        addr_of::DISC_ReadEndChk,
        [this](EeCtx* c) {
            u32 r = arg(c, 0);
            if (!request_file_.count(r)) return ret(c, -1);
            if (pending_left_[r] > 0) {
                pending_left_[r]--;
                return ret(c, 0);
            }
            // The error set is consulted at the check, not at the request, and the request is
            // kept, so checking again repeats the answer.
            ret(c, disc_error.count(request_file_[r]) ? -2 : 1);
        },
        "DISC_ReadEndChk");
    fake(
        addr_of::DISC_GetFifoId,
        [](EeCtx* c) {
            u32 f = arg<u16>(c, 0);
            // File 900 gives key 26900, the same sum put_file stores under, so the two must change
            // together.
            ret(c, f > FIFO_KEY_BASE ? -1 : (s32)(f + FIFO_KEY_BASE));
        },
        "DISC_GetFifoId");
    fake(
        addr_of::FIFO_GetHandle,
        [this](EeCtx* c) {
            auto it = key_block.find(arg(c, 0));
            if (it == key_block.end()) {
                // The failure is not fatal: the test is marked failed while the guest code carries
                // on with -1.
                ADD_FAILURE() << "FIFO_GetHandle: no block holds key " << arg(c, 0);
                return ret(c, -1);
            }
            ret(c, it->second);
        },
        "FIFO_GetHandle");
    fake(
        addr_of::FIFO_GetAddress,
        [this](EeCtx* c) {
            auto it = blocks.find(arg(c, 0));
            if (it == blocks.end()) {
                ADD_FAILURE() << "FIFO_GetAddress: block " << arg(c, 0) << " is not in use";
                return ret(c, 0u);
            }
            ret(c, it->second);
        },
        "FIFO_GetAddress");

    // The playback engine's and the other modules' functions.
    if (!fake_playback()) {
        // Clears the calls logged during set-up here as well, so both ways out of SetUp leave an
        // empty log.
        calls.clear();
        return;
    }
    // Uses find rather than the index operator, so asking about an unset key answers 0 without
    // adding it to the test's map.
    auto answer = [](std::map<u32, u32>& m, u32 k) {
        auto it = m.find(k);
        return it == m.end() ? 0u : it->second;
    };
    fake(fn(S.SES_GetEnemyModelKind), [this, answer](EeCtx* c) { ret(c, answer(enemy_model_kind, arg<u8>(c, 0))); },
         "SES_GetEnemyModelKind");
    // Bit 15 of the item is dropped before the lookup, so 0x8005 and 5 give the same answer.
    fake(fn(S.SES_WeaponKindCheck), [this, answer](EeCtx* c) { ret(c, answer(weapon_kind, arg<u16>(c, 0) & 0x7FFF)); },
         "SES_WeaponKindCheck");
    fake(fn(S.SES_GetWeaponMotionNo), [this](EeCtx* c) { ret(c, weapon_motion); }, "SES_GetWeaponMotionNo");
    fake(fn(S.SES_EnemyTypeCheck), [this, answer](EeCtx* c) { ret(c, answer(enemy_type, arg<u8>(c, 0))); },
         "SES_EnemyTypeCheck");
    fake(fn(S.Sento_GetTekiKodo), [this](EeCtx* c) {
        auto it = teki_kodo.find(arg<u8>(c, 0));
        ret(c, it == teki_kodo.end() ? 0 : it->second);
    }, "Sento_GetTekiKodo");
    for (const Off* task : {&S.SES_SceneTask, &S.SES_BattleStartDataLoadTask, &S.SES_KotaiDataLoadTask,
                            &S.SES_EnshutsuSaiseDataLoadTask, &S.SES_WinningDataLoadTask, &S.SES_UnitModelCB,
                            &S.SES_FunnelCB})
        fake(fn(*task), {}, task->name);
    calls.clear();
}

void StageFixture::TearDown() {
    // Restored from the defaults, which also undoes entries a derived fixture has changed since
    // SetUp.
    dll_main_calls = dll_main_call_defaults;
    SentoFixture::TearDown();
}

// The first request for a node makes its frame and later ones return the same address, so what the
// code writes there lasts for the test. Each frame takes 0x60 bytes: 16 before the matrix, 64 for
// it and 16 spare.
u32 StageFixture::node(s32 slot, s32 n) {
    auto it = frames_.find({slot, n});
    if (it != frames_.end()) return it->second;
    u32 f = next_frame_;
    next_frame_ += 0x60;
    if (next_frame_ > FRAMES_END) ADD_FAILURE() << "the fixture's node frames are used up";
    identity(c, f + 16);
    frames_[{slot, n}] = f;
    return f;
}

void StageFixture::frame() { call(c, 0, SYS_TaskExec); }

u32 StageFixture::put_file(u16 file, const std::vector<u8>& bytes) {
    u32 addr = next_file_;
    // Sizes are rounded up to 64 bytes so each file starts aligned: 100 bytes take 128.
    next_file_ += ((u32)bytes.size() + 63) & ~63u;
    if (next_file_ > FILES_END) ADD_FAILURE() << "the fixture's file memory is used up";
    for (size_t i = 0; i < bytes.size(); i++) wr8(c, addr + (u32)i, bytes[i]);
    u32 id = next_block_++;
    // Putting the same file again points its key at the new block; the earlier block id still
    // answers with the old bytes.
    key_block[file + FIFO_KEY_BASE] = id;
    blocks[id] = addr;
    return addr;
}
