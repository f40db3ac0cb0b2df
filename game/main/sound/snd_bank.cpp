// The bank side of the sound driver: sound banks (a header image HD and a
// sample body BD) registered from memory or read from disc and moved to
// the I/O processor and SPU2 memory, the 12 voices that play bank effects
// as MIDI notes, reverb, the fade of all bank effects, status queries, the
// soft reset and the frame pass that does what the other routines request.
#include "game/main/sound/snddrv.h"

#include <cstdio>

#include "game/main/core/sys_error.h"
#include "game/main/lib/sce.h"

namespace {

using B = SND_BankRec;
using Y = SND_SysBankRec;
using V = SND_VoiceRec;
const MainCalls& L = main_calls;

constexpr u32 MAGIC_SCEI = 0x53434549, MAGIC_HEAD = 0x48656164, MAGIC_PROG = 0x50726F67;
// Mode passed to _DISC_RegistReadFile; the finished file is then found through its FIFO key, as
// fifo_of_file does.
constexpr u32 READ_TO_FIFO = 4;
// The same level SND_Init sends with function 6. SND_SetEffect and the end of a fade return to it,
// so the places must agree.
constexpr s32 FULL_LEVEL = 0x300;
// How many times a fade asks the module for its present level. The
// runtime's own stand-in for the module answers 0 for ever; a fade that
// gets no level ends at once instead of stalling the frame loop.
constexpr u32 FADE_LEVEL_TRIES = 64;

// Does not return, so the header checks that call it need no error path of their own.
[[noreturn]] void bad_bank(EeCtx* c, u32 hd, const char* what) {
    char text[128];
    std::snprintf(text, sizeof text, "sound bank at %08X: %s", hd, what);
    sys_host_stop(c, text, {hd});
}

u32 core(EeCtx* c) { return SND_Core.get(c); }

u8 slot0_state(EeCtx* c) { return SND_BankStat.get(c, 0); }

// The velocity of bank effect n; the index is kept inside the table.
s32 volume_at(EeCtx* c, s32 n) {
    // Effect -3 reads entry 0 and effect 70 reads entry 66, so a bad number gives a wrong loudness
    // but not a read outside the table.
    if (n < 0) n = 0;
    if (n >= (s32)SND_EFFECTS) n = SND_EFFECTS - 1;
    return SND_VolumeTbl.get(c, (u32)n);
}

// The bytes go into a guest stack frame because the library takes a guest address. The frame holds
// 8 bytes and the longest message here has 7, so a longer one needs a bigger frame.
s32 put_hs(EeCtx* c, std::initializer_list<u8> bytes) {
    GuestFrame f(c, 8);
    u32 m = f.addr(0), i = 0;
    for (u8 b : bytes) st<u8>(c, m + i++, b);
    return call<s32>(c, 0, sceMSIn_PutHsMsg, SND_MidiIn, 0u, m);
}

// Sends nothing: it only marks the voice, and SND_Main builds the messages on its next pass. The
// caller must have note and param in the record first. Volume and pan are reset here, so a
// caller's own values must be set after SND_StartSE and before that pass.
void voice_start(EeCtx* c, u32 v, s32 vol) {
    u32 r = snd_voice(v);
    V::vol.set(c, r, vol);
    V::state.set(c, r, VOICE_START);
    V::pan.set(c, r, 64);
    V::pitchA.set(c, r, 64);
    V::pitchB.set(c, r, 1);
}

void free_header(EeCtx* c, u32 slot) {
    // Only a bank that was transferred (its body has an SPU2 address) holds
    // an IOP block; the address is forgotten once freed, so a second
    // deletion or a reset cannot free a block that has since been given to
    // someone else.
    u32 r = snd_bank(slot);
    if (B::spu.get(c, r) == 0) return;
    call(c, 0, sceSifFreeIopHeap, B::hd.get(c, r));
    B::hd.set(c, r, 0);
    B::spu.set(c, r, 0);
}

// The file number gives a key, the key a handle and the handle an address. The handle is returned
// too because the block is given back by handle after the transfer.
void fifo_of_file(EeCtx* c, u32 file, u32* handle, u32* addr) {
    s32 key = call<s32>(c, 0, L.DISC_GetFifoId, file);
    *handle = call<u32>(c, 0, L.FIFO_GetHandle, key);
    *addr = call<u32>(c, 0, L.FIFO_GetAddress, *handle);
}

// hd and bd are main memory addresses and must stay valid until this returns. The record is filled
// in by the two transfer calls: the body one stores the SPU2 address, the header one replaces hd
// with the IOP address. Only then is the record sent, and only if both pieces found IOP memory.
void transfer(EeCtx* c, u32 slot, u32 hd, u32 bd) {
    u32 rec = snd_bank(slot);
    SND_NoteBase.set(c, call<s32>(c, 0, SND_GetNotenoStartPos, hd));
    snd_rpc(c, 1, 0);
    snd_rpc(c, 9, 0);
    // The chunk data starts 16 bytes into the header image, hence hd + 16, while the header copy
    // below still starts at hd itself.
    s32 body = call<s32>(c, 0, SND_BdTransToSPU2, hd + 16, rec, bd);
    call(c, 0, SND_HdTransToIOP, hd + 16, rec + 0, hd);
    if (body < 0 || B::hd.get(c, rec) == 0)
        rt_log("snd", "sound bank %08X not handed to the sound module: IOP heap exhausted", hd);
    else
        snd_rpc(c, 0x4000000B, rec);
}

void finish_transfer(EeCtx* c) {
    // Counts transferred banks; the deletion step of SND_Main takes the count down again.
    SND_BankNum.set(c, SND_BankNum.get(c) + 1);
    SND_BankStat.set(c, 0, BANK_READY);
    // Function 2 ends the sequence that functions 1 and 9 began in transfer, the same order
    // SND_StopAllSE uses.
    snd_rpc(c, 2, 0);
}

}  // namespace

// Pan and pitch are left alone since voice_start sets them before a voice is used. A fade count of
// 0 means that no fade runs and no level has to be restored.
void snd_tables_clear(EeCtx* c) {
    SND_BankStat.set(c, 0, BANK_EMPTY);
    for (u32 v = 0; v < SND_VOICES; v++) {
        u32 r = snd_voice(v);
        V::vol.set(c, r, 0);
        V::note.set(c, r, -1);
        V::param.set(c, r, 0xFF);
        V::state.set(c, r, VOICE_FREE);
    }
    SND_FadeCnt.set(c, 0);
}

// ---- Banks -----------------------------------------------------------------------------

void SND_RegistHDBD_USR(EeCtx* c) {
    u32 hd = arg(c, 0), bd = arg(c, 1);
    if (slot0_state(c) != BANK_EMPTY) return ret(c, -1);
    B::bd.set(c, snd_bank(0), bd);
    SND_BankStat.set(c, 0, BANK_USR);
    // Until the transfer this is the caller's main memory address; afterwards it is an IOP heap
    // address. The caller must keep both images in place until SND_RegistEndChk gives 1.
    B::hd.set(c, snd_bank(0), hd);
    ret(c, 0);
}

void SND_RegistHDBD_SYS(EeCtx* c) {
    s32 no = arg<s8>(c, 0);
    // Each entry is a pair of u16 file numbers, so bank 2 has its header file at offset 8 and its
    // body file at offset 10.
    u32 e = SND_SysBankFileTbl + 4 * (u32)no;
    u16 hf = ld<u16>(c, e), bf = ld<u16>(c, e + 2);
    s32 h = call<s32>(c, 0, L._DISC_RegistReadFile, (u32)hf, READ_TO_FIFO, 0xFFFFFFFFu);
    if (h < 0) return ret(c, -1);
    s32 b = call<s32>(c, 0, L._DISC_RegistReadFile, (u32)bf, READ_TO_FIFO, 0xFFFFFFFFu);
    if (b < 0) return ret(c, -1);
    if (slot0_state(c) != BANK_EMPTY) return ret(c, -2);
    SND_BankStat.set(c, 0, BANK_SYS_READ);
    // Request numbers are kept as signed bytes, where a negative value means that the read is
    // finished. SND_Main depends on that sign.
    Y::hdReq.set(c, SND_SysBankTbl, (s8)h);
    Y::bdReq.set(c, SND_SysBankTbl, (s8)b);
    Y::hdFile.set(c, SND_SysBankTbl, hf);
    Y::bdFile.set(c, SND_SysBankTbl, bf);
    ret(c, 0);
}

void SND_RegistEndChk(EeCtx* c) {
    u32 slot = arg(c, 0);
    if (slot >= SND_BANK_SLOTS) return ret(c, -1);
    ret(c, SND_BankStat.get(c, slot) == BANK_READY ? 1 : 0);
}

void SND_DeleteHDBD(EeCtx* c) {
    u32 slot = arg(c, 0);
    if (slot >= SND_BANK_SLOTS) return ret(c, -2);
    // A user bank still waiting for its transfer already has a header address and can be deleted;
    // the frame pass tells it apart by its zero SPU2 address.
    if (B::hd.get(c, snd_bank(slot)) == 0) return ret(c, -1);
    SND_BankStat.set(c, slot, BANK_DELETE);
    ret(c, 0);
}

void SND_DeleteEndChk(EeCtx* c) {
    u32 slot = arg(c, 0);
    if (slot >= SND_BANK_SLOTS) return ret(c, -1);
    if (SND_BankStat.get(c, slot) != BANK_DELETED) return ret(c, 0);
    u32 r = snd_bank(slot);
    B::hd.set(c, r, 0);
    B::bd.set(c, r, 0);
    B::spu.set(c, r, 0);
    B::rsv.set(c, r, 0);
    if (slot == 0) {
        Y::hdReq.set(c, SND_SysBankTbl, -1);
        Y::bdReq.set(c, SND_SysBankTbl, -1);
        Y::hdFile.set(c, SND_SysBankTbl, 0xFFFF);
        Y::bdFile.set(c, SND_SysBankTbl, 0xFFFF);
    }
    SND_BankStat.set(c, slot, BANK_EMPTY);
    ret(c, 1);
}

// Follows offsets through the header: the word at hd + 36 is relative to hd and leads to the
// program chunk, the word at + 16 there is relative to that chunk, and the first word found there
// is relative to itself. The third byte at the end is the first note number, which SND_StartSE
// adds to effect numbers.
void SND_GetNotenoStartPos(EeCtx* c) {
    u32 hd = arg(c, 0);
    if (ld<u32>(c, hd + 16) != MAGIC_SCEI) bad_bank(c, hd, "no header chunk");
    u32 p = hd + ld<u32>(c, hd + 36);
    if (ld<u32>(c, p + 4) != MAGIC_PROG) bad_bank(c, hd, "no program chunk");
    u32 r = p + ld<u32>(c, p + 16);
    u32 s = r + ld<u32>(c, r);
    ret(c, (u32)ld<u8>(c, s + 2));
}

void SND_HdTransToIOP(EeCtx* c) {
    u32 head = arg(c, 0), dst = arg(c, 1), hd = arg(c, 2);
    // Rounds up to a multiple of 64 that is larger than the size: 100 gives 128 and 128 gives 192.
    // The copy therefore reads up to 64 bytes past the header in main memory.
    u32 n = (ld<u32>(c, head + 12) & ~63u) + 64;
    u32 buf = call<u32>(c, 0, sceSifAllocIopHeap, n);
    if (buf != 0) snd_sif_copy(c, hd, buf, n);
    // Stored even when the allocation failed; transfer recognises the failure by this 0.
    st<u32>(c, dst, buf);
}

// Result (for the frame pass only): 0, or -1 when the IOP heap had no
// staging block for a piece; the rest of the body is then not sent.
void SND_BdTransToSPU2(EeCtx* c) {
    u32 head = arg(c, 0), rec = arg(c, 1), src = arg(c, 2);
    if (ld<u32>(c, head) != MAGIC_SCEI || ld<u32>(c, head + 4) != MAGIC_HEAD)
        bad_bank(c, head - 16, "no header chunk");
    u32 left = ld<u32>(c, head + 16);
    SND_SpuTop.set(c, SND_SpuTop.get(c) + 16);
    // Set before the first piece is sent, since SND_SpuTop moves on with each piece. After a reset
    // the top is 0, so the first body lies at 0x5010 + 16 = 0x5020.
    B::spu.set(c, rec, SND_SPU_BASE + (u32)SND_SpuTop.get(c));
    u32 fn = core(c) == 0 ? 0xC0000010u : 0xC0000011u;
    while (left != 0) {
        // A body of 0x50000 bytes goes as 0x40000 and 0x10000, copied as 0x40040 and 0x10040
        // bytes. Source and SPU2 address advance by the piece, not by the padded size, so the next
        // piece overwrites the padding of the last.
        u32 piece = left < SND_PIECE ? left : SND_PIECE;
        u32 n = (piece & ~63u) + 64;
        u32 buf = call<u32>(c, 0, sceSifAllocIopHeap, n);
        if (buf == 0) return ret(c, -1);
        snd_sif_copy(c, src, buf, n);
        GuestFrame f(c, 64);
        // Bit 30 of fn makes the call send 64 bytes from here, so the whole block is cleared and
        // only three words carry values.
        u32 pr = f.addr(0);
        for (u32 i = 0; i < 64; i += 4) st<u32>(c, pr + i, 0);
        st<u32>(c, pr + 4, buf);
        st<u32>(c, pr + 8, SND_SPU_BASE + (u32)SND_SpuTop.get(c));
        st<u32>(c, pr + 12, n);
        // The parameter block was just written through the data cache and must reach memory before
        // the remote call sends it by DMA.
        call(c, 0, FlushCache, 0u);
        snd_rpc(c, fn, pr);
        // The remote call waits for its completion, so the staging block is released only after
        // the module has answered.
        call(c, 0, sceSifFreeIopHeap, buf);
        SND_SpuTop.set(c, SND_SpuTop.get(c) + (s32)piece);
        src += piece;
        left -= piece;
    }
    ret(c, 0);
}

// ---- Voices ------------------------------------------------------------------------------

void SND_StartSE(EeCtx* c) {
    s32 effect = arg<s16>(c, 0);
    u8 param = arg<u8>(c, 1);
    s32 base = SND_NoteBase.get(c);
    // With a note base of 36, effect 5 becomes note 41; subtracting the base again gives index 5
    // for the volume table.
    s16 note = (s16)(effect + (base & 0xFFFF));
    s32 vol = volume_at(c, note - base);
    // A voice that already has this note and param is restarted whatever its state, so repeating
    // an effect does not use up a second voice.
    for (u32 v = 0; v < SND_VOICES; v++) {
        u32 r = snd_voice(v);
        if (V::note.get(c, r) == note && V::param.get(c, r) == param) {
            voice_start(c, v, vol);
            return ret(c, (s32)v);
        }
    }
    // A voice marked VOICE_STOP is not free until SND_Main has cleared it, so -1 can come back
    // just after a stop.
    for (u32 v = 0; v < SND_VOICES; v++) {
        u32 r = snd_voice(v);
        if (V::state.get(c, r) != VOICE_FREE) continue;
        V::note.set(c, r, note);
        V::param.set(c, r, param);
        voice_start(c, v, vol);
        return ret(c, (s32)v);
    }
    ret(c, -1);
}

void SND_StopSE(EeCtx* c) {
    u32 v = arg(c, 0);
    if (v >= SND_VOICES) return;
    u32 r = snd_voice(v);
    if (V::state.get(c, r) != VOICE_PLAY) return;
    // The start message with velocity 0. The state stays VOICE_PLAY, and SND_Main frees the voice
    // once SND_GetStat reports 0 for it.
    put_hs(c, {0xFD, 0x10, (u8)core(c), (u8)V::note.get(c, r), V::param.get(c, r), 0, 0x00});
    snd_midi_flush(c);
}

// The voices become free only in the next SND_Main, and SND_AllStopChk answers 0 until then.
void SND_StopAllSE(EeCtx* c) {
    for (u32 v = 0; v < SND_VOICES; v++) V::state.set(c, snd_voice(v), VOICE_STOP);
    snd_rpc(c, 1, 0);
    snd_rpc(c, 9, 0);
    snd_rpc(c, 2, 0);
}

void SND_SetVolume(EeCtx* c) {
    u32 v = arg(c, 0);
    if (v >= SND_VOICES) return ret(c, -1);
    // Only stored: the value goes out with the note message when SND_Main handles VOICE_START.
    V::vol.set(c, snd_voice(v), arg<s32>(c, 1));
    ret(c, 0);
}

void SND_SetPitch(EeCtx* c) {
    u32 v = arg(c, 0);
    if (v >= SND_VOICES) return ret(c, -1);
    V::pitchA.set(c, snd_voice(v), arg<u8>(c, 1));
    V::pitchB.set(c, snd_voice(v), arg<u8>(c, 2));
    ret(c, 0);
}

void SND_SetPanpot(EeCtx* c) {
    u32 v = arg(c, 0);
    if (v >= SND_VOICES) return ret(c, -1);
    V::pan.set(c, snd_voice(v), arg<u8>(c, 1));
    ret(c, 0);
}

// Other states are answered from the record; only a playing voice asks the module, by its param.
// This may wait over several events, and SND_Main calls it for each playing voice.
void SND_GetStat(EeCtx* c) {
    u32 v = arg(c, 0);
    if (v >= SND_VOICES) return ret(c, -1);
    u32 r = snd_voice(v);
    switch (V::state.get(c, r)) {
    case 0: return ret(c, 0);
    case 1: return ret(c, 1);
    case 2: break;
    case 3: return ret(c, 4);
    case 4: return ret(c, 5);
    default: return ret(c, -1);
    }
    for (;;) {
        s32 reply = snd_query(c, 0x80000012u, V::param.get(c, r));
        wait_event(c);
        // Replies -1 to 48 map to table entries 0 to 49; others are asked again. A busy client
        // also gives -1 and so takes the outcome in entry 0.
        if (reply < -1 || reply > 48) continue;
        switch (u32 to = SND_StatTbl.get(c, (u32)(reply + 1))) {
        case SND_STAT_AGAIN: continue;
        case SND_STAT_2: return ret(c, 2);
        case SND_STAT_0: return ret(c, 0);
        case SND_STAT_1: return ret(c, 1);
        case SND_STAT_4: return ret(c, 4);
        case SND_STAT_5: return ret(c, 5);
        default: {
            char text[96];
            std::snprintf(text, sizeof text, "sound status table entry %d holds %08X, no outcome", reply + 1, to);
            sys_host_stop(c, text, {to});
        }
        }
    }
}

void SND_AllStopChk(EeCtx* c) {
    for (u32 v = 0; v < SND_VOICES; v++)
        if (V::state.get(c, snd_voice(v)) != VOICE_FREE) return ret(c, 0);
    ret(c, 1);
}

void SND_GetVolumeTbl(EeCtx* c) { ret(c, volume_at(c, arg<s16>(c, 0))); }

void SND_SetVolumeTbl(EeCtx* c) {
    s32 n = arg<s16>(c, 0);
    if (n < 0 || n >= (s32)SND_EFFECTS) return;   // outside the table: nothing to write
    SND_VolumeTbl.set(c, (u32)n, arg<s8>(c, 1));
}

// ---- Reverb, fade, reset -------------------------------------------------------------------

void SND_SetEffect(EeCtx* c) {
    u32 n = arg(c, 0), k = core(c);
    snd_rpc(c, 9, 0);
    // The last argument is 0x1FFFFF for core 0 and 0x1DFFFF for core 1, which keeps the two apart
    // by 0x20000.
    call(c, 0, sceSdRemote, 1u, 0x8050u, 0x1D00u + k, 0x1FFFFFu - k * 0x20000u);
    GuestFrame f(c, 16);
    u32 e = f.addr(0);
    for (u32 i = 0; i < 16; i += 4) st<u32>(c, e + i, 0);
    st<u32>(c, e + 4, n == 0 ? 0x100u : 0x105u);
    // An n of 3 gives 0x0C00. Only 16 bits are kept, so n = 64 wraps round to 0.
    u16 depth = n == 0 ? 0 : (u16)(n << 10);
    st<u16>(c, e + 8, depth);
    st<u16>(c, e + 10, depth);
    call(c, 0, sceSdRemote, 1u, 0x8130u, k, e);
    call(c, 0, sceSdRemote, 1u, 0x8070u, 2u + k, 1u);
    snd_rpc(c, 6, FULL_LEVEL);
}

void SND_FadeOut(EeCtx* c) {
    s32 frames = arg<s32>(c, 0);
    s32 level = 0;
    for (u32 i = 0; i < FADE_LEVEL_TRIES && level == 0; i++) level = snd_query(c, 0x80000013u, 0);
    if (level == 0 || frames <= 0) {
        // No level to fade from, or no frames to fade over: silence now;
        // the next pass brings the level back.
        snd_rpc(c, 9, 0);
        SND_FadeCnt.set(c, -1);
        return ret(c, 0);
    }
    SND_FadeCnt.set(c, frames);
    SND_FadeVol.set(c, level);
    s32 step = div_q(c, level, frames);
    // A level of 768 over 60 frames gives step 12; after 60 passes 48 is left and the count ends
    // the fade. Over 1000 frames the quotient is 0, so step 1 is used and the level reaches 0
    // after 768 passes.
    SND_FadeStep.set(c, step <= 0 ? 1 : step);
    ret(c, 0);
}

// The sequence of SND_StopAllSE with function 5 added, but the voice table is left as it is.
void SND_naizoReset(EeCtx* c) {
    snd_rpc(c, 1, 0);
    snd_rpc(c, 9, 0);
    snd_rpc(c, 5, 0);
    snd_rpc(c, 2, 0);
}

void SND_Reset(EeCtx* c) {
    // Playback is stopped before the header block is freed, so the module is not left playing from
    // freed memory.
    call(c, 0, SND_StopAllSE);
    free_header(c, 0);
    V::state.set(c, snd_voice(0), VOICE_FREE);
    SND_BankStat.set(c, 0, BANK_EMPTY);
    SND_BankNum.set(c, 0);
    SND_NoteBase.set(c, 0);
    SND_SpuTop.set(c, 0);
    call(c, 0, SND_SetEffect, 0u);
}

// ---- The frame pass -------------------------------------------------------------------------

void SND_Main(EeCtx* c) {
    // 1. Deletion.
    if (slot0_state(c) == BANK_DELETE) {
        SND_SpuTop.set(c, 0);
        // Must come before free_header for the same reason as in SND_Reset.
        call(c, 0, SND_naizoReset);
        // A user bank deleted before its transfer has no SPU2 address and was never counted, so
        // the count is left alone.
        if (B::spu.get(c, snd_bank(0)) != 0) SND_BankNum.set(c, SND_BankNum.get(c) - 1);
        free_header(c, 0);
        if (V::state.get(c, snd_voice(0)) == VOICE_START) V::state.set(c, snd_voice(0), VOICE_FREE);
        SND_BankStat.set(c, 0, BANK_EMPTY);
    }
    // 2. Transfer.
    if (slot0_state(c) == BANK_SYS_READ) {
        s8 h = Y::hdReq.get(c, SND_SysBankTbl), b = Y::bdReq.get(c, SND_SysBankTbl);
        // The two reads may end in different passes. A finished one is set to -1 at once, so it is
        // not asked about again while the other goes on.
        if (h >= 0 && call<s32>(c, 0, L.DISC_ReadEndChk, (u32)(s32)h) == 1) Y::hdReq.set(c, SND_SysBankTbl, h = -1);
        if (b >= 0 && call<s32>(c, 0, L.DISC_ReadEndChk, (u32)(s32)b) == 1) Y::bdReq.set(c, SND_SysBankTbl, b = -1);
        if (h < 0 && b < 0) {
            u32 hh, ha, bh, ba;
            fifo_of_file(c, Y::hdFile.get(c, SND_SysBankTbl), &hh, &ha);
            fifo_of_file(c, Y::bdFile.get(c, SND_SysBankTbl), &bh, &ba);
            transfer(c, 0, ha, ba);
            // The blocks are given back only now because ha and ba point into them during the
            // transfer.
            call(c, 0, L.FIFO_OpenMemory, hh);
            call(c, 0, L.FIFO_OpenMemory, bh);
            finish_transfer(c);
        }
    } else if (slot0_state(c) == BANK_USR) {
        transfer(c, 0, B::hd.get(c, snd_bank(0)), B::bd.get(c, snd_bank(0)));
        finish_transfer(c);
    }
    // 3. Fade.
    s32 cnt = SND_FadeCnt.get(c);
    if (cnt > 0) {
        SND_FadeCnt.set(c, --cnt);
        s32 vol = sub32(SND_FadeVol.get(c), SND_FadeStep.get(c));
        SND_FadeVol.set(c, vol);
        snd_rpc(c, 6, (u32)vol);
        // Whichever comes first ends the fade: the frame count or the level. The count of -1 tells
        // the next pass to restore the level.
        if (cnt <= 0 || vol <= 0) {
            snd_rpc(c, 9, 0);
            SND_FadeCnt.set(c, -1);
        }
    } else if (cnt == -1) {
        // One pass after the silence, so that effects started later are heard at full level again.
        snd_rpc(c, 6, FULL_LEVEL);
        SND_FadeCnt.set(c, 0);
    }
    // 4. Voices.
    bool started = false;
    u8 k = (u8)core(c);
    for (u32 v = 0; v < SND_VOICES; v++) {
        u32 r = snd_voice(v);
        switch (V::state.get(c, r)) {
        case VOICE_STOP:
            // Clears the pair that SND_StartSE searches for, so a finished voice is not taken for
            // one that still has the sound.
            V::note.set(c, r, -1);
            V::param.set(c, r, 0xFF);
            V::state.set(c, r, VOICE_FREE);
            break;
        case VOICE_START:
            call(c, 0, sceMSIn_PutMsg, SND_MidiIn, 0u, 0xC0u + k);
            // Pan is queued ahead of the note so that the setting precedes the sound it belongs
            // to.
            put_hs(c, {0xF9, 0x01, k, V::pan.get(c, r), 0x00});
            put_hs(c, {0xFD, 0x10, k, (u8)V::note.get(c, r), V::param.get(c, r), (u8)V::vol.get(c, r), 0x00});
            V::state.set(c, r, VOICE_PLAY);
            started = true;
            break;
        case VOICE_PLAY:
            // Marks the voice only; the next pass frees it, and SND_GetStat answers 4 in between.
            // A voice started above is first asked about in the next pass, after its messages have
            // been flushed.
            if (call<s32>(c, 0, SND_GetStat, v) == 0) V::state.set(c, r, VOICE_STOP);
            break;
        default: break;
        }
    }
    // One flush carries the messages of all voices started in this pass and then empties the
    // buffer.
    if (started) snd_midi_flush(c);
}
