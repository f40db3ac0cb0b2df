// The background and camera loaders: one background in scene slot 0 with
// its textures in dictionary slot 66, and the opening camera set in
// animation slot 2, each read by a task and reused while it lasts.
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_block.h"

namespace {
using S = SLCState;
using BW = SLCBgWork;
using CW = SLCCamWork;

u32 work_of(EeCtx* c, u32 task) { return ld<u32>(c, task + 4); }
u32 fifo_key(EeCtx* c, u32 at, u16 file) { return call<u32>(c, at, addr_of::DISC_GetFifoId, (u32)file); }
u32 file_block(EeCtx* c, u32 at, u16 file) { return call<u32>(c, at, addr_of::FIFO_GetHandle, fifo_key(c, at, file)); }
bool cached(EeCtx* c, u32 at, u16 file) { return call<s32>(c, at, FIFO_CheckID, fifo_key(c, at, file), 0) == 1; }
// Table entries are four bytes apart and the file number is the first halfword of each.
// start_bg_task copies the whole entry into the task's work.
u16 bg_file(EeCtx* c, s16 n) { return ld<u16>(c, SLC_BG_TABLE + 4 * (u32)(s32)n); }

// A chunk at `off` of a block of `size` bytes that ends inside the block.
bool chunk_inside(EeCtx* c, u32 file, u32 chunk, u32 size) {
    u32 off = chunk - file;
    // The size is tested first so that taking 12 from it cannot wrap, and the header must fit
    // before its length is read. In a block of 256 bytes, a chunk at 240 passes the header test
    // (240 <= 244) and may have at most 4 bytes of body.
    return size >= 12 && off <= size - 12 && ld<u32>(c, chunk + 4) <= size - 12 - off;
}

// Registers the background file held in `file`'s block: textures first,
// then the world. Chunks that would run past the block register nothing.
bool register_bg(EeCtx* c, u32 at, u16 file) {
    u32 h = file_block(c, at, file);
    // The lock spans the whole time the block's address is in use, and both outcomes pass the
    // unlock at the end.
    call(c, at, FIFO_LockMemory, h);
    u32 a = call<u32>(c, at, addr_of::FIFO_GetAddress, h);
    u32 size = call<u32>(c, at, FIFO_GetSize, fifo_key(c, at, file));
    u32 dict = call<u32>(c, at, addr_of::SLC_GetBgData, a, 1u), world = call<u32>(c, at, addr_of::SLC_GetBgData, a, 0u);
    // Both chunks are checked before either is registered, so a bad world never leaves its
    // textures behind alone.
    bool ok = chunk_inside(c, a, dict, size) && chunk_inside(c, a, world, size);
    if (ok) {
        call(c, at, main_calls.B3D_SetTextureDictionary, dict, (s32)SLC_BG_DICT);
        // The scene is given the dictionary's number, so the textures have to be registered by
        // then.
        call(c, at, main_calls.B3D_SetScene, world, (s32)SLC_BG_DICT, (s32)SLC_BG_SLOT);
    }
    call(c, at, FIFO_UnLockMemory, h);
    return ok;
}

void cancel_bg(EeCtx* c, u32 at) {
    u32 t = S::bgTask.get(c);
    if (!t) return;
    s8 rq = BW::readReq.get(c, work_of(c, t));
    // -1 means no read was registered, so there is nothing to cancel. The request number lives in
    // the task's work and must be read before the task is deleted.
    if (rq != -1) call(c, at, addr_of::DISC_ReadCancel, (s32)rq);
    call(c, at, addr_of::SYS_DelTask, t);
    S::bgTask.set(c, 0);
}

void cancel_cam(EeCtx* c, u32 at) {
    u32 t = S::camTask.get(c);
    if (!t) return;
    s8 rq = CW::readReq.get(c, work_of(c, t));
    if (rq != -1) call(c, at, addr_of::DISC_ReadCancel, (s32)rq);
    call(c, at, addr_of::SYS_DelTask, t);
    S::camTask.set(c, 0);
}

void start_bg_task(EeCtx* c, u32 at, s16 n, u8 mode) {
    u32 t = call<u32>(c, at, addr_of::SYS_RgstTask, addr_of::SLC_LoadBgTask, 8u, 255u);
    S::bgTask.set(c, t);
    u32 w = work_of(c, t);
    BW::readReq.set(c, w, -1);
    BW::mode.set(c, w, mode);
    BW::state.set(c, w, 0);
    // Takes the table entry at the start, so the task does not look the background up again while
    // it runs.
    st<u32>(c, w, ld<u32>(c, SLC_BG_TABLE + 4 * (u32)(s32)n));
    // The requested number is kept apart from bgNo, which changes when the task finishes with its
    // data. That is how SLC_StartLoadBg tells a background being loaded from the one last loaded.
    S::bgReqNo.set(c, n);
    S::bgEnd.set(c, 0);
    S::bgScene.set(c, 0);
}

bool enemy_camera(EeCtx* c, u32 at) { return call<s32>(c, at, addr_of::SLC_HasEnemyCamera) == 1; }

void start_cam_task(EeCtx* c, u32 at, u8 mode) {
    u32 t = call<u32>(c, at, addr_of::SYS_RgstTask, addr_of::SLC_LoadCameraTask, 3u, 255u);
    S::camTask.set(c, t);
    u32 w = work_of(c, t);
    CW::readReq.set(c, w, -1);
    CW::mode.set(c, w, mode);
    CW::state.set(c, w, 0);
    u32 r = call<u32>(c, at, addr_of::RND_Godo0);
    // Scales the upper 24 bits of the random number to 0 to 4 without overflowing 32 bits. For
    // 0x80000000 the product is 0x800000 * 5 = 0x2800000, and the shift leaves 2.
    u32 op = ((r >> 8) * 5) >> 24;
    u32 units = 0;
    for (u32 i = 0; i < 6; i++)
        if (GlbBattleSlot.get(c, i) != 0xFF) units++;
    // Choice 2 is not used when a single battle slot is filled; the top bit of a fresh random
    // number picks 0 or 1 instead.
    if (units == 1 && op == 2) op = call<u32>(c, at, addr_of::RND_Godo0) >> 31;
    S::opCamera.set(c, (s32)op);
    // The camera task reads this number from the shared state and not from its work, so it must be
    // set before the task first runs.
    S::camFileNo.set(c, (s32)(op + SLC_CAM_FILE_BASE));
    call(c, at, addr_of::SLC_PickEnemyCamera);
    S::camEnd.set(c, 0);
}
}  // namespace

GAME_FUNC(SLC_InitLoadBg, 0x12E2A0, SIZE_UNKNOWN) {
    enter(c, 0x12E2A0);
    S::bgNo.set(c, -1);
    S::bgTask.set(c, 0);
    S::bgEnd.set(c, 0);
    S::bgReqNo.set(c, -1);
    S::bgScene.set(c, 0);
}

// (background number, mode): reuses what is registered or cached. A task
// already loading n takes the new mode; a task loading another number is
// cancelled first, so two tasks never fill the slots.
GAME_FUNC(SLC_StartLoadBg, 0x12E2D0, SIZE_UNKNOWN) {
    enter(c, 0x12E2D0);
    s16 n = arg<s16>(c, 0);
    u8 mode = arg<u8>(c, 1);
    if (u32 t = S::bgTask.get(c)) {
        // The task looks at its mode once the read has ended, so changing it here is enough and
        // the read goes on undisturbed.
        if (S::bgReqNo.get(c) == n) return BW::mode.set(c, work_of(c, t), mode);
        cancel_bg(c, addr_of::SLC_StartLoadBg);
    }
    if (n != S::bgNo.get(c)) {
        if (S::bgNo.get(c) != -1 && S::bgScene.get(c) == 1) {
            // The scene goes before the dictionary, the reverse of the order in register_bg, so
            // the world is gone before its textures.
            call(c, addr_of::SLC_StartLoadBg, main_calls.B3D_DelScene, (s32)SLC_BG_SLOT);
            call(c, addr_of::SLC_StartLoadBg, main_calls.B3D_DelTextureDictionary, (s32)SLC_BG_DICT);
            S::bgScene.set(c, 0);
        }
        return start_bg_task(c, addr_of::SLC_StartLoadBg, n, mode);
    }
    // The same background is still registered, so the end is reported at once and no task is
    // started.
    if (S::bgScene.get(c) == 1) return S::bgEnd.set(c, 1);
    u16 file = bg_file(c, n);
    if (!cached(c, addr_of::SLC_StartLoadBg, file)) return start_bg_task(c, addr_of::SLC_StartLoadBg, n, mode);
    // The file is still in FIFO memory, so it is registered without a read. Mode 0 asks just for
    // the file to be there and registers nothing. The end flag is set even when registering fails.
    if (mode == 1 && register_bg(c, addr_of::SLC_StartLoadBg, file)) S::bgScene.set(c, 1);
    S::bgEnd.set(c, 1);
}

GAME_FUNC(SLC_LoadIsEndBg, 0x12E508, SIZE_UNKNOWN) {
    enter(c, 0x12E508);
    ret(c, S::bgEnd.get(c));
}

GAME_FUNC(SLC_CancelLoadBg, 0x12E518, SIZE_UNKNOWN) {
    enter(c, 0x12E518);
    cancel_bg(c, addr_of::SLC_CancelLoadBg);
}

// The background task. A read refused for a bad file ends the task with
// nothing registered instead of polling an index that does not exist.
GAME_FUNC(SLC_LoadBgTask, 0x12E568, SIZE_UNKNOWN) {
    enter(c, 0x12E568);
    u32 task = arg(c, 0), w = work_of(c, task);
    // Shared ending of the task. The end flag means that waiting is over, not that the load
    // worked; bgNo is updated only when the data arrived.
    auto finish = [&](bool loaded) {
        BW::readReq.set(c, w, -1);
        call(c, addr_of::SLC_LoadBgTask, addr_of::SYS_DelTask, task);
        if (loaded) S::bgNo.set(c, S::bgReqNo.get(c));
        S::bgEnd.set(c, 1);
        S::bgTask.set(c, 0);
    };
    u16 file = BW::fileNo.get(c, w);
    if (BW::state.get(c, w) == 0) {
        s32 r = call<s32>(c, addr_of::SLC_LoadBgTask, addr_of::_DISC_RegistReadFile, (u32)file, 4u, 0xFFFFFFFFu);
        BW::readReq.set(c, w, (s8)r);
        // -1 leaves the state at 0, so the read is asked for again next frame. Anything lower ends
        // the task.
        if (r < -1) {
            S::bgScene.set(c, 0);
            return finish(false);
        }
        if (r != -1) BW::state.set(c, w, 1);
        return;
    }
    if (BW::state.get(c, w) != 1) return;
    if (call<s32>(c, addr_of::SLC_LoadBgTask, addr_of::DISC_ReadEndChk, (s32)BW::readReq.get(c, w)) != 1) return;
    if (BW::mode.get(c, w) == 0) {
        // Mode 0 gives up the task's hold without registering. A later start for the same number
        // can then use the block, if it is still cached.
        call(c, addr_of::SLC_LoadBgTask, addr_of::FIFO_OpenMemory, file_block(c, addr_of::SLC_LoadBgTask, file));
        S::bgScene.set(c, 0);
    } else {
        // Registration comes before the hold is given up, because it reads from the block.
        bool ok = register_bg(c, addr_of::SLC_LoadBgTask, file);
        call(c, addr_of::SLC_LoadBgTask, addr_of::FIFO_OpenMemory, file_block(c, addr_of::SLC_LoadBgTask, file));
        S::bgScene.set(c, ok ? 1 : 0);
    }
    // bgNo is recorded even if registration failed. As bgScene is 0 in that case, the next start
    // with this number goes on to the cache test instead of reporting a finished scene.
    finish(true);
}

// (file, index) -> file + the offset at entry `index`, its low two bits cleared.
GAME_FUNC(SLC_GetBgData, 0x12E6E8, SIZE_UNKNOWN) {
    enter(c, 0x12E6E8);
    u32 file = arg(c, 0);
    u8 i = arg<u8>(c, 1);
    // Clearing the low two bits keeps the result word-aligned relative to the file: an offset of
    // 0x1236 is used as 0x1234.
    ret(c, file + (ld<u32>(c, file + 12 + 4 * (u32)i) & ~3u));
}

GAME_FUNC(SLC_InitLoadCamera, 0x12E708, SIZE_UNKNOWN) {
    enter(c, 0x12E708);
    // -1 marks no registered animation here and no chosen file in camFileNo; SLC_StartLoadCamera
    // tests both before it reuses anything.
    S::camAnmSlot.set(c, -1);
    S::camTask.set(c, 0);
    S::camFileNo.set(c, -1);
    S::opCamera.set(c, 0);
    S::camEnd.set(c, 0);
}

GAME_FUNC(SLC_StartLoadCamera, 0x12E738, SIZE_UNKNOWN) {
    enter(c, 0x12E738);
    u8 mode = arg<u8>(c, 0);
    if (u32 t = S::camTask.get(c)) {
        // An ordinary opening camera keeps its running task and takes the new mode. With an enemy
        // camera, or a camera number of 10 or more, the choice has to be made again, so the task
        // is cancelled and restarted. The random choice itself gives at most 4.
        if (!enemy_camera(c, addr_of::SLC_StartLoadCamera) && S::opCamera.get(c) < 10)
            return CW::mode.set(c, work_of(c, t), mode);
        cancel_cam(c, addr_of::SLC_StartLoadCamera);
        return start_cam_task(c, addr_of::SLC_StartLoadCamera, mode);
    }
    if (S::camAnmSlot.get(c) != -1) {
        if (enemy_camera(c, addr_of::SLC_StartLoadCamera) || S::opCamera.get(c) >= 10) {
            // The old animation is deleted first, because the new one goes into the same fixed
            // slot.
            call(c, addr_of::SLC_StartLoadCamera, main_calls.B3D_DelAnimation, S::camAnmSlot.get(c));
            S::camAnmSlot.set(c, -1);
            return start_cam_task(c, addr_of::SLC_StartLoadCamera, mode);
        }
        return S::camEnd.set(c, 1);
    }
    s32 fileno = S::camFileNo.get(c);
    // The cached file is reused under the same conditions as a registered animation, and it must
    // also have been chosen before. The -1 test comes first so that it is never looked up as a
    // file number.
    if (fileno == -1 || enemy_camera(c, addr_of::SLC_StartLoadCamera) || S::opCamera.get(c) >= 10 ||
        !cached(c, addr_of::SLC_StartLoadCamera, (u16)fileno))
        return start_cam_task(c, addr_of::SLC_StartLoadCamera, mode);
    if (mode == 1) {
        u32 h = file_block(c, addr_of::SLC_StartLoadCamera, (u16)fileno);
        call(c, addr_of::SLC_StartLoadCamera, FIFO_LockMemory, h);
        // Stores the result of the registration, which later calls compare with -1 to decide
        // whether an animation can be reused.
        S::camAnmSlot.set(
            c, call<s32>(c, addr_of::SLC_StartLoadCamera, main_calls.B3D_SetAnimation,
                         call<u32>(c, addr_of::SLC_StartLoadCamera, addr_of::FIFO_GetAddress, h), (s32)SLC_CAM_SLOT));
        call(c, addr_of::SLC_StartLoadCamera, FIFO_UnLockMemory, h);
    }
    S::camEnd.set(c, 1);
}

GAME_FUNC(SLC_LoadIsEndCamera, 0x12EA90, SIZE_UNKNOWN) {
    enter(c, 0x12EA90);
    ret(c, S::camEnd.get(c));
}

GAME_FUNC(SLC_GetOPCamera, 0x12EAA0, SIZE_UNKNOWN) {
    enter(c, 0x12EAA0);
    ret(c, S::opCamera.get(c));
}

GAME_FUNC(SLC_CancelLoadCamera, 0x12EAB0, SIZE_UNKNOWN) {
    enter(c, 0x12EAB0);
    cancel_cam(c, addr_of::SLC_CancelLoadCamera);
}

GAME_FUNC(SLC_LoadCameraTask, 0x12EB00, SIZE_UNKNOWN) {
    enter(c, 0x12EB00);
    u32 task = arg(c, 0), w = work_of(c, task);
    // Read afresh on each run, so the number must stay the same from the read to the registration.
    // A restart goes through cancel_cam first, which deletes the task.
    u16 file = (u16)S::camFileNo.get(c);
    auto finish = [&] {
        CW::readReq.set(c, w, -1);
        call(c, addr_of::SLC_LoadCameraTask, addr_of::SYS_DelTask, task);
        S::camTask.set(c, 0);
        // Set after a refused file too, so code waiting for the camera does not hang; camAnmSlot
        // tells whether an animation is there.
        S::camEnd.set(c, 1);
    };
    if (CW::state.get(c, w) == 0) {
        s32 r = call<s32>(c, addr_of::SLC_LoadCameraTask, addr_of::_DISC_RegistReadFile, (u32)file, 4u, 0xFFFFFFFFu);
        CW::readReq.set(c, w, (s8)r);
        if (r < -1) return finish();  // a bad file: nothing to wait for
        if (r != -1) CW::state.set(c, w, 1);
        return;
    }
    if (CW::state.get(c, w) != 1) return;
    if (call<s32>(c, addr_of::SLC_LoadCameraTask, addr_of::DISC_ReadEndChk, (s32)CW::readReq.get(c, w)) != 1) return;
    if (CW::mode.get(c, w) == 0) {
        // Mode 0 leaves camAnmSlot alone, so a later start with mode 1 registers the animation
        // from the cache if the file is still there.
        call(c, addr_of::SLC_LoadCameraTask, addr_of::FIFO_OpenMemory,
             file_block(c, addr_of::SLC_LoadCameraTask, file));
    } else {
        u32 h = file_block(c, addr_of::SLC_LoadCameraTask, file);
        call(c, addr_of::SLC_LoadCameraTask, FIFO_LockMemory, h);
        S::camAnmSlot.set(
            c, call<s32>(c, addr_of::SLC_LoadCameraTask, main_calls.B3D_SetAnimation,
                         call<u32>(c, addr_of::SLC_LoadCameraTask, addr_of::FIFO_GetAddress, h), (s32)SLC_CAM_SLOT));
        call(c, addr_of::SLC_LoadCameraTask, FIFO_UnLockMemory, h);
        // Comes last because the animation is registered from this block's address. The handle
        // found above serves for all the calls in this branch.
        call(c, addr_of::SLC_LoadCameraTask, addr_of::FIFO_OpenMemory, h);
    }
    finish();
}
