// DISC_: the disc pass, run once a frame by the frame loop (and on every
// frame of a soft reset), and its expansion step, which turns the raw data
// of finished reads into their final form: a packed file is expanded, any
// other file copied, into block memory under the file's final key, the
// registered destination or a plain address. Whole files only, and no new
// file once 1.5 MiB of output were made in the frame.
#include <algorithm>

#include "game/main/core/disc.h"
#include "game/main/core/packed.h"
#include "game/main/core/sys_block.h"
#include "game/main/lib/cri_adx.h"

namespace {

using Q = DISC_ReadReq;
using A = DISC_RegistAdrRec;

constexpr u32 FRAME_OUTPUT_LIMIT = 0x17FFFF;  // stop once the output passes it
constexpr u32 KIND_FREE_AT_ONCE = 12;          // no requester waits for the data

// The method of raw data at `raw`: the first magic of the table whose four
// characters it starts with, or stored.
u32 method_of(EeCtx* c, u32 raw) {
    for (u32 m = 0; m < 3; m++)
        if (call<s32>(c, 0, libc::strncmp, raw, DISC_PackMagicTbl.get(c, m), 4) == 0) return m;
    return PS_STORED;
}

// A stored file is copied at its own size, not at the sectors it was read
// in: a destination sized to the file would be overrun by the rest of the
// last sector. `read` (the sectors' bytes) bounds it.
u32 stored_size(EeCtx* c, u32 n, u32 read) {
    u32 pt = 0, within = 0;
    if (!disc_find_partition(c, n, &pt, &within)) return read;
    u32 f = call<u32>(c, 0, ADXF_OpenAfs, pt, within);
    if (f == 0) return read;
    u32 bytes = call<u32>(c, 0, ADXF_GetFsizeByte, f);
    call(c, 0, ADXF_Close, f);
    return std::min(bytes, read);
}

}  // namespace

// DISC_TenkaiStep() -> 1 when it stopped at the frame's output limit, 0
// when it looked at all ten requests.
void DISC_TenkaiStep(EeCtx* c) {
    u64 total = 0;
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        u32 r = disc_req(i);
        u32 n = Q::file.get(c, r);
        if (n == DISC_FREE || Q::readStat.get(c, r) != DISC_RD_HELD || Q::convStat.get(c, r) != DISC_CV_NONE ||
            Q::cancelStat.get(c, r) > DISC_CN_REF || call<s32>(c, 0, DISC_GetReadClass, Q::kind.get(c, r)) != 0)
            continue;
        u32 raw = call<u32>(c, 0, FIFO_GetAddress, call<s32>(c, 0, FIFO_GetHandle, n));
        u32 method = method_of(c, raw);
        u32 size = method == PS_STORED ? stored_size(c, n, Q::size.get(c, r)) : DISC_PackHdr::size.get(c, raw);

        u32 dest = Q::dest.get(c, r), to = 0;
        s32 out_block = -1;
        if (dest == DISC_TO_FIFO) {
            // An empty output still gets its block (of one unit), so that the
            // requester finds the file under its key; the block memory does
            // not give out blocks of no bytes.
            out_block = call<s32>(c, 0, FIFO_GetMemory, n + DISC_FINAL_KEY, std::max<u32>(size, 1));
            if (out_block == -1) continue;  // no room now: a later frame
            out_block = call<s32>(c, 0, FIFO_GetHandle, n + DISC_FINAL_KEY);
            call(c, 0, FIFO_LockMemory, out_block);
            to = call<u32>(c, 0, FIFO_GetAddress, out_block);
        } else if (s32 idx = call<s32>(c, 0, DISC_RegistAdrNo, dest); idx >= 0) {
            u32 entry = DISC_RegistAdr_ + 8 * (u32)idx;
            if (A::flag.get(c, entry) == 1) continue;  // busy: a later frame
            A::flag.set(c, entry, 1);
            to = A::addr.get(c, entry);
        } else {
            to = dest;
        }

        s32 raw_block = call<s32>(c, 0, FIFO_GetHandle, n);
        call(c, 0, FIFO_LockMemory, raw_block);
        raw = call<u32>(c, 0, FIFO_GetAddress, raw_block);
        switch (method) {
        case PS_ZERO: call(c, 0, PS_DecZero, to, raw); break;
        case PS_RUNLEN: call(c, 0, PS_DecRunlen, to, raw); break;
        case PS_SLIDE: call(c, 0, PS_DecSlide, to, raw); break;
        default: call(c, 0, libc::memcpy, to, raw, size); break;
        }
        Q::convStat.set(c, r, DISC_CV_READY);
        call(c, 0, FIFO_UnLockMemory, raw_block);
        call(c, 0, FIFO_OpenMemory, raw_block);
        total += size;

        if (dest == DISC_TO_FIFO) {
            call(c, 0, FIFO_UnLockMemory, out_block);
            if ((Q::kind.get(c, r) & 0xF) == KIND_FREE_AT_ONCE) {
                call(c, 0, DISC_DelReadReq, Q::handle.get(c, r));
            } else {
                for (u32 k = Q::refs.get(c, r); k > 0; k--) call(c, 0, FIFO_CloseMemory, out_block);
            }
        }
        if (total > FRAME_OUTPUT_LIMIT) return ret(c, 1);
    }
    ret(c, 0);
}

// DISC_Main(): one disc pass.
void DISC_Main(EeCtx* c) {
    call(c, 0, DISC_CancelStep);
    call(c, 0, DISC_StreamStep);
    call(c, 0, DISC_StreamEndStep);
    call(c, 0, DISC_ReadStep);
    call(c, 0, DISC_ReadWaitStep);
    call(c, 0, DISC_TenkaiStep);
    if (DISC_ReqChanged.get(c) != 0) call(c, 0, DISC_PackReadReq);
}
