// DISC_: the disc layer's start at boot, its vertical-blank handler and the
// AFS partition that maps the game's file numbers onto the disc.
#include <cstdio>

#include "game/main/core/disc.h"
#include "game/main/core/sys_error.h"
#include "game/main/lib/cri_adx.h"
#include "game/main/lib/sce.h"
#include "game/own_addresses.h"

namespace {

using P = DISC_Partition;
using Q = DISC_ReadReq;
using H = DISC_HeldSrcRec;
using S = DISC_StreamSlot;

// Server runs the start-up waits for the partition before it gives up. Our
// ADX layer loads an archive in one run; the limit only keeps a load that
// never ends from hanging the start.
constexpr u32 PT_WAIT_RUNS = 100000;

constexpr u32 partition(u32 i) { return DISC_PartitionTbl + DISC_PARTITION_SIZE * i; }

}  // namespace

bool disc_find_partition(EeCtx* c, u32 f, u32* pt, u32* within) {
    u32 before = 0;
    for (u32 i = 0; i < DISC_PARTITIONS; i++) {
        u32 count = P::count.get(c, partition(i));
        if (f < count) {
            *pt = P::ptid.get(c, partition(i));
            *within = f - before;
            return true;
        }
        before = count;
    }
    return false;
}

u32 disc_file_sectors(EeCtx* c, u32 f) {
    u32 before = 0;
    for (u32 i = 0; i < DISC_PARTITIONS; i++) {
        u32 count = P::count.get(c, partition(i));
        if (f < count) return ld<u16>(c, partition(i) + P::info + ADXF_PTINFO_SECTORS + 2 * (f - before));
        before = count;
    }
    return 0;
}

// DISC_SysInit(): the disc file system, the file-location cache, the
// middleware, the vertical-blank handler, the partition, and the read side's
// tables.
void DISC_SysInit(EeCtx* c) {
    {
        GuestFrame fs(c, 20);
        for (u32 i = 0; i < 5; i++) st<u32>(c, fs.addr(4 * i), 0);
        st<u32>(c, fs.addr(8), 255);
        st<u32>(c, fs.addr(12), 1);
        call(c, 0, ADXPS2_SetupDvdFs, fs.addr());
    }
    for (u32 i = 0; i < 4; i++) st<u32>(c, DISC_FcacheParam + 4 * i, 0);
    st<u32>(c, DISC_FcacheParam + 0, DISC_FileList);
    st<u32>(c, DISC_FcacheParam + 4, 32);
    st<u32>(c, DISC_FcacheParam + 12, 1640);
    u32 buf = call<u32>(c, 0, libc::malloc, 1640u);
    st<u32>(c, DISC_FcacheParam + 8, buf);
    // The cache only speeds lookups up: without its buffer the layer goes
    // on without it rather than hand the library a null buffer.
    if (buf) call(c, 0, ADXPS2_LoadFcacheDvd, DISC_FcacheParam);
    else rt_log("disc", "no memory for the file-location cache; going on without it");
    call(c, 0, ADXPS2_SetOutputDebugLevel, 2);
    DISC_VsyncCnt.set(c, 0);
    call(c, 0, ADXM_SetupThrd, 0);
    call(c, 0, AddIntcHandler, 2, addr_of::DISC_VsyncCbFunc, 0);
    call(c, 0, EnableIntc, 2);
    call(c, 0, ADXPS2_SetupVoice, 2, 0);
    call(c, 0, ADXT_Init);

    bool loaded[DISC_PARTITIONS] = {};
    for (u32 i = 0; i < DISC_PARTITIONS; i++) {
        call(c, 0, ADXF_LoadPartitionNw, i, DISC_ArcNameTbl.get(c, i), 0, partition(i) + P::info);
        P::ptid.set(c, partition(i), (u8)i);
    }
    // The game's frame loop is not running yet: the wait runs the server
    // itself. A load that fails or never ends stops the start with a message.
    for (u32 run = 0;; run++) {
        call(c, 0, ADXM_ExecMain);
        bool all = true;
        for (u32 i = 0; i < DISC_PARTITIONS; i++) {
            s32 st = call<s32>(c, 0, ADXF_GetPtStat, i);
            if (st == ADXF_PT_LOADED) loaded[i] = true;
            if (st == ADXF_PT_ERROR || st == ADXF_PT_NONE) {
                char what[128];
                std::snprintf(what, sizeof what, "the game's AFS archive (partition %u) could not be loaded from the disc", i);
                sys_host_stop(c, what, {i});
            }
            all = all && loaded[i];
        }
        if (all) break;
        if (run >= PT_WAIT_RUNS) sys_host_stop(c, "the game's AFS archive did not finish loading", {run});
        preempt(c);
    }
    u32 sum = 0;
    for (u32 i = DISC_PARTITIONS; i-- > 0;) {
        sum += ld<u32>(c, partition(i) + P::info + ADXF_PTINFO_COUNT);
        P::count.set(c, partition(i), (u16)sum);
    }

    for (u32 i = DISC_READ_REQS; i-- > 0;) {
        u32 r = disc_req(i);
        for (u32 b = 0; b < 20; b += 4) st<u32>(c, r + b, 0);
        Q::file.set(c, r, DISC_FREE);
        Q::handle.set(c, r, -1);
    }
    for (u32 i = 0; i < DISC_READ_REQS; i++) DISC_HandleTbl.set(c, i, 0);
    for (u32 i = 0; i < DISC_HELD_SRCS; i++) {
        H::file.set(c, disc_held(i), DISC_FREE);
        H::count.set(c, disc_held(i), 0);
    }
    DISC_RegistAdrRec::addr.set(c, DISC_RegistAdr_, 0);
    DISC_RegistAdrRec::flag.set(c, DISC_RegistAdr_, 0);
    DISC_ResetWord.set(c, 0);
    DISC_MaxReadNum.set(c, 10);
    DISC_ReadNum.set(c, 0);
    DISC_ReqChanged.set(c, 0);
    DISC_ResetPhaseRead.set(c, 0);

    st<u32>(c, DISC_SemaParam + 4, 1);
    st<u32>(c, DISC_SemaParam + 8, 1);
    DISC_SemaId.set(c, call<s32>(c, 0, CreateSema, DISC_SemaParam));
}

// DISC_SoundInit(): both stream slots free without a player, the fades
// cleared, the stream side's words at their defaults.
void DISC_SoundInit(EeCtx* c) {
    for (u32 s = DISC_STREAM_SLOTS; s-- > 0;) {
        S::number.set(c, disc_slot(s), DISC_FREE);
        S::state.set(c, disc_slot(s), DISC_ST_NONE);
        S::source.set(c, disc_slot(s), 0);
        S::player.set(c, disc_slot(s), 0);
    }
    for (u32 i = 0; i < 6; i++) st<u32>(c, DISC_FadeRecTbl + 4 * i, 0);
    DISC_MasterVolume.set(c, 0);
    DISC_MaxStreamNo.set(c, 2);
    DISC_XFadeTaskWord.set(c, 0);
    DISC_ResetPhaseStream.set(c, 0);
}

// DISC_VsyncCbFunc(cause argument): counts the vertical blank and runs the
// middleware's vertical-blank work.
GAME_FUNC(DISC_VsyncCbFunc, 0x011020, OWN_ADDR_SIZE) {
    enter(c, 0x011020);
    DISC_VsyncCnt.set(c, DISC_VsyncCnt.get(c) + 1);
    call(c, addr_of::DISC_VsyncCbFunc, ADXM_ExecVint);
    rt_ei(c);
    ret(c, 0);
}

// DISC_GetPtId(u16* file, u8* partition) -> 0, or -1 when no partition
// holds the number (both outputs unchanged).
void DISC_GetPtId(EeCtx* c) {
    u32 file_at = arg(c, 0), pt_at = arg(c, 1);
    u32 pt = 0, within = 0;
    if (!disc_find_partition(c, ld<u16>(c, file_at), &pt, &within)) return ret(c, -1);
    st<u8>(c, pt_at, (u8)pt);
    st<u16>(c, file_at, (u16)within);
    ret(c, 0);
}
