// ADX effect data held in block memory: the five records of effects whose
// files a scene reads beforehand, the frame steps that issue and collect
// the reads, and the release of a record's block once its sound stopped.
#include "game/main/sound/snddrv.h"

namespace {

using A = SNDDRV_AdxRec;
const MainCalls& L = main_calls;
constexpr u32 READ_TO_FIFO = 4;

void empty(EeCtx* c, u32 r) {
    A::no.set(c, r, SNDDRV_FREE);
    A::req.set(c, r, SNDDRV_FREE);
    A::state.set(c, r, ADX_EMPTY);
}

bool stopped(s32 s) { return s == 0 || s == 4; }

// Gives back the lock and the close that the read left on the record's
// block (found by its file's key), then empties the record.
void release(EeCtx* c, u32 r) {
    u32 file = ld<u16>(c, SNDDRV_FileIdTbl + 2 * A::no.get(c, r));
    s32 key = call<s32>(c, 0, L.DISC_GetFifoId, file);
    if (call<s32>(c, 0, L.FIFO_CheckID, key, 0u) == 1) {
        u32 block = call<u32>(c, 0, L.FIFO_GetHandle, key);
        if (call<s32>(c, 0, L.FIFO_CheckIDLock, key) > 0) call(c, 0, L.FIFO_UnLockMemory, block);
        if (call<s32>(c, 0, L.FIFO_CheckIDClose, key) > 0) call(c, 0, L.FIFO_OpenMemory, block);
    }
    empty(c, r);
}

s32 stat_of(EeCtx* c, u32 r) { return call<s32>(c, 0, SNDDRV_GetStat, (u32)A::no.get(c, r)); }

}  // namespace

void snddrv_adx_clear(EeCtx* c) {
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) empty(c, snddrv_adx(i));
}

void SNDDRV_ReadAdxData(EeCtx* c) {
    u32 no = arg<u16>(c, 0);
    if (call<s32>(c, 0, SNDDRVN_GetPlayFml, no) != 1) return ret(c, -1);
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) {
        u32 r = snddrv_adx(i);
        if (A::state.get(c, r) != ADX_EMPTY) continue;
        A::no.set(c, r, (u16)no);
        A::req.set(c, r, SNDDRV_FREE);
        A::state.set(c, r, ADX_QUEUED);
        return ret(c, 1);
    }
    ret(c, -1);
}

void SNDDRV_ReadAdxIssue(EeCtx* c) {
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) {
        u32 r = snddrv_adx(i);
        if (A::state.get(c, r) != ADX_QUEUED) continue;
        u32 file = ld<u16>(c, SNDDRV_FileIdTbl + 2 * A::no.get(c, r));
        s32 q = call<s32>(c, 0, L._DISC_RegistReadFile, file, READ_TO_FIFO, 0xFFFFFFFFu);
        if (q < 0) continue;   // busy queue or a bad file: offered again next frame
        A::req.set(c, r, (u16)q);
        A::state.set(c, r, ADX_READING);
    }
}

void SNDDRV_ReadAdxCheck(EeCtx* c) {
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) {
        u32 r = snddrv_adx(i);
        if (A::state.get(c, r) != ADX_READING) continue;
        s32 q = (s8)A::req.get(c, r);
        if (call<s32>(c, 0, L.DISC_ReadEndChk, (u32)q) == 0) continue;
        A::req.set(c, r, SNDDRV_FREE);
        A::state.set(c, r, ADX_HELD);
    }
}

void SNDDRV_ReadAdxDataEndChk(EeCtx* c) {
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) {
        u16 s = A::state.get(c, snddrv_adx(i));
        if (s != ADX_EMPTY && s != ADX_HELD) return ret(c, 0);
    }
    ret(c, 1);
}

void SNDDRV_DelAdxData(EeCtx* c) {
    u16 no = arg<u16>(c, 0);
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) {
        u32 r = snddrv_adx(i);
        if (A::no.get(c, r) != no) continue;
        if (!stopped(call<s32>(c, 0, SNDDRV_GetStat, (u32)no))) {
            call(c, 0, SNDDRV_StopSound, (u32)no);
            A::state.set(c, r, ADX_RELEASING);
            return;
        }
        // A read already handed to the disc layer is cancelled: a request
        // left behind would hold one of its ten read slots for good.
        if (A::state.get(c, r) == ADX_READING) call(c, 0, L.DISC_ReadCancel, (u32)(s32)(s8)A::req.get(c, r));
        release(c, r);
        return;
    }
}

void SNDDRV_DelAdxWait(EeCtx* c) {
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) {
        u32 r = snddrv_adx(i);
        if (A::state.get(c, r) == ADX_RELEASING && stopped(stat_of(c, r))) release(c, r);
    }
}

void SNDDRV_DelAdxData_All(EeCtx* c) {
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) {
        u16 no = A::no.get(c, snddrv_adx(i));
        if (no != SNDDRV_FREE) call(c, 0, SNDDRV_DelAdxData, (u32)no);
    }
}

void SNDDRV_AllStopADXSE(EeCtx* c) {
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) {
        u32 r = snddrv_adx(i);
        if (A::no.get(c, r) == SNDDRV_FREE) continue;
        if (!stopped(stat_of(c, r))) call(c, 0, SNDDRV_StopSound, (u32)A::no.get(c, r));
    }
}

void SNDDRV_EndChkAllStopADXSE(EeCtx* c) {
    for (u32 i = 0; i < SNDDRV_ADX_RECS; i++) {
        u32 r = snddrv_adx(i);
        if (A::no.get(c, r) != SNDDRV_FREE && !stopped(stat_of(c, r))) return ret(c, 0);
    }
    ret(c, 1);
}
