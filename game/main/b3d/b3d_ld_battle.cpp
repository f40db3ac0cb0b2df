// The battle data loaders: the bone model (LDBN_), the battle animations
// (LDBA_) and the battle effect file (LDBE_). Each is a game task driven by
// requests in its work; all reads go into FIFO memory under the file's key.
#include "game/main/b3d/b3d.h"
#include "game/main/core/disc.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_error.h"

namespace {
constexpr u32 TASK_WORK = 4;  // SYS_TaskRec.work
constexpr u32 ANIM_COUNT = 22, ANIM_FIRST_SLOT = 3;

u32 work_of(EeCtx* c, u32 task) { return ld<u32>(c, task + TASK_WORK); }

// The FIFO block of a disc file, worked out anew at each use.
u32 file_block(EeCtx* c, u32 at, u16 file) {
    // Two lookups are needed: the disc file number gives the FIFO key, and the key gives the
    // block's handle. No handle is kept in the work between frames.
    u32 key = call<u32>(c, at, addr_of::DISC_GetFifoId, (u32)file);
    return call<u32>(c, at, addr_of::FIFO_GetHandle, key);
}

// Gives back a file's block: the read's lock, then its keep count.
void release_file(EeCtx* c, u32 at, u16 file) {
    call(c, at, FIFO_UnLockMemory, file_block(c, at, file));
    call(c, at, addr_of::FIFO_OpenMemory, file_block(c, at, file));
}

// Task start for the LDBA_ and LDBE_ loaders.
void start_loader(EeCtx* c, u32 at, Global<u32> task, u32 body, u32 prio) {
    u32 t = call<u32>(c, at, addr_of::SYS_RgstTask, body, 3u, prio);
    task.set(c, t);
    u32 w = work_of(c, t);
    // A read request of -1 stands for no read, state 0 for idle and request 0 for nothing asked
    // yet. The task function does nothing in state 0 until a request moves it to 1.
    LoaderWork::readReq.set(c, w, -1);
    LoaderWork::state.set(c, w, 0);
    LoaderWork::request.set(c, w, 0);
}

void close_loader(EeCtx* c, u32 at, Global<u32> task) {
    call(c, at, addr_of::SYS_DelTask, task.get(c));
    // Clearing the variable lets the LoadCancel functions see that there is no work left to write
    // a request into.
    task.set(c, 0);
}

// Registers the 22 animations of the battle animation file at `file`. An
// offset whose chunk would run past the end of the file's block is skipped,
// so a damaged file never makes the reader leave the block.
void register_anims(EeCtx* c, u32 at, u32 file, u32 size) {
    for (u32 i = 0; i < ANIM_COUNT; i++) {
        u32 chunk = call<u32>(c, at, addr_of::LDBA_GetAnmData, file, i);
        u32 off = chunk - file;
        // The order keeps the unsigned sums from wrapping: size is tested before 12 is taken from
        // it, and the header is known to lie inside before its length at +4 is read. In a block of
        // 1000 bytes, a chunk at 900 passes the header test (900 <= 988) and may hold up to 88
        // bytes of body. A chunk below the file's start gives a huge offset and is skipped.
        if (size < 12 || off > size - 12 || ld<u32>(c, chunk + 4) > size - 12 - off) continue;
        // Entry 0 goes to slot 3 and entry 21 to slot 24. A skipped entry does not shift the ones
        // after it.
        call(c, at, main_calls.B3D_SetAnimation, chunk, i + ANIM_FIRST_SLOT);
    }
}

// One frame of the LDBA_ (animations) or LDBE_ (effect file) task.
void loader_task(EeCtx* c, u32 at, u32 task, u16 file, Global<u8> loaded, bool anims) {
    u32 w = work_of(c, task);
    // State 1 asks for the read, 2 waits for it and 3 waits for a cancel to take effect. The
    // request says what is wanted: 1 keeps the data, 2 abandons it, and 3 is written back once the
    // work is done.
    switch (LoaderWork::state.get(c, w)) {
    case 1: {
        // The animations are already registered, so the task reports completion without reading
        // the disc again.
        if (anims && LoaderWork::request.get(c, w) == 1 && loaded.get(c) == 1) {
            LoaderWork::state.set(c, w, 0);
            LoaderWork::request.set(c, w, 3);
            break;
        }
        s32 h = call<s32>(c, at, addr_of::_DISC_RegistReadFile, (u32)file, 4u, 0xFFFFFFFFu);
        LoaderWork::readReq.set(c, w, (s8)h);
        // A negative handle leaves the state at 1, so the read is asked for again on the next
        // frame.
        if (h >= 0) LoaderWork::state.set(c, w, 2);
        break;
    }
    case 2: {
        s8 rq = LoaderWork::readReq.get(c, w);
        if (call<s32>(c, at, addr_of::DISC_ReadEndChk, (s32)rq) != 1) {
            // A cancel that is refused leaves the state at 2 and is tried again next frame. If the
            // read finishes in the meantime, the branch for other requests below gives the block
            // back.
            if (LoaderWork::request.get(c, w) == 2 && call<s32>(c, at, addr_of::DISC_ReadCancel, (s32)rq) == 1)
                LoaderWork::state.set(c, w, 3);
            break;
        }
        // The request is looked at once the data is there, so a change made during the read still
        // counts. Any value other than 1 means the block is released unused.
        if (LoaderWork::request.get(c, w) == 1) {
            if (anims) {
                u32 file_addr = call<u32>(c, at, addr_of::FIFO_GetAddress, file_block(c, at, file));
                u32 key = call<u32>(c, at, addr_of::DISC_GetFifoId, (u32)file);
                u32 size = call<u32>(c, at, FIFO_GetSize, key);
                register_anims(c, at, file_addr, size);
            }
            loaded.set(c, 1);
        } else {
            release_file(c, at, file);
        }
        LoaderWork::state.set(c, w, 0);
        // The IsEnd functions test for this value, so it is written on the normal and the
        // cancelled path alike.
        LoaderWork::request.set(c, w, 3);
        break;
    }
    case 3:
        if (call<s32>(c, at, DISC_CancelChk, (s32)LoaderWork::readReq.get(c, w)) == 1) {
            LoaderWork::request.set(c, w, 3);
            LoaderWork::state.set(c, w, 0);
        }
        break;
    default:
        break;
    }
}

// Releases the held battle effect file.
void release_effect(EeCtx* c, u32 at) {
    release_file(c, at, LDBE_FILE);
    // Callers release only while this flag is 1, so clearing it keeps the block's counts from
    // being given back twice.
    LDBE_Loaded.set(c, 0);
}
}  // namespace

// ---- LDBN_: the bone model ----------------------------------------------------

GAME_FUNC(LDBN_TaskStart, 0x129340, SIZE_UNKNOWN) {
    enter(c, 0x129340);
    u16 prio = arg<u16>(c, 0);
    u32 t = call<u32>(c, addr_of::LDBN_TaskStart, addr_of::SYS_RgstTask, addr_of::LDBN_LoadTask, 4u, (u32)prio);
    LDBN_Task.set(c, t);
    LDBNWork::state.set(c, work_of(c, t), 0);
    LDBN_ModelSlot.set(c, 0);
    ret(c, 1);
}

GAME_FUNC(LDBN_TaskClose, 0x129388, SIZE_UNKNOWN) {
    enter(c, 0x129388);
    call(c, addr_of::LDBN_TaskClose, addr_of::SYS_DelTask, LDBN_Task.get(c));
    ret(c, 1);
}

GAME_FUNC(LDBN_SetBone, 0x1293B0, SIZE_UNKNOWN) {
    enter(c, 0x1293B0);
    u8 mode = arg<u8>(c, 0);
    u32 w = work_of(c, LDBN_Task.get(c));
    // Overwrites the 2 left by an earlier load, so LDBN_IsEnd reports 0 again until the new one is
    // done. Mode 1 registers the model; with another mode the file is read and then released.
    LDBNWork::mode.set(c, w, mode);
    LDBNWork::state.set(c, w, 1);
    ret(c, 1);
}

GAME_FUNC(LDBN_IsEnd, 0x1293D0, SIZE_UNKNOWN) {
    enter(c, 0x1293D0);
    ret(c, LDBNWork::mode.get(c, work_of(c, LDBN_Task.get(c))) == 2 ? 1 : 0);
}

GAME_FUNC(LDBN_LoadTask, 0x1293F0, SIZE_UNKNOWN) {
    enter(c, 0x1293F0);
    u32 w = work_of(c, arg(c, 0));
    switch (LDBNWork::state.get(c, w)) {
    case 1: {
        s32 h = call<s32>(c, addr_of::LDBN_LoadTask, addr_of::_DISC_RegistReadFile, (u32)LDBN_FILE, 4u, 0xFFFFFFFFu);
        LDBNWork::readReq.set(c, w, (s8)h);
        // As in the shared loader, a refused read is simply repeated on the next frame.
        if (h >= 0) LDBNWork::state.set(c, w, 2);
        break;
    }
    case 2:
        if (call<s32>(c, addr_of::LDBN_LoadTask, addr_of::DISC_ReadEndChk, (s32)LDBNWork::readReq.get(c, w)) != 1)
            break;
        if (LDBNWork::mode.get(c, w) == 1) {
            u32 data = call<u32>(c, addr_of::LDBN_LoadTask, addr_of::FIFO_GetAddress,
                                 file_block(c, addr_of::LDBN_LoadTask, LDBN_FILE));
            // The model is built straight from the FIFO block, so this has to come before the
            // release below, which runs in both modes.
            call(c, addr_of::LDBN_LoadTask, main_calls.B3D_SetModel, data, -1, LDBN_ModelSlot.get(c));
        }
        release_file(c, addr_of::LDBN_LoadTask, LDBN_FILE);
        // The mode field doubles as the completion mark that LDBN_IsEnd reads.
        LDBNWork::mode.set(c, w, 2);
        LDBNWork::state.set(c, w, 0);
        break;
    default:
        break;
    }
}

// ---- LDBA_: the battle animations ---------------------------------------------

GAME_FUNC(LDBA_Init, 0x129500, SIZE_UNKNOWN) {
    enter(c, 0x129500);
    LDBA_Task.set(c, 0);
    LDBA_Loaded.set(c, 0);
    ret(c, 1);
}

GAME_FUNC(LDBA_TaskStart, 0x129518, SIZE_UNKNOWN) {
    enter(c, 0x129518);
    start_loader(c, addr_of::LDBA_TaskStart, LDBA_Task, addr_of::LDBA_LoadTask, arg<u16>(c, 0));
    ret(c, 1);
}

GAME_FUNC(LDBA_TaskClose, 0x129560, SIZE_UNKNOWN) {
    enter(c, 0x129560);
    close_loader(c, addr_of::LDBA_TaskClose, LDBA_Task);
    ret(c, 1);
}

GAME_FUNC(LDBA_SetBtlAnm, 0x129590, SIZE_UNKNOWN) {
    enter(c, 0x129590);
    u8 req = arg<u8>(c, 0);
    u32 w = work_of(c, LDBA_Task.get(c));
    // An idle task takes any request and starts. A busy one accepts a single change, from 0 to 1,
    // which turns a plain read into a load that registers the animations; a cancel already asked
    // for is left alone.
    if (LoaderWork::state.get(c, w) == 0) {
        LoaderWork::request.set(c, w, req);
        LoaderWork::state.set(c, w, 1);
    } else if (LoaderWork::request.get(c, w) == 0 && req == 1) {
        LoaderWork::request.set(c, w, 1);
    }
    ret(c, 1);
}

GAME_FUNC(LDBA_RemoveBtlAnm, 0x129668, SIZE_UNKNOWN) {
    enter(c, 0x129668);
    if (LDBA_Loaded.get(c) != 1) sys_error3(c, addr_of::LDBA_RemoveBtlAnm, LDBA_REMOVE_MESSAGE, 0u, 0u, 0u, 0u);
    // Walks slots 3 to 24, the same range register_anims fills, including slots whose chunk was
    // skipped.
    for (s32 slot = ANIM_FIRST_SLOT; slot < (s32)(ANIM_FIRST_SLOT + ANIM_COUNT); slot++)
        call(c, addr_of::LDBA_RemoveBtlAnm, main_calls.B3D_DelAnimation, slot);
    LDBA_Loaded.set(c, 0);
    ret(c, 1);
}

GAME_FUNC(LDBA_LoadCancel, 0x1295E8, SIZE_UNKNOWN) {
    enter(c, 0x1295E8);
    u32 t = LDBA_Task.get(c);
    bool loaded = LDBA_Loaded.get(c) == 1;
    if (loaded) call(c, addr_of::LDBA_LoadCancel, LDBA_RemoveBtlAnm);
    // With the data removed there is nothing to wait for, so 3 reports the end at once. Otherwise
    // 2 is left for the task: in state 1 it still registers the read, then cancels it in state 2.
    if (t) LoaderWork::request.set(c, work_of(c, t), loaded ? 3 : 2);
    ret(c, 1);
}

GAME_FUNC(LDBA_IsEnd, 0x1296E0, SIZE_UNKNOWN) {
    enter(c, 0x1296E0);
    ret(c, LoaderWork::request.get(c, work_of(c, LDBA_Task.get(c))) == 3 ? 1 : 0);
}

GAME_FUNC(LDBA_LoadTask, 0x129700, SIZE_UNKNOWN) {
    enter(c, 0x129700);
    loader_task(c, addr_of::LDBA_LoadTask, arg(c, 0), LDBA_FILE, LDBA_Loaded, true);
}

// (file, index) -> file + the offset of entry `index` of the table at +12.
GAME_FUNC(LDBA_GetAnmData, 0x129888, SIZE_UNKNOWN) {
    enter(c, 0x129888);
    u32 file = arg(c, 0);
    s32 i = arg<s32>(c, 1);
    // The entry for index 2 is read at file + 20. The index is not checked, so it must lie within
    // the table.
    ret(c, file + ld<u32>(c, file + 12 + 4 * (u32)i));
}

// ---- LDBE_: the battle effect file --------------------------------------------

GAME_FUNC(LDBE_Init, 0x1298A0, SIZE_UNKNOWN) {
    enter(c, 0x1298A0);
    LDBE_Task.set(c, 0);
    LDBE_Loaded.set(c, 0);
    ret(c, 1);
}

GAME_FUNC(LDBE_TaskStart, 0x1298B8, SIZE_UNKNOWN) {
    enter(c, 0x1298B8);
    start_loader(c, addr_of::LDBE_TaskStart, LDBE_Task, addr_of::LDBE_LoadTask, arg<u16>(c, 0));
    ret(c, 1);
}

GAME_FUNC(LDBE_TaskClose, 0x129900, SIZE_UNKNOWN) {
    enter(c, 0x129900);
    close_loader(c, addr_of::LDBE_TaskClose, LDBE_Task);
    ret(c, 1);
}

GAME_FUNC(LDBE_SetBtlEff, 0x129930, SIZE_UNKNOWN) {
    enter(c, 0x129930);
    u8 req = arg<u8>(c, 0);
    u32 w = work_of(c, LDBE_Task.get(c));
    if (LoaderWork::state.get(c, w) == 0) {
        LoaderWork::request.set(c, w, req);
        LoaderWork::state.set(c, w, 1);
    } else if (LoaderWork::request.get(c, w) != req) {
        // Unlike the animation loader, a busy effect loader takes any new request, so a pending
        // cancel can be turned back into a load before the read ends.
        LoaderWork::request.set(c, w, req);
    }
    ret(c, 1);
}

GAME_FUNC(LDBE_LoadCancel, 0x129970, SIZE_UNKNOWN) {
    enter(c, 0x129970);
    u32 t = LDBE_Task.get(c);
    bool loaded = LDBE_Loaded.get(c) == 1;
    // The loaded effect file is held as a whole FIFO block, so cancelling gives back the block
    // instead of deleting registered objects.
    if (loaded) release_effect(c, addr_of::LDBE_LoadCancel);
    if (t) LoaderWork::request.set(c, work_of(c, t), loaded ? 3 : 2);
    ret(c, 1);
}

GAME_FUNC(LDBE_OpenBtlEff, 0x129A48, SIZE_UNKNOWN) {
    enter(c, 0x129A48);
    // Does nothing unless the file is held, so it may be called repeatedly.
    if (LDBE_Loaded.get(c) == 1) release_effect(c, addr_of::LDBE_OpenBtlEff);
    ret(c, 1);
}

GAME_FUNC(LDBE_IsEnd, 0x129AB0, SIZE_UNKNOWN) {
    enter(c, 0x129AB0);
    ret(c, LoaderWork::request.get(c, work_of(c, LDBE_Task.get(c))) == 3 ? 1 : 0);
}

GAME_FUNC(LDBE_LoadTask, 0x129AD0, SIZE_UNKNOWN) {
    enter(c, 0x129AD0);
    // With false the shared task registers nothing; a finished load just leaves the block held and
    // sets the flag.
    loader_task(c, addr_of::LDBE_LoadTask, arg(c, 0), LDBE_FILE, LDBE_Loaded, false);
}

// (file, index): as LDBA_GetAnmData; nothing calls it.
GAME_FUNC(LDBE_GetEffData, 0x129C00, SIZE_UNKNOWN) {
    enter(c, 0x129C00);
    u32 file = arg(c, 0);
    s32 i = arg<s32>(c, 1);
    ret(c, file + ld<u32>(c, file + 12 + 4 * (u32)i));
}
