// The robot loader task: per part entry, one state machine for the model
// file and one for the texture file; finished entries are registered and
// attached to the robot, and a slot's request ends when all are idle. Also
// the registration, removal and cancel of a slot's parts.
#include "game/main/b3d/b3d.h"
#include "game/main/core/disc.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_error.h"

namespace {
using PI = LDVREKPartsInfo;
using W = LDVREKWork;
constexpr u32 MSG_HEADER = 0x3B8928, MSG_NOT_DICT = 0x3B88F8, MSG_LIGHT1 = 0x3B8958, MSG_LIGHT2 = 0x3B8990;
// These share the request fields with real ids, so they must be tested before a request is used as
// an id. NONE also marks an empty number field.
constexpr u16 NONE = 0xFFFF, REMOVE = 0xFFFE, DROP = 0xFFFD;
// A read goes from IDLE to READING to DONE and back to IDLE. CANCELLING waits for the disc to
// confirm the cancel, and NOT_QUEUED keeps the request for another try.
constexpr u8 IDLE = 0, READING = 1, CANCELLING = 2, NOT_QUEUED = 3, DONE = 4;

u32 info(u32 i) { return LDVREK_PARTS_INFO + LDVREK_PARTS_INFO_SIZE * i; }
u32 lights(u32 i) { return LDVREK_LightMode.at(2 * i); }  // lightMode, then lightCount

// The model file of id d for part entry j, from the file table of j's range.
u16 model_file(EeCtx* c, u32 j, u16 d) {
    // Ids of entries 6 to 11 count from 412 and those of 12 to 15 from 351, with 4 bytes per table
    // row. Entry 7 with id 415 reads 12 bytes into the second table.
    if (j <= 5) return ld<u16>(c, 0x286080 + 4u * d);
    if (j <= 11) return ld<u16>(c, 0x286878 + 4u * (u32)(d - 412));
    return ld<u16>(c, 0x286780 + 4u * (u32)(d - 351));
}
u32 block_of(EeCtx* c, u32 at, u16 file) {
    return call<u32>(c, at, addr_of::FIFO_GetHandle, call<u32>(c, at, addr_of::DISC_GetFifoId, (u32)file));
}
void release(EeCtx* c, u32 at, u16 file) {
    // Gives back the memory block of a read file: unlocked first, then opened for reuse. Its
    // contents must not be needed after this.
    u32 b = block_of(c, at, file);
    call(c, at, FIFO_UnLockMemory, b);
    call(c, at, addr_of::FIFO_OpenMemory, b);
}

// One part entry of one slot, as the task's passes step it.
struct Entry {
    EeCtx* c;
    u32 at, work, p, i, j;
    // Shared by all entries of the slot during one run of the task; it tells LDVREK_LoadTask that
    // a part was registered.
    bool& registered;
    // Mode 1 registers what was read and mode 0 gives it back once read. Mode 2 is the resting
    // value set at start, on removal and on cancel.
    u8 load_mode() const { return W::loadMode.get(c, work, i); }
    void remove_parts() const { call(c, at, addr_of::LDVREK_RemovePart, work, i, j); }

    void start_model(u16 d) const {
        s32 r = call<s32>(c, at, addr_of::_DISC_RegistReadFile, (u32)model_file(c, j, d), 4u, 0xFFFFFFFFu);
        PI::modelReadReq.set(c, p, j, (s8)r);
        // A negative request number means the read was not queued. The wanted id stays in
        // modelReqNo, so the next pass tries again.
        if ((s8)r < 0) return PI::modelState.set(c, p, j, NOT_QUEUED);
        PI::modelState.set(c, p, j, READING);
        // From here the id counts as being read, not as wanted; modelNo changes only when the part
        // is registered.
        PI::modelReadNo.set(c, p, j, d);
        PI::modelReqNo.set(c, p, j, NONE);
    }
    // Works like start_model, except that a texture request is already a file number and needs no
    // table.
    void start_tex(u16 f) const {
        s32 r = call<s32>(c, at, addr_of::_DISC_RegistReadFile, (u32)f, 4u, 0xFFFFFFFFu);
        PI::texReadReq.set(c, p, j, (s8)r);
        if ((s8)r < 0) return PI::texState.set(c, p, j, NOT_QUEUED);
        PI::texState.set(c, p, j, READING);
        PI::texReadNo.set(c, p, j, f);
        PI::texReqNo.set(c, p, j, NONE);
    }
    // The request of an idle model entry, with or without the comparison.
    void model_request(u16 w, bool compare) const {
        // REMOVE takes the attached part away and empties modelNo, while DROP only forgets the
        // request and leaves an attached part in place.
        if (w == REMOVE) {
            remove_parts();
            PI::modelReqNo.set(c, p, j, NONE);
            PI::modelNo.set(c, p, j, NONE);
            PI::modelState.set(c, p, j, IDLE);
        } else if (w == DROP) {
            PI::modelReqNo.set(c, p, j, NONE);
            PI::modelState.set(c, p, j, IDLE);
        } else if (w == NONE) {
        } else if (compare && (w == PI::modelNo.get(c, p, j) || w == PI::modelReadNo.get(c, p, j))) {
            // The wanted model is already registered or being read, so the request is met without
            // a new read.
            PI::modelReqNo.set(c, p, j, NONE);
        } else {
            start_model(w);
        }
    }
    // Registration needs both files, and whichever step sees the second one finish does it. If the
    // texture came first, it waits in DONE until this method finds both done; if the model came
    // first, tex_complete registers the pair.
    void model_complete() const {
        u8 ms = PI::modelState.get(c, p, j), ts = PI::texState.get(c, p, j);
        if (ms == DONE && ts == DONE && load_mode() == 1) {
            if (PI::modelNo.get(c, p, j) != PI::modelReadNo.get(c, p, j)) {
                // LDVREK_RegistParts takes its files from modelReadNo and texReadNo, so these are
                // copied and cleared only after the call.
                call(c, at, addr_of::LDVREK_RegistParts, work, i, j);
                PI::modelNo.set(c, p, j, PI::modelReadNo.get(c, p, j));
                PI::texNo.set(c, p, j, PI::texReadNo.get(c, p, j));
            } else {
                // Registered already: both read blocks are given back.
                release(c, at, model_file(c, j, PI::modelReadNo.get(c, p, j)));
                release(c, at, PI::texReadNo.get(c, p, j));
            }
            PI::modelReadNo.set(c, p, j, NONE);
            PI::texReadNo.set(c, p, j, NONE);
            PI::modelState.set(c, p, j, IDLE);
            PI::texState.set(c, p, j, IDLE);
            // Set even when the model was already in place, so that the slot still reaches status
            // 3.
            registered = true;
        } else if (ms == DONE && load_mode() == 0) {
            // A read-only load: the file has been through memory and its block is given back
            // without building a model.
            release(c, at, model_file(c, j, PI::modelReadNo.get(c, p, j)));
            PI::modelReadNo.set(c, p, j, NONE);
            PI::modelState.set(c, p, j, IDLE);
        }
        PI::modelReqNo.set(c, p, j, NONE);
    }
    void model_step() const {
        // In the switch, a return ends the step and a break goes on to the shared part below,
        // which compares the finished or running read with the request.
        u16 w = PI::modelReqNo.get(c, p, j);
        switch (PI::modelState.get(c, p, j)) {
        case IDLE:
        case NOT_QUEUED:  // a read that found no free request is asked for again
            return model_request(w, true);
        case READING:
            if (call<s32>(c, at, addr_of::DISC_ReadEndChk, (s32)PI::modelReadReq.get(c, p, j)) == 1) {
                PI::modelState.set(c, p, j, DONE);
                // The file that has just arrived is the one asked for, so the request is met.
                if (w == PI::modelReadNo.get(c, p, j)) PI::modelReqNo.set(c, p, j, NONE);
            }
            break;
        case CANCELLING:
            if (call<s32>(c, at, DISC_CancelChk, (s32)PI::modelReadReq.get(c, p, j)) == 1) {
                PI::modelState.set(c, p, j, IDLE);
                PI::modelReadNo.set(c, p, j, NONE);
                // The request was kept during the cancel and is acted on now. The comparison is
                // left out, so even the registered id is read again.
                model_request(w, false);
            }
            return;
        case DONE:
            break;
        default:
            return;
        }
        // Read again because the switch may just have cleared the request.
        w = PI::modelReqNo.get(c, p, j);
        if (w == NONE || w == PI::modelNo.get(c, p, j)) return model_complete();
        u8 now = PI::modelState.get(c, p, j);
        // The finished file is no longer wanted: its block is given back before the new request
        // starts.
        if (now == DONE) {
            u16 rn = PI::modelReadNo.get(c, p, j);
            if (rn != NONE) release(c, at, model_file(c, j, rn));  // no read id: nothing to give back
            PI::modelReadNo.set(c, p, j, NONE);
            PI::modelState.set(c, p, j, IDLE);
            model_request(w, false);
        } else if (now == READING) {
            // A different id cancels the running read. If the disc does not accept the cancel, the
            // state stays READING and the next pass asks again; the request is kept meanwhile.
            if (w == PI::modelReadNo.get(c, p, j)) PI::modelReqNo.set(c, p, j, NONE);
            else if (call<s32>(c, at, addr_of::DISC_ReadCancel, (s32)PI::modelReadReq.get(c, p, j)) == 1)
                PI::modelState.set(c, p, j, CANCELLING);
        }
    }

    void tex_request(u16 w) const {
        if (w == DROP) {
            // A dropped texture that still has a read number owns a block, which is given back
            // here before the number is lost.
            if (PI::texReadNo.get(c, p, j) != NONE) {
                release(c, at, PI::texReadNo.get(c, p, j));
                PI::texReadNo.set(c, p, j, NONE);
            }
            PI::texReqNo.set(c, p, j, NONE);
            PI::texState.set(c, p, j, IDLE);
        } else if (w == NONE) {
        } else if (PI::texReadNo.get(c, p, j) == NONE || PI::texReadReq.get(c, p, j) < 0) {
            start_tex(w);
        } else {
            PI::texReqNo.set(c, p, j, NONE);
        }
    }
    void tex_complete() const {
        u8 ms = PI::modelState.get(c, p, j), ts = PI::texState.get(c, p, j);
        // In mode 1 a finished texture is left in DONE until its model is ready. In mode 0 it does
        // not depend on the model and is given back at once.
        if (ms != DONE) {
            if (ts == DONE && load_mode() == 0) {
                release(c, at, PI::texReadNo.get(c, p, j));
                PI::texReadNo.set(c, p, j, NONE);
                PI::texState.set(c, p, j, IDLE);
            }
        } else if (ts == DONE) {
            if (load_mode() == 1) {
                // Reached when the model finished before the texture; the same hand-over as in
                // model_complete, with the read numbers cleared after the call.
                registered = true;
                call(c, at, addr_of::LDVREK_RegistParts, work, i, j);
                PI::modelNo.set(c, p, j, PI::modelReadNo.get(c, p, j));
                PI::texNo.set(c, p, j, PI::texReadNo.get(c, p, j));
                PI::texSpare.set(c, p, j, NONE);
            } else {
                release(c, at, PI::texReadNo.get(c, p, j));
                PI::texReadReq.set(c, p, j, -1);
            }
            PI::modelReadNo.set(c, p, j, NONE);
            PI::texReadNo.set(c, p, j, NONE);
            PI::modelState.set(c, p, j, IDLE);
            PI::texState.set(c, p, j, IDLE);
        }
        PI::texReqNo.set(c, p, j, NONE);
    }
    void tex_step() const {
        u16 w = PI::texReqNo.get(c, p, j);
        switch (PI::texState.get(c, p, j)) {
        case IDLE:
        case NOT_QUEUED:
            return tex_request(w);
        case READING:
            if (call<s32>(c, at, addr_of::DISC_ReadEndChk, (s32)PI::texReadReq.get(c, p, j)) == 1) {
                PI::texState.set(c, p, j, DONE);
                // While the model's read is being cancelled the request is kept, so the code below
                // gives this file back and reads it again.
                if (PI::modelState.get(c, p, j) != CANCELLING && w == PI::texReadNo.get(c, p, j))
                    PI::texReqNo.set(c, p, j, NONE);
            }
            break;
        case CANCELLING:
            if (call<s32>(c, at, DISC_CancelChk, (s32)PI::texReadReq.get(c, p, j)) == 1) {
                PI::texState.set(c, p, j, IDLE);
                PI::texReadNo.set(c, p, j, NONE);
                // DROP ends here with the entry idle; a real file number starts its read now that
                // the old one is gone.
                if (w == DROP) PI::texReqNo.set(c, p, j, NONE);
                else if (w != NONE) start_tex(w);
            }
            return;
        case DONE:
            break;
        default:
            return;
        }
        w = PI::texReqNo.get(c, p, j);
        // No request is left, so the texture can be paired with its model or given back.
        if (w == NONE) return tex_complete();
        u8 now = PI::texState.get(c, p, j);
        if (now == DONE) {
            u16 rn = PI::texReadNo.get(c, p, j);
            // The file was read for an older request; its block is released before its number is
            // cleared.
            if (rn != NONE) release(c, at, rn);
            PI::texReadNo.set(c, p, j, NONE);
            if (w == DROP) {
                PI::texReqNo.set(c, p, j, NONE);
                PI::texState.set(c, p, j, IDLE);
            } else {
                start_tex(w);
            }
        } else if (now == READING) {
            // A running texture read is cancelled only along with its model's read. Otherwise a
            // different request waits: with file 40 being read and 50 wanted, 40 runs to its end,
            // is released in the DONE branch, and 50 starts.
            if (PI::modelState.get(c, p, j) == CANCELLING) {
                if (call<s32>(c, at, addr_of::DISC_ReadCancel, (s32)PI::texReadReq.get(c, p, j)) == 1)
                    PI::texState.set(c, p, j, CANCELLING);
            } else if (w == PI::texReadNo.get(c, p, j)) {
                PI::texReqNo.set(c, p, j, NONE);
            }
        }
    }
};

// The mount position of equipment entry k of unit u; 5 for a stocked unit.
u16 mount_position(EeCtx* c, u16 u, u32 k) {
    // Units 26 to 70 return a fixed 5, which is not below 2, so LDVREK_RegistParts never makes a
    // hand model for them.
    u32 list;
    if (u < 6) list = GlbVrekRec::at(GlbSlotChara(c, u)) + GlbVrekRec::equip;
    else if (u < 26) list = GlbVrekRec::at(u - 6) + GlbVrekRec::equip;
    else if (u < 71) return 5;
    else list = GlbEnemyVrekRec::at(u - 71) + GlbEnemyVrekRec::equip;
    return GlbEquipEntry::pos.get(c, GlbEquipEntry::at(list, k));
}

u32 light_row(u16 b) {
    return b < LDVREK_ENEMY_BODY ? LDVREK_LIGHT_ROWS + 3u * b : LDVREK_ENEMY_LIGHT_ROWS + 3u * (b - LDVREK_ENEMY_BODY);
}

// Item n of the body pack at `pack`, which must lie inside its block of
// `size` bytes: an item that would pass the end is the header stop.
u32 pack_item(EeCtx* c, u32 at, u32 pack, u32 size, u32 n) {
    // Offset word n lies at 12 + 4 * n and must fit whole: item 3 uses bytes 24 to 27, so the pack
    // needs at least 28 bytes. This runs before the word is read.
    if (size < 12 || 4 * n + 16 > size) sys_error2(c, at, MSG_HEADER);
    u32 item = call<u32>(c, at, addr_of::LDVREK_GetPartsData, pack, n);
    // Unsigned, so an offset that points before the pack becomes huge and fails the next test.
    u32 off = item - pack;
    // An item has a 12-byte header with its length in the second word. The offset is tested first,
    // since it protects both the load and the subtraction. In a pack of 1000 bytes, an item at 900
    // may hold at most 88 bytes after its header.
    if (off > size - 12 || ld<u32>(c, item + 4) > size - 12 - off) sys_error2(c, at, MSG_HEADER);
    return item;
}

// A texture-dictionary chunk, or the game's stop with `msg`.
void check_dict(EeCtx* c, u32 at, u32 chunk, u32 msg, u32 v1, u32 v2) {
    // Guest memory for the chunk type that the stream call writes; 22 is the type accepted below.
    GuestFrame f(c, 0x10);
    if (call<s32>(c, at, main_calls.B3D_StreamGetType, chunk, f.addr()) != 1) sys_error2(c, at, MSG_HEADER);
    if (ld<u32>(c, f.addr()) != 22) sys_error2(c, at, msg, v1, v2);
}

// Requests and read numbers are left alone, so a request already stored for the entry survives the
// removal of its old part.
void clear_entry(EeCtx* c, u32 p, u32 j) {
    PI::modelNo.set(c, p, j, NONE);
    PI::modelState.set(c, p, j, IDLE);
    PI::modelReadReq.set(c, p, j, -1);
    PI::texNo.set(c, p, j, NONE);
    PI::texState.set(c, p, j, IDLE);
    PI::texReadReq.set(c, p, j, -1);
    PI::texSpare.set(c, p, j, NONE);
}
}  // namespace

GAME_FUNC(LDVREK_TaskStart, 0x129DE0, SIZE_UNKNOWN) {
    enter(c, 0x129DE0);
    u16 prio = arg<u16>(c, 0);
    u32 t = call<u32>(c, addr_of::LDVREK_TaskStart, addr_of::SYS_RgstTask, addr_of::LDVREK_LoadTask, 22u, (u32)prio);
    // Kept so that the other functions can reach the work record through the word at offset 4 of
    // the task.
    LDVREK_Task.set(c, t);
    u32 w = ld<u32>(c, t + 4);
    for (u32 i = 0; i < 3; i++) {
        W::slotRequest.set(c, w, i, 0);
        // No unit is assigned yet; the loader later splits this word into a class and a unit
        // number.
        W::unitWord.set(c, w, i, 0xFFFF);
        W::stat.set(c, w, i, 0);
        W::loadMode.set(c, w, i, 2);
    }
    ret(c, 1);
}

GAME_FUNC(LDVREK_LoadTask, 0x12BED0, SIZE_UNKNOWN) {
    enter(c, 0x12BED0);
    u32 task = arg(c, 0), work = ld<u32>(c, task + 4);
    for (u32 i = 0; i < 3; i++) {
        u16 req = W::slotRequest.get(c, work, i);
        // A close request ends the whole task, so the slots after this one are not stepped.
        if (req == 2) {
            call(c, addr_of::LDVREK_LoadTask, addr_of::SYS_DelTask, LDVREK_Task.get(c));
            LDVREK_Status.set(c, 0);
            return;
        }
        if (req != 1) continue;
        bool registered = false;
        u32 p = info(i);
        // All model entries are stepped before the texture entries, so tex_step sees the model
        // states of this same pass: a model finished now can be registered now, and a cancelled
        // model can take its texture's read with it.
        for (u32 j = 0; j < 16; j++) Entry{c, addr_of::LDVREK_LoadTask, work, p, i, j, registered}.model_step();
        for (u32 j = 0; j < 16; j++) Entry{c, addr_of::LDVREK_LoadTask, work, p, i, j, registered}.tex_step();
        // An entry is busy while a read is open or a request is waiting, so one that is IDLE with
        // a request left still holds the slot.
        bool busy = false;
        for (u32 j = 0; j < 16 && !busy; j++)
            busy = PI::modelState.get(c, p, j) != IDLE || PI::modelReqNo.get(c, p, j) != NONE;
        for (u32 j = 0; j < 16 && !busy; j++)
            busy = PI::texState.get(c, p, j) != IDLE || PI::texReqNo.get(c, p, j) != NONE;
        if (busy) {
            LDVREK_Status.set(c, 2);
            continue;
        }
        u8 mode = W::loadMode.get(c, work, i);
        // Mode 1 gives status 3 only if a part was registered in this pass; otherwise the old
        // status stays.
        if (mode == 1 && registered) W::stat.set(c, work, i, 3);
        else if (mode == 0) W::stat.set(c, work, i, 2);
        LDVREK_Status.set(c, 1);
        // The slot is skipped from now on until a new request of 1 is stored; its loaded parts
        // stay in place.
        W::slotRequest.set(c, work, i, 0);
    }
}

GAME_FUNC(LDVREK_GetPartsData, 0x12E288, SIZE_UNKNOWN) {
    enter(c, 0x12E288);
    u32 pack = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    // Offsets count from the start of the pack, and their table begins after 12 bytes: item 2 is
    // found through the word at pack + 20. No range is tested here; pack_item does that for the
    // body pack.
    ret(c, pack + ld<u32>(c, pack + 12 + 4 * (u32)n));
}

GAME_FUNC(LDVREK_AddPartsGeometry, 0x12DC68, SIZE_UNKNOWN) {
    enter(c, 0x12DC68);
    u8 i = arg<u8>(c, 0), j = arg<u8>(c, 1);
    // Uses the id being read, not the registered one, so it must run before modelReadNo is
    // cleared.
    u32 r = ld<u8>(c, LDVREK_ENEMY_CLASS + PI::modelReadNo.get(c, info(i), j));
    for (u32 n = 0; n < 31; n++) {
        // The table has 31 bytes per class, one per geometry row, and a 1 selects the row.
        if (ld<u8>(c, 0x287530 + 31 * r + n) != 1) continue;
        s32 node = ld<s8>(c, 0x2874B8 + n);
        // Adds the geometry from model 25, the temporary one, to the slot's main model under the
        // same node number.
        call(c, addr_of::LDVREK_AddPartsGeometry, main_calls.B3D_AddGeometry, (s32)i + 1, node, 25, node);
    }
    // Frees number 25, which the next part of any slot is loaded into.
    call(c, addr_of::LDVREK_AddPartsGeometry, main_calls.B3D_DelModel, 25);
}

// (work, slot index, part entry): the entry's two read files become a
// texture dictionary and a model attached to the robot.
GAME_FUNC(LDVREK_RegistParts, 0x12CE20, SIZE_UNKNOWN) {
    enter(c, 0x12CE20);
    u32 work = arg(c, 0);
    u8 i = arg<u8>(c, 1), j = arg<u8>(c, 2);
    u32 p = info(i);
    auto& lw = main_calls;
    u16 d = PI::modelReadNo.get(c, p, j);
    // The old part goes first, because the new one uses the same dictionary number.
    if (PI::modelNo.get(c, p, j) != NONE)
        call(c, addr_of::LDVREK_RegistParts, addr_of::LDVREK_RemovePart, work, (u32)i, (u32)j);
    u16 mfile = model_file(c, j, d), tfile = PI::texReadNo.get(c, p, j);
    u32 A = block_of(c, addr_of::LDVREK_RegistParts, mfile), B = block_of(c, addr_of::LDVREK_RegistParts, tfile);
    u32 txd = call<u32>(c, addr_of::LDVREK_RegistParts, addr_of::FIFO_GetAddress, B);
    // Checked before it is used as a dictionary; the part and file numbers go along for the
    // message.
    check_dict(c, addr_of::LDVREK_RegistParts, txd, MSG_NOT_DICT, d, tfile);
    u32 pack = call<u32>(c, addr_of::LDVREK_RegistParts, addr_of::FIFO_GetAddress, A);
    // Only the body file is a pack of several items and needs its size for the range checks; for
    // other entries the file itself is the model.
    u32 size = j == 0 ? call<u32>(c, addr_of::LDVREK_RegistParts, FIFO_GetSize,
                                  call<u32>(c, addr_of::LDVREK_RegistParts, addr_of::DISC_GetFifoId, (u32)mfile))
                      : 0;
    u32 m = j == 0 ? pack_item(c, addr_of::LDVREK_RegistParts, pack, size, 0) : pack;
    // Each slot has 22 dictionary numbers: 16 for the parts and 6 for the lights. Entry 3 of slot
    // index 1 gets 25. These are separate from the model numbers.
    s32 dict = 22 * i + j;
    call(c, addr_of::LDVREK_RegistParts, lw.B3D_SetTextureDictionary, txd, dict);
    u16 uw = W::unitWord.get(c, work, i);
    // The top two bits are the class and the low 14 the unit: 0x8005 is class 2, unit 5.
    u32 cls = uw >> 14;
    u16 unit = uw & 0x3FFF;
    if (cls == 2) {
        // Class 2 loads the file straight into the slot's main model, with no joining.
        call(c, addr_of::LDVREK_RegistParts, lw.B3D_SetModel, m, dict, (s32)i + 1);
    } else {
        // Only equipment entries with a mount position below 2 become the slot's hand model. The
        // range test comes first, since j - 6 would wrap for smaller entries.
        bool hand = j >= 6 && j <= 11 && mount_position(c, unit, j - 6u) < 2;
        call(c, addr_of::LDVREK_RegistParts, lw.B3D_SetModel, m, dict, hand ? 22 + (s32)i : 25);
        // Class 1 merges the part's geometry into the main model; the hand model and the other
        // classes go through LDVREK_JoinPart.
        if (cls == 1 && !hand) call(c, addr_of::LDVREK_RegistParts, addr_of::LDVREK_AddPartsGeometry, (u32)i, (u32)j);
        else call(c, addr_of::LDVREK_RegistParts, addr_of::LDVREK_JoinPart, work, (u32)i, (u32)j);
    }
    if (j == 0) {
        u32 row = light_row(d);
        u32 count = 0;
        // The count is needed before the loop below, as it gives the distance to the second
        // variant.
        for (u32 k = 0; k < 3; k++) count += ld<u8>(c, row + k) != 0;
        st<u8>(c, lights(i) + 1, (u8)count);
        // Light dictionaries follow the slot's 16 part dictionaries, and light models follow main
        // models 1 to 3, six per slot.
        s32 t = 22 * i + 16, s = 6 * i + 4;
        u32 spare = (u32)(s32)(s16)PI::texSpare.get(c, p, 0);
        for (u32 k = 0; k < 3; k++) {
            u8 r = ld<u8>(c, row + k);
            if (!r) continue;
            // A row byte is the item number of the light's model, and its dictionary is the next
            // item.
            u32 mk = pack_item(c, addr_of::LDVREK_RegistParts, pack, size, r),
                xk = pack_item(c, addr_of::LDVREK_RegistParts, pack, size, r + 1u);
            check_dict(c, addr_of::LDVREK_RegistParts, xk, MSG_LIGHT1, d, spare);
            call(c, addr_of::LDVREK_RegistParts, lw.B3D_SetTextureDictionary, xk, t);
            call(c, addr_of::LDVREK_RegistParts, lw.B3D_SetModel, mk, t, s);
            // Bodies below the enemy ids carry a second variant after all items of the first. With
            // row bytes 1, 3, 0 the count is 2: the first variant is items 1 to 4 and the second 5
            // to 8. Three lights in two variants fill the slot's six model numbers exactly.
            if (d < LDVREK_ENEMY_BODY) {
                u32 m2 = pack_item(c, addr_of::LDVREK_RegistParts, pack, size, r + 2 * count);
                u32 x2 = pack_item(c, addr_of::LDVREK_RegistParts, pack, size, r + 2 * count + 1);
                check_dict(c, addr_of::LDVREK_RegistParts, x2, MSG_LIGHT2, d, spare);
                call(c, addr_of::LDVREK_RegistParts, lw.B3D_SetTextureDictionary, x2, t + (s32)count);
                call(c, addr_of::LDVREK_RegistParts, lw.B3D_SetModel, m2, t + (s32)count, s + (s32)count);
            }
            t++, s++;
        }
    }
    // Both blocks are given back last, because the dictionaries and models above are built from
    // addresses inside them. The caller must not release them again; it clears the read numbers
    // and states.
    call(c, addr_of::LDVREK_RegistParts, FIFO_UnLockMemory, B);
    call(c, addr_of::LDVREK_RegistParts, addr_of::FIFO_OpenMemory, B);
    PI::texReadReq.set(c, p, j, -1);
    call(c, addr_of::LDVREK_RegistParts, FIFO_UnLockMemory, A);
    call(c, addr_of::LDVREK_RegistParts, addr_of::FIFO_OpenMemory, A);
}

// (slot number, what) -> 1: bit 0 everything, else bit 1 entries 12-15 and
// bit 2 entries 6-9. A slot number outside 1 to 3 changes nothing.
GAME_FUNC(LDVREK_RemoveModel, 0x12B528, SIZE_UNKNOWN) {
    enter(c, 0x12B528);
    u8 n = arg<u8>(c, 0), what = arg<u8>(c, 1);
    if (n < 1 || n > 3) return ret(c, 1);
    u32 i = n - 1u, p = info(i), work = ld<u32>(c, LDVREK_Task.get(c) + 4);
    auto& lw = main_calls;
    // Bit 0 takes the place of the other bits, so 7 does the same as 1.
    if (what & 1) {
        // Body number, light mode and count are read before being reset, because they tell which
        // light models and dictionaries exist.
        u16 b = PI::modelNo.get(c, p, 0);
        u8 mode = ld<u8>(c, lights(i)), count = ld<u8>(c, lights(i) + 1);
        if (b != NONE) {
            u32 row = light_row(b);
            s32 t = 22 * (s32)i + 16, s = 6 * (s32)i + 4;
            for (u32 k = 0; k < 3; k++) {
                if (!ld<u8>(c, row + k)) continue;
                // The joined variant is detached from the main model before it is deleted; mode 2
                // means the first variant and mode 1 the second.
                if (mode == 2) call(c, addr_of::LDVREK_RemoveModel, lw.B3D_RemoveChildModel, s);
                else if (mode == 1) call(c, addr_of::LDVREK_RemoveModel, lw.B3D_RemoveChildModel, s + count);
                call(c, addr_of::LDVREK_RemoveModel, lw.B3D_DelModel, s);
                call(c, addr_of::LDVREK_RemoveModel, lw.B3D_DelTextureDictionary, t);
                if (b < LDVREK_ENEMY_BODY) {
                    call(c, addr_of::LDVREK_RemoveModel, lw.B3D_DelModel, s + count);
                    call(c, addr_of::LDVREK_RemoveModel, lw.B3D_DelTextureDictionary, t + count);
                }
                t++, s++;
            }
        }
        st<u8>(c, lights(i), 0);
        st<u8>(c, lights(i) + 1, 0);
        u8 hand = PI::handEntry.get(c, p);
        // handEntry counts from the first equipment entry, so 2 means part entry 8.
        if (hand != 0xFF && PI::modelNo.get(c, p, 6u + hand) != NONE) {
            call(c, addr_of::LDVREK_RemoveModel, lw.B3D_RemoveChildModel, 22 + (s32)i);
            call(c, addr_of::LDVREK_RemoveModel, lw.B3D_DelModel, 22 + (s32)i);
        }
        PI::handEntry.set(c, p, 0xFF);
        // The main model is emptied of geometry before it is deleted, and the part dictionaries
        // follow after the models.
        call(c, addr_of::LDVREK_RemoveModel, lw.B3D_RemoveGeometry, (s32)n, -1);
        call(c, addr_of::LDVREK_RemoveModel, lw.B3D_DelModel, (s32)n);
        LDVREK_Cloned.set(c, i, 0);
        for (u32 j = 0; j < 16; j++) {
            if (PI::modelNo.get(c, p, j) == NONE) continue;
            call(c, addr_of::LDVREK_RemoveModel, lw.B3D_DelTextureDictionary, 22 * (s32)i + (s32)j);
            clear_entry(c, p, j);
        }
    } else {
        auto range = [&](u32 from, u32 to) {
            for (u32 j = from; j <= to; j++) {
                if (PI::modelNo.get(c, p, j) == NONE) continue;
                // The part is removed while its record is still filled; clear_entry then empties
                // the record.
                call(c, addr_of::LDVREK_RemoveModel, addr_of::LDVREK_RemovePart, work, i, j);
                clear_entry(c, p, j);
            }
        };
        if (what & 2) range(12, 15);
        if (what & 4) range(6, 9);
    }
    // Done for partial removals too: the slot loses its loaded status and goes back to the resting
    // mode.
    W::stat.set(c, work, i, 0);
    W::loadMode.set(c, work, i, 2);
    LDVREK_JointFlag.set(c, i, 1);
    ret(c, 1);
}

// (slot number) -> 2: a built robot deleted, every entry's request dropped.
GAME_FUNC(LDVREK_LoadCancel, 0x12B8E8, SIZE_UNKNOWN) {
    enter(c, 0x12B8E8);
    u8 n = arg<u8>(c, 0);
    if (n < 1 || n > 3) return ret(c, 2);
    u32 i = n - 1u, p = info(i);
    // Any set bit 0 removes the whole robot, so 7 clears the models, lights and part records.
    if (LDVREK_Cloned.get(c, i) == 1) call(c, addr_of::LDVREK_LoadCancel, addr_of::LDVREK_RemoveModel, (u32)n, 7u);
    for (u32 j = 0; j < 16; j++) {
        // Nothing is stopped here. The loader task acts on DROP when it next steps this slot: it
        // cancels running model reads and gives finished blocks back.
        PI::modelReqNo.set(c, p, j, DROP);
        PI::texReqNo.set(c, p, j, DROP);
    }
    // With the resting mode set, a read that still finishes is not registered to the robot.
    W::loadMode.set(c, ld<u32>(c, LDVREK_Task.get(c) + 4), i, 2);
    ret(c, 2);
}
