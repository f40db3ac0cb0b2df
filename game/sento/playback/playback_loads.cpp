// The playback and victory data load tasks: they read a prepared list of
// disc files (SesLoadFileList, 0xFFFF after the last) into block memory and
// then wait for the battle cameras. The playback load keeps one read queued
// at a time (its next action's data loads while the current one plays) and
// leaves the action's registered animations locked for the scene's play
// start; the victory load queues as much as the disc layer takes.
//
// Each frame a task does one step of its state (work +1):
//   0 count the list and queue     -> 2, or 1 when nothing was accepted
//   1 queue what is not queued yet -> 2 when anything was accepted
//   2 poll                         -> 1 (entries left), 6 (cameras loading), 7 done
//   6 wait for the cameras         -> 7 done
// The tasks never delete themselves; their TaskEnd does.
#include "game/main/core/sys_task.h"
#include "game/sento/playback/load_queue.h"
#include "game/sento/playback/playback_funcs.h"

namespace {
using namespace ses_load;

constexpr u8 STATE_COUNT = 0, STATE_CAMERAS = 6, STATE_DONE = 7, STATES = 8;

struct LoadTask {
    const Off SentoLayout::*self;
    u32 limit;     // reads queued per step
    bool playback;  // the playback load (else the victory load)
};
constexpr LoadTask PLAYBACK{&SentoLayout::SES_EnshutsuSaiseDataLoadTask, 1, true};
constexpr LoadTask VICTORY{&SentoLayout::SES_WinningDataLoadTask, LIST, false};

u32 list_of(EeCtx* c, const SentoLayout& L, u8 mode) {
    return mode == MODE_PACKED ? L.at(c, L.SesPlaybackPackFileList) : L.at(c, L.SesLoadFileList);
}

// The animations registered for the next playback are handed to their
// slots at the play start, which then unlocks and releases each one's
// block. The read itself keeps the block once (the disc layer holds it per
// reference) and leaves it unlocked, so only the lock is taken here: a
// second keep would outlive the play start's release and pin the block.
void lock_animations(EeCtx* c, u32 self, const SentoLayout& L, u32 list, u32 n) {
    u32 rgst = L.at(c, L.SesAnimRgst);
    for (u32 k = 0; k < SesAnimEntry::RGST; k++) {
        u16 file = SesAnimEntry::file.get(c, rgst + SesAnimEntry::SIZE * k);
        if (file == NO_FILE) continue;
        bool listed = false;
        for (u32 i = 0; i < n && !listed; i++) listed = ld<u16>(c, list + 2 * i) == file;
        if (!listed) {
            rt_log("sento", "registered animation file %u is not in the load list: it is not locked", file);
            continue;
        }
        call(c, self, dll_main_calls.FIFO_LockMemory, file_block(c, self, file));
    }
}

void step(EeCtx* c, const SentoLayout& L, const LoadTask& t) {
    u32 self = L.at(c, L.*t.self);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    u8 state = SesLoadWork::state.get(c, w), mode = SesLoadWork::mode.get(c, w);
    if (state >= STATES) return;
    u32 list = list_of(c, L, mode), n = SesLoadWork::files.get(c, w);
    switch (state) {
    case STATE_COUNT:
        reset(c, L);
        start(c, self, L, list, length(c, list), mode, t.limit, w);
        break;
    case STATE_REQUEUE: requeue(c, self, L, list, n, mode, t.limit, w); break;
    case STATE_POLL:
        if (!polled(c, self, L, list, n, w)) break;
        if (t.playback) {
            if (mode != MODE_PACKED) lock_animations(c, self, L, list, n);
            sento_call(c, self, L, L.SEC_StartLoadCameraData);
            SesLoadWork::state.set(c, w, STATE_CAMERAS);
        } else if (sento_call(c, self, L, L.SEC_LoadIsEndCameraData) == 1) {
            finish(c, w, STATE_DONE);
        } else {
            SesLoadWork::state.set(c, w, STATE_CAMERAS);
        }
        break;
    case STATE_CAMERAS:
        if (sento_call(c, self, L, L.SEC_LoadIsEndCameraData) == 1) finish(c, w, STATE_DONE);
        break;
    default: break;  // 3 and 4 (mode 2 runs on states 0-2), 5, 7
    }
}
}  // namespace

// (task record): the playback load, one read at a time.
void SES_EnshutsuSaiseDataLoadTask_body(EeCtx* c, const SentoLayout& L) { step(c, L, PLAYBACK); }

// (task record): the victory load; nothing in the game starts it.
void SES_WinningDataLoadTask_body(EeCtx* c, const SentoLayout& L) { step(c, L, VICTORY); }

SENTO_STAGE_REGISTER(playback_loads, "the playback and victory data load tasks", playback_loads_funcs);
