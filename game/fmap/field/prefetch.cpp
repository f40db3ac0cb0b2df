// The prefetch of the next area: a task with a ring of 20 disc files that
// it reads ahead one at a time, letting each go again at once (a warm
// cache in FIFO memory) or keeping it held until the object loader takes
// it over or the prefetch cancels it.
#include "game/dll_main_calls.h"
#include "game/fmap/field/field_records.h"

using W = FMAP_SakiyomiWork;

namespace {

// The task keeps running in ST_CLOSING until the cancelled reads have ended. ST_END is set just
// before the task is deleted.
constexpr u8 ST_RUNNING = 0, ST_CLOSING = 254, ST_END = 255;
// Both values share the req field with the request numbers, so any negative value there means that
// no read is pending for the entry.
constexpr s16 NO_READ = -1, HELD = -2;
constexpr u32 TASK_PRIO = 24;

// Gives the address of the variable that holds the task record, not the record itself, so that
// callers can both read and clear it.
u32 task_ptr(EeCtx* c, const FieldLayout& L) {
    return L.pair(c, L.FMAP_sakiyomiTaskPtr_hi, L.FMAP_sakiyomiTaskPtr_lo);
}
// The prefetch work, 0 while there is no prefetch.
u32 work(EeCtx* c, const FieldLayout& L) {
    u32 rec = ld<u32>(c, task_ptr(c, L));
    return rec == 0 ? 0 : ld<u32>(c, rec + 4);
}

// Gives up the hold on a file's data: kinds 0 and 1 hold the block under
// the file's FIFO key, kinds 2 and 3 under the file number.
void give_up(EeCtx* c, u32 self, s8 kind, s16 file) {
    if (kind == 0 || kind == 1) {
        // The file number gives the FIFO key, the key gives the handle, and the handle names the
        // block to open.
        s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)(u16)file);
        call(c, self, addr_of::FIFO_OpenMemory, call<u32>(c, self, addr_of::FIFO_GetHandle, key));
    } else if (kind == 2 || kind == 3) {
        call(c, self, dll_main_calls.DISC_RegistTenkai, (u32)(u16)file, 1, 0);
    }
}

// The record must be read for SYS_DelTask before the pointer is cleared. The zero then makes
// work() return 0 and FMAP_sakiyomi_closeIsEnd report 1.
void end_task(EeCtx* c, const FieldLayout& L, u32 self) {
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, task_ptr(c, L)));
    st<u32>(c, task_ptr(c, L), 0);
}

}  // namespace

// Registers the task with a work block of W::SIZE and starts with an empty ring. The record has to
// be stored before FMAP_sakiyomiClear runs, because that finds the ring through work() and does
// nothing while the pointer is 0.
void FMAP_sakiyomi_open_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_sakiyomi_open);
    u32 entry = L.pair(c, L.FMAP_sakiyomiTaskAddr_hi, L.FMAP_sakiyomiTaskAddr_lo);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, entry, W::SIZE, TASK_PRIO);
    W::state.set(c, ld<u32>(c, rec + 4), ST_RUNNING);
    st<u32>(c, task_ptr(c, L), rec);
    call(c, self, L.at(c, L.FMAP_DISC_CancelInit));
    call(c, self, L.at(c, L.FMAP_sakiyomiClear));
}

// Without a prefetch there is nothing to close.
void FMAP_sakiyomi_close_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_sakiyomi_close);
    u32 w = work(c, L);
    if (w == 0) return;
    call(c, self, L.at(c, L.FMAP_readCancelAll));
    // Cancelled reads may need more frames to end. In that case the task finishes the closing, and
    // callers poll FMAP_sakiyomi_closeIsEnd; otherwise the task is deleted right here.
    if (call<s32>(c, self, L.at(c, L.FMAP_DISC_ReadCancelIsEnd)) == 0) {
        W::state.set(c, w, ST_CLOSING);
        return;
    }
    W::state.set(c, w, ST_END);
    end_task(c, L, self);
}

void FMAP_sakiyomi_closeIsEnd_body(EeCtx* c, const FieldLayout& L) {
    ret(c, ld<u32>(c, task_ptr(c, L)) == 0 ? 1 : 0);
}

// Only marks the entries free and rewinds the ring. Running reads and held data are not given up
// here; FMAP_readCancelAll does that.
void FMAP_sakiyomiClear_body(EeCtx* c, const FieldLayout& L) {
    u32 w = work(c, L);
    if (w == 0) return;
    for (u32 i = 0; i < W::ENTRIES; i++) {
        W::file.set(c, w, i, -1);
        W::req.set(c, w, i, NO_READ);
    }
    W::next.set(c, w, 0);
}

// Moves one entry forward: it asks for the read if there is none yet, then checks whether it has
// ended. Kinds 0 and 2 free the entry at the end, while kinds 1 and 3 keep it as HELD.
void FMAP_sakiyomiStep_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_sakiyomiStep);
    u32 i = (u32)(s16)arg(c, 0);
    u32 w = work(c, L);
    s8 kind = W::kind.get(c, w, i);
    if (W::req.get(c, w, i) == NO_READ) {
        s16 file = W::file.get(c, w, i);
        s32 read_kind = 0, key = 0;
        if (kind == 0 || kind == 1) read_kind = 4, key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)(u16)file);
        else if (kind == 2 || kind == 3) read_kind = 2, key = file;
        if (read_kind != 0) {
            if (call<s32>(c, self, dll_main_calls.FIFO_CheckID, key, 0) == 1) {
                W::file.set(c, w, i, -1);  // already in memory
            } else {
                s16 r = (s16)call<s32>(c, self, L.at(c, L.FMAP_DISC_RegistReadFile), (u32)(u16)file, read_kind, -1);
                // No request free, the file's read still being cancelled, or
                // a bad file: tried again in a later frame.
                if (r != -1 && r != -2) W::req.set(c, w, i, r);
            }
        }
    }
    // Still negative when the entry was just freed or got no request. A request made above is
    // already checked in this same call.
    s16 q = W::req.get(c, w, i);
    if (q < 0) return;
    if (call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)q) != 1) return;
    if (kind == 1 || kind == 3) {
        // The file number stays in the entry, so FMAP_sakiyomiRegist refuses a duplicate and
        // FMAP_readCancel can still find the hold.
        W::req.set(c, w, i, HELD);
    } else if (kind == 0 || kind == 2) {
        give_up(c, self, kind, W::file.get(c, w, i));
        W::file.set(c, w, i, -1);
        W::req.set(c, w, i, NO_READ);
    }
}

void FMAP_sakiyomiTask_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_sakiyomiTask);
    call(c, self, L.at(c, L.FMAP_DISC_CancelMain));
    u32 w = work(c, L);
    if (w == 0) return;
    // Skips free and held entries, at most once round the ring, and steps the first one with work
    // left. The break leaves next on that entry, so later frames return to it until it is done,
    // which keeps the reads one at a time.
    for (u32 n = 0; n < W::ENTRIES; n++) {
        s16 i = W::next.get(c, w);
        if (W::file.get(c, w, (u32)i) != -1 && W::req.get(c, w, (u32)i) != HELD) {
            call(c, self, L.at(c, L.FMAP_sakiyomiStep), (s32)i);
            break;
        }
        W::next.set(c, w, (s16)(i + 1 >= (s16)W::ENTRIES ? 0 : i + 1));
    }
    u8 state = W::state.get(c, w);
    if (state == ST_CLOSING) {
        // Repeated in each closing frame, because FMAP_sakiyomiRegist looks only at the work and
        // not at its state, so a file can still enter the ring.
        call(c, self, L.at(c, L.FMAP_readCancelAll));
        if (call<s32>(c, self, L.at(c, L.FMAP_DISC_ReadCancelIsEnd)) == 0) return;
        W::state.set(c, w, ST_END);
    } else if (state != ST_END) {
        return;
    }
    end_task(c, L, self);
}

// Queues a file unless an object slot or the ring already has it. A file number of -1 is never
// queued: it matches a free entry in the duplicate check, or finds the ring full.
void FMAP_sakiyomiRegist_body(EeCtx* c, const FieldLayout& L) {
    s16 file = (s16)arg(c, 0);
    s8 kind = (s8)arg(c, 1);
    u32 w = work(c, L);
    if (w == 0) return;
    u32 slots = L.pair(c, L.FMAP_objSlotTbl_hi, L.FMAP_objSlotTbl_lo);
    for (u32 j = 0; j < FMAP_ObjSlot::COUNT; j++)
        if ((s16)FMAP_ObjSlot::file.get(c, slots + j * FMAP_ObjSlot::SIZE) == file) return;
    for (u32 i = 0; i < W::ENTRIES; i++)
        if (W::file.get(c, w, i) == file) return;
    s32 i = W::next.get(c, w);
    // Looks for a free entry from next onwards. With next at 18 and entries 18 and 19 taken, i
    // goes 18, 19, 0 and the file lands in entry 0 if that is free.
    for (u32 n = 0; W::file.get(c, w, (u32)i) != -1; n++) {
        if (n == W::ENTRIES - 1) return;  // the ring is full
        i = i + 1 >= (s32)W::ENTRIES ? 0 : i + 1;
    }
    W::file.set(c, w, (u32)i, file);
    W::req.set(c, w, (u32)i, NO_READ);
    W::kind.set(c, w, (u32)i, kind);
}

void FMAP_readCancel_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_readCancel);
    s16 file = (s16)arg(c, 0);
    u32 w = work(c, L);
    if (w == 0) return;
    for (u32 i = 0; i < W::ENTRIES; i++) {
        if (W::file.get(c, w, i) != file) continue;
        s16 q = W::req.get(c, w, i);
        s8 kind = W::kind.get(c, w, i);
        if (q == HELD) {
            if (kind == 1 || kind == 3) give_up(c, self, kind, file);
        } else if (q != NO_READ) {
            // A read that finished in the meantime is let go like a
            // completed one; one still running is cancelled.
            if (call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)q) == 1) give_up(c, self, kind, file);
            else
                call(c, self, L.at(c, L.FMAP_DISC_ReadCancel), (s32)q, (u32)(u16)file);
        }
        // The entry is free at once, even if the cancelled read is still ending;
        // FMAP_DISC_ReadCancelIsEnd is what tells when that is over.
        W::req.set(c, w, i, NO_READ);
        W::file.set(c, w, i, -1);
    }
}

void FMAP_readCancelAll_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_readCancelAll);
    u32 w = work(c, L);
    if (w == 0) return;
    for (u32 i = 0; i < W::ENTRIES; i++) {
        s16 file = W::file.get(c, w, i);
        if (file != -1) call(c, self, L.at(c, L.FMAP_readCancel), (s32)file);
    }
}

namespace {
// Instantiated per field layout, so that each body runs with the addresses of its own layout.
template <const FieldLayout& L>
constexpr LayoutFunc field_prefetch_funcs[] = {
    {&L.FMAP_sakiyomi_open, 68, layout_entry<L, FMAP_sakiyomi_open_body>},
    {&L.FMAP_sakiyomi_close, 96, layout_entry<L, FMAP_sakiyomi_close_body>},
    {&L.FMAP_sakiyomi_closeIsEnd, 16, layout_entry<L, FMAP_sakiyomi_closeIsEnd_body>},
    {&L.FMAP_sakiyomiClear, 88, layout_entry<L, FMAP_sakiyomiClear_body>},
    {&L.FMAP_sakiyomiStep, 592, layout_entry<L, FMAP_sakiyomiStep_body>},
    {&L.FMAP_sakiyomiTask, 272, layout_entry<L, FMAP_sakiyomiTask_body>},
    {&L.FMAP_sakiyomiRegist, 280, layout_entry<L, FMAP_sakiyomiRegist_body>},
    {&L.FMAP_readCancel, 420, layout_entry<L, FMAP_readCancel_body>},
    {&L.FMAP_readCancelAll, 136, layout_entry<L, FMAP_readCancelAll_body>},
};
}  // namespace
MAP_IMAGES_REGISTER(field_prefetch, "the prefetch", field_prefetch_funcs, field);
