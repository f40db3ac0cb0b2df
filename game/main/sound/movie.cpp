// The game's movie control (see movie.h).
#include "game/main/sound/movie.h"

#include "game/main/b3d/b3d.h"
#include "game/main/core/disc.h"
#include "game/main/core/game_boot.h"
#include "game/main/core/sys_block.h"
#include "game/main/core/sys_error.h"
#include "game/main/lib/cri_mwply.h"
#include "runtime/iop/movie.h"

namespace {

using M = MOVIE_Slot;
const MainCalls& L = main_calls;

// Registers of the PS2 DMA controller: the status and control words, then the channel that moves
// memory into the scratchpad (TO_) and the one that moves it back out (FROM_).
constexpr u32 D_PCR = 0x1000E020, D_STAT = 0x1000E010;
constexpr u32 TO_MADR = 0x1000D410, TO_QWC = 0x1000D420, TO_SADR = 0x1000D480, TO_CHCR = 0x1000D400;
constexpr u32 FROM_MADR = 0x1000D010, FROM_QWC = 0x1000D020, FROM_SADR = 0x1000D080, FROM_CHCR = 0x1000D000;
// Largest single transfer, in quadwords of 16 bytes: 1024 * 16 is 16 KB, the whole scratchpad.
constexpr u32 STEP_QW = 1024;

// The frame descriptor filled by mwPlyGetCurFrm.
struct Frame {
    static constexpr Field<u32> picture{0};
    static constexpr Field<u32> convert{8};
    static constexpr Field<u32> width{12};
    static constexpr Field<u32> height{16};
    // Pictures per second times 1000, so 29.97 reads as 29970.
    static constexpr Field<u32> rate{32};
};

// Ends a running slot: player, DMA data, texture and primitive, block.
void release(EeCtx* c, u32 s, bool check_lock) {
    u32 no = M::no.get(c, s), ply = M::ply.get(c, s);
    call(c, 0, L.mwPlyDestroy, ply);
    call(c, 0, L.B3D_UnLinkDmaData, no);
    if (M::flags.get(c, s) & MV_PRIM) {
        u32 tex = no + MOVIE_TEX_BASE;
        if (!check_lock || ld<u8>(c, call<u32>(c, 0, L.B3D_GetTexture, tex) + 3) == 1)
            call(c, 0, L.B3D_UnlockTexture, tex);
        call(c, 0, L.B3D_DelTexture, tex);
        call(c, 0, L.B3D_UnLink2DDrawPrim, no + MOVIE_PRIM_BASE);
    }
    // The block holds both the player's work area and the picture, so it goes last, once the
    // player is destroyed and the DMA data unlinked. The lock taken at the start is undone before
    // the block is freed.
    u32 fifo = M::fifo.get(c, s);
    call(c, 0, FIFO_UnLockMemory, fifo);
    call(c, 0, FIFO_OpenMemory, fifo);
    call(c, 0, FIFO_FreeMemory, fifo);
}

// Runs one transfer between memory at madr and the start of the scratchpad, and returns only when
// it has finished.
void dma_step(EeCtx* c, u32 madr_r, u32 qwc_r, u32 sadr_r, u32 chcr_r, u32 stat, u32 pcr_bit, u32 chcr,
              u32 madr, u32 n) {
    // Drops every channel from the completion condition. Only pcr_bit is added back below, so the
    // wait at the end depends on this one channel.
    st<u32>(c, D_PCR, 0xFFFFFC00u);
    // Writing a 1 clears the channel's finished bit. It has to happen before the start, or the
    // wait could be satisfied by the previous transfer.
    st<u32>(c, D_STAT, stat);
    st<u32>(c, madr_r, madr);
    st<u32>(c, qwc_r, n);
    st<u32>(c, sadr_r, 0x70000000u);
    st<u32>(c, D_PCR, ld<u32>(c, D_PCR) | pcr_bit);
    st<u32>(c, chcr_r, chcr);
    call(c, 0, MOVIE_DmaWait);
}

}  // namespace

void MOVIE_InitSystem(EeCtx* c) {
    GuestFrame f(c, 32);
    u32 b = f.addr(0);
    for (u32 i = 0; i < 32; i += 4) st<u32>(c, b + i, 0);
    st<u32>(c, b + 0, 0x426FC28Fu);   // 59.94
    st<u32>(c, b + 4, 1);
    st<u32>(c, b + 8, 1);
    call(c, 0, L.mwPlyInitSfdFx, b);
    // The fifo and image fields are not cleared here; MOVIE_PlayStartSeamless fills them before
    // runMode makes the frame pass look at the slot.
    for (u32 n = 0; n < MOVIE_SLOT_COUNT; n++) {
        u32 s = movie_slot(n);
        M::stat.set(c, s, 0);
        M::runMode.set(c, s, 0);
        M::kind.set(c, s, 0);
        M::flags.set(c, s, 0);
        M::no.set(c, s, 0);
        M::ply.set(c, s, 0);
        M::x.set(c, s, 0.0f);
        M::y.set(c, s, 0.0f);
        M::z.set(c, s, 0.0f);
    }
}

void MOVIE_TermSystem(EeCtx* c) {
    for (u32 n = 0; n < MOVIE_SLOT_COUNT; n++) {
        u32 s = movie_slot(n);
        if (M::runMode.get(c, s) == 1) release(c, s, false);
    }
    // The library is shut down only after the running slots have destroyed their players.
    call(c, 0, L.mwPlyFinishSfdFx);
}

void MOVIE_Main(EeCtx* c) {
    for (u32 n = 0; n < MOVIE_SLOT_COUNT; n++) {
        u32 s = movie_slot(n);
        // A paused slot (runMode 2) is passed over as well, so its picture address, state byte and
        // memory stay as they were until it is resumed or stopped.
        if (M::runMode.get(c, s) != 1) continue;
        u32 ply = M::ply.get(c, s), no = M::no.get(c, s);
        GuestFrame f(c, 64);
        u32 fr = f.addr(0);
        for (u32 i = 0; i < 64; i += 4) st<u32>(c, fr + i, 0);
        call(c, 0, L.mwPlyGetCurFrm, ply, fr);
        u32 d = call<u32>(c, 0, L.B3D_GetDmaData, no);
        u32 pic = Frame::picture.get(c, fr);
        // Word +32 of the DMA data is the picture address for this pass, and 0 means there is no
        // new one. It is also 0 for a 29.97 movie on a field where MOVIE_IsConvertField says no;
        // that picture is neither converted nor released in this pass.
        if (pic == 0) {
            st<u32>(c, d + 32, 0);
        } else if (call<s32>(c, 0, MOVIE_IsRate2997, fr) == 1 && call<s32>(c, 0, MOVIE_IsConvertField) == 0) {
            st<u32>(c, d + 32, 0);
        } else {
            u32 image = M::image.get(c, s);
            u32 bytes = Frame::width.get(c, fr) * Frame::height.get(c, fr) * 4;
            // There are three ways into the slot's image: convert straight into it, convert kind
            // 0x21 in place and then copy, or copy a picture that needs no conversion.
            if (Frame::convert.get(c, fr) == 1) {
                call(c, 0, L.mwPlyFxCnvFrmMbARGB8888, ply, fr, image);
            } else if (M::kind.get(c, s) == 0x21) {
                call(c, 0, L.mwPlyFxCnvFrmMbARGB8888, ply, fr, pic);
                call(c, 0, MOVIE_DmaCopy, image, pic, bytes);
            } else {
                call(c, 0, MOVIE_DmaCopy, image, pic, bytes);
            }
            st<u32>(c, d + 32, image);
            M::flags.set(c, s, M::flags.get(c, s) | MV_CONVERTED);
            // The frame is given back only after the conversion or copy, because both read from
            // the player's own picture buffer.
            call(c, 0, L.mwPlyRelCurFrm, ply);
        }
        // The primitive starts with bit 0 of +8 clear (0x4108) and gets it here once a first
        // picture exists, giving 0x4109. MV_CONVERTED stays set, so later passes simply set the
        // same bit again.
        if ((M::flags.get(c, s) & (MV_CONVERTED | MV_PRIM)) == (MV_CONVERTED | MV_PRIM)) {
            u32 prim = call<u32>(c, 0, L.B3D_Get2DDrawPrim, no + MOVIE_PRIM_BASE);
            st<u16>(c, prim + 8, (u16)(ld<u16>(c, prim + 8) | 1));
        }
        u8 st8 = (u8)call<u32>(c, 0, L.mwPlyGetStat, ply);
        M::stat.set(c, s, st8);
        if (st8 == 3 || (st8 == 0 && (M::flags.get(c, s) & MV_END_ON_STOP))) {
            release(c, s, true);
            M::runMode.set(c, s, 0);
            // State 3 is stored even when the player reported 0, so a finished slot reads the same
            // either way and can be picked for a new movie.
            M::stat.set(c, s, 3);
        }
    }
}

void MOVIE_VSyncWait(EeCtx* c) { call(c, 0, L.mwPlySwitchToIdle); }

void MOVIE_PlayStart(EeCtx* c) { hle_MOVIE_PlayStart(c); }
void MOVIE_GetStat(EeCtx* c) { hle_MOVIE_GetStat(c); }

namespace {
// A seamless slot, running or paused, ends at a stop as the frame pass ends
// a finished one; the served movie is the movie player's to end.
void stop_seamless(EeCtx* c, u32 n) {
    u32 s = movie_slot(n);
    // A slot already ended has runMode 0, so stopping it twice does not release its memory twice.
    if (M::runMode.get(c, s) == 0) return;
    release(c, s, true);
    M::runMode.set(c, s, 0);
    M::stat.set(c, s, 3);
}
}  // namespace

void MOVIE_Stop(EeCtx* c) {
    // Only the low byte counts, so it can still be as large as 255; the range test below keeps
    // such a number from indexing past the four slots.
    u32 n = arg(c, 0) & 0xFF;
    hle_MOVIE_Stop(c);
    if (n < MOVIE_SLOT_COUNT) stop_seamless(c, n);
}

void MOVIE_StopAll(EeCtx* c) {
    hle_MOVIE_StopAll(c);
    for (u32 n = 0; n < MOVIE_SLOT_COUNT; n++) stop_seamless(c, n);
}

void MOVIE_PlayStartSeamless(EeCtx* c) {
    u32 list = arg(c, 0), count = arg(c, 1), no_picture = arg(c, 2), loop = arg(c, 3), params = arg(c, 4);
    // The lowest slot whose state is 0 or 3 is taken: states 1, 3, 0, 0 give slot 1.
    u32 n = 0;
    while (n < MOVIE_SLOT_COUNT && M::stat.get(c, movie_slot(n)) != 0 && M::stat.get(c, movie_slot(n)) != 3) n++;
    if (n == MOVIE_SLOT_COUNT) call(c, 0, PS2_SysError3, MOVIE_MSG_NO_SLOT, 0u, 0u, 0u, 0u);
    u32 s = movie_slot(n);
    u32 kind = ld<u32>(c, params + 16);
    u32 width = ld<u16>(c, params + 12), height = ld<u16>(c, params + 14);
    float x = ld<float>(c, params + 0), y = ld<float>(c, params + 4), z = ld<float>(c, params + 8);

    GuestFrame f(c, 48);
    u32 cp = f.addr(0);
    for (u32 i = 0; i < 48; i += 4) st<u32>(c, cp + i, 0);
    st<u32>(c, cp + 0, ld<u32>(c, params + 20));
    st<u32>(c, cp + 4, 6000000);
    st<u32>(c, cp + 8, width);
    // Kind 0x21 tells the player twice the picture height, cut to 16 bits: 224 becomes 448. The
    // memory and texture sizes below still use the height as given.
    st<u32>(c, cp + 12, kind == 0x21 ? (2 * height) & 0xFFFE : height);
    st<u32>(c, cp + 16, 3);
    st<u32>(c, cp + 20, 1);
    st<u32>(c, cp + 32, kind);
    st<u32>(c, cp + 36, kind == 0x31 || kind == 0x41 ? 1 : 2);
    // The set-up block is used twice: first to learn the work size, then, with the work address
    // and size added at +24 and +28, to create the player.
    u32 work = call<u32>(c, 0, L.mwPlyCalcWorkCprmSfd, cp);
    // One block serves both the player's work area and a 32-bit picture; 512 x 448 needs 917504
    // bytes for the picture. The extra 256 bytes leave room to align it. Each slot has its own
    // key.
    s32 fifo = call<s32>(c, 0, FIFO_GetMemory, MOVIE_FIFO_KEY + n, work + width * height * 4 + 256);
    if (fifo < 0) call(c, 0, PS2_SysError3, MOVIE_MSG_NO_MEMORY, 0u, 0u, 0u, 0u);
    M::fifo.set(c, s, (u32)fifo);
    call(c, 0, FIFO_LockMemory, (u32)fifo);
    u32 base = call<u32>(c, 0, FIFO_GetAddress, (u32)fifo);
    st<u32>(c, cp + 24, base);
    st<u32>(c, cp + 28, work);
    u32 ply = call<u32>(c, 0, L.mwPlyCreateSofdec, cp);
    M::ply.set(c, s, ply);
    M::runMode.set(c, s, 1);
    M::stat.set(c, s, 1);
    M::flags.set(c, s, 0);
    M::kind.set(c, s, kind);
    M::x.set(c, s, x);
    M::y.set(c, s, y);
    M::z.set(c, s, z);
    M::no.set(c, s, n);
    // Rounds to a 256-byte boundary past the work area: an end at 0x1234 gives 0x1300, and one at
    // 0x1200 also gives 0x1300. The shift is never more than 256 bytes, so the picture still fits.
    M::image.set(c, s, (call<u32>(c, 0, FIFO_GetAddress, (u32)fifo) + work + 256) & ~0xFFu);

    call(c, 0, L.B3D_MakeNullTexture, 32u, width, height, 0u, 0u, n + MOVIE_TEX_BASE);
    st<u8>(c, call<u32>(c, 0, L.B3D_GetTexture, n + MOVIE_TEX_BASE) + 1, 0xFF);

    // The entry is filled completely before it is linked. Each slot has its own packet buffer, and
    // the picture address at +32 stays 0 until the frame pass has a picture.
    u32 d = call<u32>(c, 0, L.B3D_GetDmaData, n);
    st<u16>(c, d + 4, 3);
    st<u32>(c, d + 12, addr_of::B3D_MakeMoviePacketCB);
    st<u32>(c, d + 16, 0);
    st<u32>(c, d + 20, 0x102);
    st<u32>(c, d + 24, MOVIE_PacketBuf + n * MOVIE_PACKET_SIZE);
    st<u16>(c, d + 28, (u16)(n + MOVIE_TEX_BASE));
    st<u32>(c, d + 32, 0);
    st<u16>(c, d + 36, 0);
    st<u16>(c, d + 38, 0);
    st<u16>(c, d + 40, (u16)width);
    st<u16>(c, d + 42, (u16)height);
    st<u32>(c, d + 44, kind == 0x21 ? 1 : 0);
    call(c, 0, L.B3D_LinkDmaData, n);

    GuestFrame pt(c, 16);
    // Files are queued in list order before playback starts. DISC_GetPtId receives the addresses
    // of both the file number and the byte at +4, and both are read back after the call.
    for (u32 i = 0; i < count; i++) {
        st<u16>(c, pt.addr(0), ld<u16>(c, list + 2 * i));
        st<u8>(c, pt.addr(4), 0);
        call(c, 0, DISC_GetPtId, pt.addr(0), pt.addr(4));
        call(c, 0, L.mwPlyEntryAfs, ply, (u32)ld<u8>(c, pt.addr(4)), (u32)ld<u16>(c, pt.addr(0)));
    }
    if (loop == 1) {
        call(c, 0, L.mwPlySetSeamlessLp, ply, 1u);
        M::flags.set(c, s, M::flags.get(c, s) | MV_LOOP);
    }
    call(c, 0, L.mwPlyStartSeamless, ply);
    M::flags.set(c, s, M::flags.get(c, s) | MV_STARTED);

    // Without a picture primitive the texture and DMA data still exist, but MV_PRIM stays clear,
    // so the frame pass does not touch a primitive.
    if (no_picture == 0) {
        u32 p = call<u32>(c, 0, L.B3D_Get2DDrawPrim, n + MOVIE_PRIM_BASE);
        u8 mode = ld<u8>(c, params + 24);
        st<u16>(c, p + 8, 0x4108);
        st<u8>(c, p + 12, 3);
        st<u8>(c, p + 13, mode == 0 ? 0 : mode == 1 ? 1 : 3);
        st<u8>(c, p + 14, 0xFF);
        st<u8>(c, p + 15, 3);
        for (u32 i = 24; i < 40; i++) st<u8>(c, p + i, 0xFF);
        float x1 = fpu_add(x, fpu_cvt_s((s32)width)), y1 = fpu_add(y, fpu_cvt_s((s32)height));
        // The corners run top left, top right, bottom right, bottom left. At the origin with 512 x
        // 448 that is (0,0), (512,0), (512,448), (0,448), and the texel corners below follow the
        // same order.
        st<float>(c, p + 104, x);
        st<float>(c, p + 116, x);
        st<float>(c, p + 108, x1);
        st<float>(c, p + 112, x1);
        st<float>(c, p + 120, y);
        st<float>(c, p + 124, y);
        st<float>(c, p + 128, y1);
        st<float>(c, p + 132, y1);
        for (u32 o = 136; o <= 148; o += 4) st<float>(c, p + o, z);
        // The texel corners span the whole picture, whatever an earlier user
        // of the prim left there.
        const u16 us[4] = {0, (u16)width, (u16)width, 0}, vs[4] = {0, 0, (u16)height, (u16)height};
        for (u32 k = 0; k < 4; k++) st<u16>(c, p + 88 + 2 * k, us[k]), st<u16>(c, p + 96 + 2 * k, vs[k]);
        st<u16>(c, p + 152, (u16)(n + MOVIE_TEX_BASE));
        call(c, 0, L.B3D_Link2DDrawPrim, n + MOVIE_PRIM_BASE);
        M::flags.set(c, s, M::flags.get(c, s) | MV_PRIM);
    }
    ret(c, n);
}

// Acts only on a real change: resume needs runMode 2 and pause needs runMode 1, so repeated
// requests and ended slots are ignored.
void MOVIE_Pause(EeCtx* c) {
    u32 s = movie_slot(arg(c, 0)), on = arg(c, 1);
    s8 mode = M::runMode.get(c, s);
    if (on == 0 && mode == 2) {
        call(c, 0, L.mwPlyPause, M::ply.get(c, s), 0u);
        M::runMode.set(c, s, 1);
    } else if (on == 1 && mode == 1) {
        call(c, 0, L.mwPlyPause, M::ply.get(c, s), 1u);
        M::runMode.set(c, s, 2);
    }
}

void MOVIE_GetTextureHandle(EeCtx* c) { ret(c, arg(c, 0) + MOVIE_TEX_BASE); }

// This and the setters below pass their values straight to the slot's stored player, so the slot
// must be 0 to 3 and have a live player.
void MOVIE_SetVolume(EeCtx* c) { call(c, 0, L.mwPlySetOutVol, M::ply.get(c, movie_slot(arg(c, 0))), arg(c, 1)); }
void MOVIE_SetPanpot(EeCtx* c) {
    call(c, 0, L.mwPlySetOutPan, M::ply.get(c, movie_slot(arg(c, 0))), arg(c, 1), arg(c, 2));
}
void MOVIE_SetAudioSwitch(EeCtx* c) {
    call(c, 0, L.mwPlySetAudioSw, M::ply.get(c, movie_slot(arg(c, 0))), arg(c, 1));
}
void MOVIE_SetLimitTime(EeCtx* c) {
    call(c, 0, L.mwPlySetLimitTime, M::ply.get(c, movie_slot(arg(c, 0))), arg(c, 1));
}
void MOVIE_SetSpeed(EeCtx* c) { call(c, 0, L.mwPlySetSpeed, M::ply.get(c, movie_slot(arg(c, 0))), arg(c, 1)); }

// Copies through the scratchpad, overwriting what was there. Only whole quadwords move, so a tail
// under 16 bytes is dropped. For 40000 bytes, q is 2500 and the steps are 1024, 1024 and 452.
void MOVIE_DmaCopy(EeCtx* c) {
    u32 dst = arg(c, 0), src = arg(c, 1), bytes = arg(c, 2);
    u32 q = bytes / 16;
    for (;;) {
        u32 n = q > STEP_QW ? STEP_QW : q;
        dma_step(c, TO_MADR, TO_QWC, TO_SADR, TO_CHCR, 0x200, 1u << 9, 0x101, src, n);
        // The second transfer reads what the first one left in the scratchpad, which is why
        // dma_step waits each time.
        dma_step(c, FROM_MADR, FROM_QWC, FROM_SADR, FROM_CHCR, 0x100, 1u << 8, 0x100, dst, n);
        if (q <= STEP_QW) break;
        src += 0x4000;
        dst += 0x4000;
        q -= STEP_QW;
        // Between steps the scratchpad holds nothing this copy still needs.
        preempt(c);
    }
}

// Waits on the condition that dma_step has narrowed to a single channel.
void MOVIE_DmaWait(EeCtx* c) { wait_cpcond0(c); }

void MOVIE_IsRate2997(EeCtx* c) { ret(c, ld<u32>(c, arg(c, 0) + 32) == 29970 ? 1 : 0); }

// Answers 0 only when the vsync value is 1 and B3DField is not 0. With any other vsync value each
// pass may convert.
void MOVIE_IsConvertField(EeCtx* c) {
    s32 v = call<s32>(c, 0, SYS_GetVsyncVal);
    if (v != 1) return ret(c, 1);
    ret(c, B3DField.get(c) == 0 ? 1 : 0);
}
