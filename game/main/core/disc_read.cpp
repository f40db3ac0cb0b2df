// DISC_: the file read queue. Callers register a file by number with a kind
// and a destination and poll the handle they get; once a frame the disc
// pass carries the ten requests forward: cancellations, AFS reads into
// block memory under the file's number, finished reads, and packing. Data
// read stays cached in block memory, so a later request for the same file
// is served without reading.
#include <cstdio>

#include <algorithm>

#include "game/guest_memory.h"
#include "game/main/core/disc.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_error.h"
#include "game/main/lib/cri_adx.h"

namespace {

using Q = DISC_ReadReq;
using H = DISC_HeldSrcRec;
using A = DISC_RegistAdrRec;

constexpr u32 RESERVE = 0x37FFFF;   // reclaimable bytes a read must leave, and one less
constexpr u8 OPENED = 0x10, CALLER_BITS = 0x60;

bool used(EeCtx* c, u32 r) { return Q::file.get(c, r) != DISC_FREE; }
u32 kind_of(EeCtx* c, u32 r) { return Q::kind.get(c, r) & 0xF; }

s32 read_class(EeCtx* c, u32 kind_byte) { return call<s32>(c, 0, DISC_GetReadClass, kind_byte); }

// Fatal caller errors: the layer never continues past one.
[[noreturn]] void caller_error(EeCtx* c, const char* what, s32 value) {
    char text[160];
    std::snprintf(text, sizeof text, "disc layer: %s (%d)", what, value);
    sys_host_stop(c, text, {(u32)value});
}

void check_handle(EeCtx* c, s8 h, const char* fn) {
    if ((u8)h > 10) {
        char what[96];
        std::snprintf(what, sizeof what, "%s with handle %d, beyond the ten the queue gives", fn, (s32)h);
        caller_error(c, what, h);
    }
}

// The used record holding handle h, or 0.
u32 record_of(EeCtx* c, s8 h) {
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        u32 r = disc_req(i);
        if (used(c, r) && Q::handle.get(c, r) == h) return r;
    }
    return 0;
}

void clear_record(EeCtx* c, u32 r) {
    for (u32 b = 0; b < 20; b += 4) st<u32>(c, r + b, 0);
    Q::file.set(c, r, DISC_FREE);
    Q::handle.set(c, r, -1);
}

s32 fifo_id(EeCtx* c, u32 key) { return call<s32>(c, 0, FIFO_GetHandle, key); }
void hold(EeCtx* c, u32 key) { call(c, 0, FIFO_CloseMemory, fifo_id(c, key)); }
void release(EeCtx* c, u32 key) { call(c, 0, FIFO_OpenMemory, fifo_id(c, key)); }
void unlock(EeCtx* c, u32 key) { call(c, 0, FIFO_UnLockMemory, fifo_id(c, key)); }
void unlock_and_free(EeCtx* c, u32 key) {
    s32 id = fifo_id(c, key);
    call(c, 0, FIFO_UnLockMemory, id);
    call(c, 0, FIFO_FreeMemory, id);
}
void free_request(EeCtx* c, u32 r) { call(c, 0, DISC_DelReadReq, Q::handle.get(c, r)); }

// One hold of request r on file n is given up, with the final data's block
// hold that came with it.
void give_up_hold(EeCtx* c, u32 r, u32 n, u8 refs) {
    Q::refs.set(c, r, (u8)(refs - 1));
    if ((Q::kind.get(c, r) & 4) && Q::convStat.get(c, r) == DISC_CV_READY && Q::dest.get(c, r) == DISC_TO_FIFO)
        release(c, n + DISC_FINAL_KEY);
}

// The held-source entry of file n, or -1.
s32 held_index(EeCtx* c, u32 n) {
    for (u32 i = 0; i < DISC_HELD_SRCS; i++)
        if (H::file.get(c, disc_held(i)) == n) return (s32)i;
    return -1;
}
// One more expected expansion of file n; false when the table is full.
bool held_add(EeCtx* c, u32 n) {
    s32 i = held_index(c, n);
    if (i >= 0) {
        H::count.set(c, disc_held((u32)i), (u16)(H::count.get(c, disc_held((u32)i)) + 1));
        return true;
    }
    for (u32 k = 0; k < DISC_HELD_SRCS; k++) {
        if (H::file.get(c, disc_held(k)) != DISC_FREE) continue;
        H::file.set(c, disc_held(k), (u16)n);
        H::count.set(c, disc_held(k), 1);
        return true;
    }
    return false;
}
// Used entries sit at the front: the table is full when its last is used.
bool held_full(EeCtx* c) { return H::file.get(c, disc_held(DISC_HELD_SRCS - 1)) != DISC_FREE; }

// A new request in the free record r.
s8 fill(EeCtx* c, u32 r, u32 n, u8 kind, u32 dest) {
    Q::refs.set(c, r, 1);
    Q::file.set(c, r, (u16)n);
    Q::dest.set(c, r, dest);
    Q::readStat.set(c, r, DISC_RD_WAIT);
    Q::kind.set(c, r, (u8)(Q::kind.get(c, r) | kind));
    s8 h = call<s8>(c, 0, DISC_GetFreeHandle);
    Q::handle.set(c, r, h);
    return h;
}

}  // namespace

// _DISC_RegistReadFile(u16 file, u8 kind, u32 destination) -> handle, -1, -2.
GAME_FUNC(_DISC_RegistReadFile, 0x1094F8, SIZE_UNKNOWN) {
    enter(c, 0x1094F8);
    u32 n = arg<u16>(c, 0);
    u8 k = arg<u8>(c, 1);
    u32 d = arg(c, 2);
    if (call<s32>(c, addr_of::_DISC_RegistReadFile, DISC_RegistAdrNo, d) == -2) return ret(c, -2);
    u32 free_rec = 0;
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        u32 r = disc_req(i);
        if (!used(c, r)) {
            if (!free_rec) free_rec = r;
            continue;
        }
        if (Q::file.get(c, r) != n) continue;
        if (Q::cancelStat.get(c, r) >= DISC_CN_ASKED) return ret(c, -1);
        if (kind_of(c, r) == k && Q::dest.get(c, r) == d) {
            if (d == DISC_TO_FIFO && Q::convStat.get(c, r) == DISC_CV_READY) hold(c, n + DISC_FINAL_KEY);
            Q::refs.set(c, r, (u8)(Q::refs.get(c, r) + 1));
            return ret(c, Q::handle.get(c, r));
        }
    }
    if (!free_rec) return ret(c, -1);
    if (read_class(c, k) == 1 && held_full(c)) return ret(c, -1);
    ret(c, fill(c, free_rec, n, k, d));
}

// DISC_RegistTenkai(u16 file, u8 mode, u32 destination).
void DISC_RegistTenkai(EeCtx* c) {
    u32 n = arg<u16>(c, 0);
    u8 m = arg<u8>(c, 1);
    u32 d = arg(c, 2);
    if (held_index(c, n) < 0) return ret(c, -2);
    if (m == 1) {
        release(c, n);
        call(c, 0, DISC_DelReadOnly, n);
        return ret(c, 0);
    }
    if (m != 0) return ret(c, -2);
    u32 free_rec = 0;
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        u32 r = disc_req(i);
        if (!used(c, r)) {
            if (!free_rec) free_rec = r;
            continue;
        }
        if (Q::file.get(c, r) != n || read_class(c, Q::kind.get(c, r)) != 0 || Q::dest.get(c, r) != d) continue;
        u8 cs = Q::cancelStat.get(c, r);
        if (cs < DISC_CN_ASKED) {
            Q::refs.set(c, r, (u8)(Q::refs.get(c, r) + 1));
            call(c, 0, DISC_DelReadOnly, n);
            return ret(c, Q::handle.get(c, r));
        }
        if (cs <= 4) return ret(c, -1);
    }
    if (!free_rec) return ret(c, -3);
    s8 h = fill(c, free_rec, n, 4, d);
    call(c, 0, DISC_DelReadOnly, n);
    ret(c, h);
}

// DISC_ReadEndChk(s8 handle) -> 1 done, 0 pending, -1 unknown, -2 table full.
GAME_FUNC(DISC_ReadEndChk, 0x1098F0, SIZE_UNKNOWN) {
    enter(c, 0x1098F0);
    s8 h = arg<s8>(c, 0);
    check_handle(c, h, "DISC_ReadEndChk");
    u32 r = record_of(c, h);
    if (!r) return ret(c, -1);
    u32 n = Q::file.get(c, r);
    s32 cls = read_class(c, Q::kind.get(c, r));
    if (cls == 1) {
        if (Q::readStat.get(c, r) != DISC_RD_HELD) return ret(c, 0);
        if (kind_of(c, r) == 2 && !held_add(c, n)) return ret(c, -2);
    } else if (cls == 0) {
        if (Q::convStat.get(c, r) != DISC_CV_READY) return ret(c, 0);
        if (Q::dest.get(c, r) == DISC_TO_FIFO && call<s32>(c, 0, FIFO_CheckID, n + DISC_FINAL_KEY, 0) != 1) {
            // The final data was reclaimed before the caller came: the
            // passes produce it again.
            Q::convStat.set(c, r, DISC_CV_NONE);
            if (call<s32>(c, 0, FIFO_CheckID, n, 0) != 1) Q::readStat.set(c, r, DISC_RD_WAIT);
            return ret(c, 0);
        }
    } else {
        caller_error(c, "DISC_ReadEndChk on a request the queue does not serve (kind byte)", Q::kind.get(c, r));
    }
    u8 refs = (u8)(Q::refs.get(c, r) - 1);
    Q::refs.set(c, r, refs);
    if (refs == 0) call(c, addr_of::DISC_ReadEndChk, DISC_DelReadReq, h);
    ret(c, 1);
}

// DISC_ReadCancel(s8 handle) -> 1 accepted, -1 unknown, -2 no reference.
GAME_FUNC(DISC_ReadCancel, 0x109B18, SIZE_UNKNOWN) {
    enter(c, 0x109B18);
    s8 h = arg<s8>(c, 0);
    check_handle(c, h, "DISC_ReadCancel");
    u32 x = record_of(c, h);
    if (!x) return ret(c, -1);
    u32 n = Q::file.get(c, x);
    bool shared = false;
    for (u32 i = 0; i < DISC_READ_REQS && !shared; i++) {
        u32 r = disc_req(i);
        shared = r != x && used(c, r) && Q::file.get(c, r) == n;
    }
    u8 refs = Q::refs.get(c, x);
    // Another request holds the same file: this one must not stop the read
    // or free the file's data, so only the caller's hold is given up; once
    // no hold is left the cancel step frees the record (see there).
    if (shared) {
        Q::cancelStat.set(c, x, DISC_CN_REF);
        if (refs > 0) give_up_hold(c, x, n, refs);
        return ret(c, 1);
    }
    if (refs == 0) return ret(c, -2);
    if (refs == 1) {
        Q::cancelStat.set(c, x, DISC_CN_ASKED);
        return ret(c, 1);
    }
    Q::cancelStat.set(c, x, DISC_CN_REF);
    give_up_hold(c, x, n, refs);
    ret(c, 1);
}

// DISC_CancelChk(s8 handle): 1 once no request holds the handle; otherwise
// by the request's cancel state: 1 when only the caller's reference was
// given up (the request goes on for others), 0 while the cancel is under
// way, -1 for a request that no cancel was asked of.
void DISC_CancelChk(EeCtx* c) {
    s8 h = arg<s8>(c, 0);
    check_handle(c, h, "DISC_CancelChk");
    u32 r = 0;
    for (u32 i = 0; i < DISC_READ_REQS && !r; i++) {
        u32 q = disc_req(i);
        if (used(c, q) && Q::handle.get(c, q) == h && Q::cancelStat.get(c, q) < 5) r = q;
    }
    if (!r) return ret(c, 1);
    // Holds all given up, the record not yet freed: the cancel is under way.
    if (Q::cancelStat.get(c, r) == DISC_CN_REF && Q::refs.get(c, r) == 0) return ret(c, 0);
    static constexpr s32 by_state[5] = {-1, 1, 0, 0, -1};
    ret(c, by_state[Q::cancelStat.get(c, r)]);
}

void DISC_RegistFileNum(EeCtx* c) {
    s32 n = 0;
    while (n < (s32)DISC_READ_REQS && used(c, disc_req((u32)n))) n++;
    ret(c, n);
}

GAME_FUNC(DISC_GetFifoId, 0x109DD8, SIZE_UNKNOWN) {
    enter(c, 0x109DD8);
    u32 n = arg<u16>(c, 0);
    ret(c, n > DISC_FINAL_KEY ? -1 : (s32)(n + DISC_FINAL_KEY));
}

void DISC_SetMaxReadNum(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    if (n < 1 || n > 10) return ret(c, -1);
    DISC_MaxReadNum.set(c, (s8)n);
    ret(c, 0);
}

void DISC_RegistReadOnly(EeCtx* c) { ret(c, held_add(c, arg<u16>(c, 0)) ? 0 : -1); }

void DISC_RegistAdr(EeCtx* c) {
    if (A::addr.get(c, DISC_RegistAdr_) != 0) return ret(c, -1);
    A::addr.set(c, DISC_RegistAdr_, arg(c, 0));
    A::flag.set(c, DISC_RegistAdr_, 0);
    ret(c, 0);
}

void DISC_RegistAdr_FlagHenko(EeCtx* c) {
    if (A::addr.get(c, DISC_RegistAdr_) == 0) return ret(c, -1);
    A::flag.set(c, DISC_RegistAdr_, arg<u8>(c, 1));
    ret(c, 1);
}

void DISC_GetRegistAdr(EeCtx* c) { ret(c, A::addr.get(c, DISC_RegistAdr_)); }

void DISC_FreeRegistAdr(EeCtx* c) {
    A::flag.set(c, DISC_RegistAdr_, 0);
    A::addr.set(c, DISC_RegistAdr_, 0);
}

void DISC_GetFreeHandle(EeCtx* c) {
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        if (DISC_HandleTbl.get(c, i) != 0) continue;
        DISC_HandleTbl.set(c, i, 1);
        return ret(c, (s32)i);
    }
    ret(c, -1);
}

void DISC_DelReadReq(EeCtx* c) {
    s8 h = arg<s8>(c, 0);
    u32 r = record_of(c, h);
    if (!r) return ret(c, -1);
    clear_record(c, r);
    if ((u8)h < DISC_READ_REQS) DISC_HandleTbl.set(c, (u8)h, 0);
    DISC_ReqChanged.set(c, 1);
    ret(c, 0);
}

void DISC_DelReadOnly(EeCtx* c) {
    s32 i = held_index(c, arg<u16>(c, 0));
    if (i < 0) return ret(c, -1);
    u16 left = (u16)(H::count.get(c, disc_held((u32)i)) - 1);
    H::count.set(c, disc_held((u32)i), left);
    if (left == 0) {
        for (u32 k = (u32)i; k + 1 < DISC_HELD_SRCS; k++) st<u32>(c, disc_held(k), ld<u32>(c, disc_held(k + 1)));
        H::file.set(c, disc_held(DISC_HELD_SRCS - 1), DISC_FREE);
        H::count.set(c, disc_held(DISC_HELD_SRCS - 1), 0);
    }
    ret(c, 0);
}

// DISC_GetReadClass(kind byte): the class of its low four bits from the
// game's table of twelve. The table's words are the code addresses that
// serve each class; kind 4 is read-and-convert (class 0) and kind 2
// read-and-hold (class 1) by the layer's own rules, so a kind that shares
// kind 4's word is class 0, one that shares kind 2's is class 1, and any
// other is not served (2; kinds 0 and 13..15 are -1, served alike).
void DISC_GetReadClass(EeCtx* c) {
    u32 k = arg<u8>(c, 0) & 0xF;
    if (k == 0 || k > 12) return ret(c, -1);
    u32 w = jump_word(c, DISC_ReadClassTbl - 4, k);
    if (w == jump_word(c, DISC_ReadClassTbl - 4, 4)) return ret(c, 0);
    if (w == jump_word(c, DISC_ReadClassTbl - 4, 2)) return ret(c, 1);
    ret(c, 2);
}

void DISC_CheckFifoData(EeCtx* c) {
    u32 n = arg<u16>(c, 0);
    ret(c, call<s32>(c, 0, FIFO_CheckID, n + DISC_FINAL_KEY, 0) == 1 ? 1 : 0);
}

void DISC_GetSrcSector(EeCtx* c) {
    u32 n = arg<u16>(c, 0);
    ret(c, call<s32>(c, 0, FIFO_CheckID, n, 0) == 1 ? disc_file_sectors(c, n) : 0u);
}

// DISC_RegistAdrNo(destination): every destination is an ordinary one (-1).
// The two values that would name the registered-address entry point at no
// mapped memory, so they are ordinary too rather than a read that stops.
void DISC_RegistAdrNo(EeCtx* c) { ret(c, -1); }

void DISC_PackReadReq(EeCtx* c) {
    bool any = false;
    for (u32 i = 0; i < DISC_READ_REQS; i++) any = any || used(c, disc_req(i));
    if (!any) return;
    for (u32 x = 0; x + 1 < DISC_READ_REQS; x++) {
        if (used(c, disc_req(x))) continue;
        u32 y = x + 1;
        while (y < DISC_READ_REQS && !used(c, disc_req(y))) y++;
        if (y == DISC_READ_REQS) break;
        copy_words(c, disc_req(x), disc_req(y), 20);
        clear_record(c, disc_req(y));
    }
    DISC_ReqChanged.set(c, 0);
}

void DISC_CancelStep(EeCtx* c) {
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        u32 r = disc_req(i);
        if (!used(c, r)) continue;
        u32 n = Q::file.get(c, r);
        u8 cs = Q::cancelStat.get(c, r), rs = Q::readStat.get(c, r);
        if (cs == DISC_CN_ASKED && rs == DISC_RD_READING) {
            call(c, 0, ADXF_StopNw, Q::adxf.get(c, r));
            Q::cancelStat.set(c, r, DISC_CN_STOPPING);
        } else if (cs == DISC_CN_ASKED && rs == DISC_RD_WAIT) {
            free_request(c, r);
        } else if (cs == DISC_CN_ASKED && rs == DISC_RD_HELD) {
            u8 cv = Q::convStat.get(c, r);
            if (cv == DISC_CV_NONE) {
                release(c, n);
                free_request(c, r);
            } else if (cv == DISC_CV_READY) {
                if (Q::dest.get(c, r) == DISC_TO_FIFO && call<s32>(c, 0, DISC_CheckFifoData, n) == 1)
                    release(c, n + DISC_FINAL_KEY);
                free_request(c, r);
            }
        } else if (cs == DISC_CN_REF && Q::refs.get(c, r) == 0 && rs != DISC_RD_READING) {
            // Every hold was given up while another request shares the file:
            // the record goes with its own hold of the file's block, the
            // data stays for the other one.
            if (rs == DISC_RD_HELD && Q::convStat.get(c, r) == DISC_CV_NONE) release(c, n);
            free_request(c, r);
        } else if (cs == DISC_CN_STOPPING) {
            if (call<s32>(c, 0, ADXF_GetStat, Q::adxf.get(c, r)) == ADXF_STAT_STOP) {
                call(c, 0, ADXF_Close, Q::adxf.get(c, r));
                unlock_and_free(c, n);
                free_request(c, r);
                DISC_ReadNum.set(c, (s8)(DISC_ReadNum.get(c) - 1));
            }
        }
    }
}

namespace {
// The end of request r's read of file n: its block unlocked and held as its
// kind asks (kind 10 ends here).
void read_done(EeCtx* c, u32 r, u32 n) {
    Q::readStat.set(c, r, DISC_RD_HELD);
    Q::adxf.set(c, r, 0);
    unlock(c, n);
    u32 k = kind_of(c, r);
    if (k == 10) {
        free_request(c, r);
    } else if (k == 2) {
        Q::convStat.set(c, r, DISC_CV_READY);
        for (u32 h = Q::refs.get(c, r); h > 0; h--) hold(c, n);
    } else {
        hold(c, n);
    }
}
}  // namespace

void DISC_ReadStep(EeCtx* c) {
    u32 budget = call<u32>(c, 0, FIFO_KaihoKanoSize);
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        if (DISC_ReadNum.get(c) >= DISC_MaxReadNum.get(c)) return;
        u32 r = disc_req(i);
        if (!used(c, r) || Q::readStat.get(c, r) != DISC_RD_WAIT || Q::cancelStat.get(c, r) >= DISC_CN_ASKED) continue;
        u8 kb = Q::kind.get(c, r);
        s32 cls = read_class(c, kb);
        if (cls != 0 && cls != 1) continue;
        u32 n = Q::file.get(c, r), k = kb & 0xF;
        if (cls == 0 && Q::dest.get(c, r) == DISC_TO_FIFO && call<s32>(c, 0, DISC_CheckFifoData, n) == 1) {
            Q::convStat.set(c, r, DISC_CV_READY);
            Q::readStat.set(c, r, DISC_RD_HELD);
            if (k == 12) free_request(c, r);
            else hold(c, n + DISC_FINAL_KEY);
            continue;
        }
        if (u32 sectors = call<u32>(c, 0, DISC_GetSrcSector, n)) {
            if (k == 10) {
                free_request(c, r);
                continue;
            }
            Q::size.set(c, r, sectors * 2048);
            Q::readStat.set(c, r, DISC_RD_HELD);
            Q::convStat.set(c, r, DISC_CV_NONE);
            hold(c, n);
            continue;
        }
        u32 pt = 0, within = 0;
        if (!disc_find_partition(c, n, &pt, &within)) caller_error(c, "a read of a file number beyond the archive", (s32)n);
        // A request with one of the caller's bits that was never opened is
        // not started: it would start a read without a file.
        bool first = (kb & (OPENED | CALLER_BITS)) == 0;
        if (!first && !(kb & OPENED)) continue;
        u32 f = call<u32>(c, 0, ADXF_OpenAfs, pt, within);
        if (f == 0) caller_error(c, "the AFS file of a read could not be opened", (s32)n);
        if (first) Q::kind.set(c, r, (u8)(kb | OPENED));
        u32 size = disc_file_sectors(c, n) * 2048;
        // The reserve: a read must leave more than 0x37FFFF reclaimable
        // bytes. A file above the whole budget wraps and is tried.
        if (budget - size <= RESERVE) {
            call(c, 0, ADXF_Close, f);
            continue;
        }
        // A file of 0 bytes has nothing to transfer: a one-unit block stands
        // for its data (block memory has no empty blocks) and the read ends
        // at once.
        s32 block = call<s32>(c, 0, FIFO_GetMemory, n, std::max<u32>(size, 1));
        Q::size.set(c, r, size);
        if (block == -1) {
            call(c, 0, ADXF_Close, f);
            continue;
        }
        call(c, 0, FIFO_LockMemory, block);
        if (size == 0) {
            call(c, 0, ADXF_Close, f);
            read_done(c, r, n);
            continue;
        }
        budget -= size;
        call(c, 0, ADXF_ReadNw, f, size / 2048, call<u32>(c, 0, FIFO_GetAddress, block));
        Q::adxf.set(c, r, f);
        Q::readStat.set(c, r, DISC_RD_READING);
        DISC_ReadNum.set(c, (s8)(DISC_ReadNum.get(c) + 1));
    }
}

void DISC_ReadWaitStep(EeCtx* c) {
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        u32 r = disc_req(i);
        if (!used(c, r) || Q::readStat.get(c, r) != DISC_RD_READING || Q::cancelStat.get(c, r) >= DISC_CN_ASKED) continue;
        u32 n = Q::file.get(c, r), f = Q::adxf.get(c, r);
        s32 st = call<s32>(c, 0, ADXF_GetStat, f);
        if (st == ADXF_STAT_READEND) {
            DISC_ReadNum.set(c, (s8)(DISC_ReadNum.get(c) - 1));
            call(c, 0, ADXF_Close, f);
            read_done(c, r, n);
        } else if (st == ADXF_STAT_ERROR || st == ADXF_STAT_STOP) {
            // An error, or a read found stopped that no cancel asked for:
            // closed and queued again, tried on a later frame.
            call(c, 0, ADXF_Close, f);
            DISC_ReadNum.set(c, (s8)(DISC_ReadNum.get(c) - 1));
            Q::readStat.set(c, r, DISC_RD_WAIT);
            Q::adxf.set(c, r, 0);
            unlock_and_free(c, n);
            u8 kb = Q::kind.get(c, r);
            if ((kb & 0x20) && !(kb & OPENED)) {
                u8 h = (u8)Q::handle.get(c, r);
                u8 tries = (u8)(DISC_HandleTbl.get(c, h) + 1);
                if (tries > 4) {
                    Q::kind.set(c, r, (u8)(kb | OPENED));
                    tries = 1;
                }
                DISC_HandleTbl.set(c, h, tries);
            }
        }
    }
}
