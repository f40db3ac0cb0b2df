// SNDDRV_ / SND_: the game's sound driver. The front (SNDDRV_) turns the
// game's 16-bit sound numbers into stream calls of the disc layer or bank
// effects of the sound module, keeps the 17-entry handle table and the
// five records of ADX effect data held in block memory; the bank side
// (SND_) moves sound banks to the I/O processor, plays up to 12 bank
// effects as MIDI notes and talks to the sound module over one SIF remote
// call client. All state lives in fixed guest records.
#pragma once
#include "game/guest.h"
#include "game/main/core/game_calls.h"

// ---- Guest state -----------------------------------------------------------------

constexpr u32 SNDDRV_FileIdTbl = 0x3B3B90;           // 252 u16 file numbers by sound number
constexpr u32 SNDDRV_HandleTbl = 0x442D00;           // 17 x {u16 sound, u16 code}
constexpr Global<u32> SNDDRV_HandleNum{0x442D44};
constexpr u32 SNDDRV_AdxTbl = 0x442D48;              // 5 x {u16 sound, u16 request, u16 state}

constexpr u32 SND_BankTbl = 0x442D80;                // 2 x {hd, bd, spu, rsv}
constexpr u32 SND_SysBankTbl = 0x442DC0;             // {s8 hdReq, s8 bdReq, u16 hdFile, u16 bdFile}
constexpr Global<u8> SND_BankStat{0x442DC8};         // [2]
constexpr u32 SND_MidiIn = 0x442DD0;                 // 20 bytes
constexpr u32 SND_MidiPort = 0x442DE8;               // 16 bytes
constexpr u32 SND_MidiList = 0x442DF8;               // 8 bytes
constexpr u32 SND_MidiBuf = 0x442E00;                // 256 bytes
constexpr u32 SND_VoiceTbl = 0x442F00;               // 12 x 12
constexpr u32 SND_RpcClient = 0x442FC0;              // 64-byte client record, 64-byte call buffer
constexpr Global<u32> SND_ServerId{0x443040};
constexpr Global<s32> SND_SpuTop{0x443080};
constexpr Global<s32> SND_BankNum{0x443084};
constexpr Global<u32> SND_MidiBufIop{0x443088};
constexpr Global<u32> SND_Core{0x44308C};
constexpr Global<s32> SND_NoteBase{0x443090};
constexpr Global<s32> SND_FadeCnt{0x443094};
constexpr Global<s32> SND_FadeVol{0x443098};
constexpr Global<s32> SND_FadeStep{0x44309C};
constexpr u32 SND_SysBankFileTbl = 0x285E18;         // {u16 hd file, u16 bd file} per system bank
constexpr Global<s8> SND_VolumeTbl{0x285E20};        // velocity per bank effect 0..66
constexpr Global<u32> SND_StatTbl{0x3B3DC0};         // [50] outcome of a status reply r at r + 1

constexpr u32 SNDDRV_HANDLES = 17, SNDDRV_ADX_RECS = 5, SNDDRV_STREAM_SOUNDS = 252;
constexpr u32 SND_VOICES = 12, SND_BANK_SLOTS = 2, SND_EFFECTS = 67;
constexpr u16 SNDDRV_FREE = 0xFFFF;
constexpr u32 SND_SERVER = 0x7073;
constexpr u32 SND_SPU_BASE = 0x5010;
constexpr u32 SND_PIECE = 0x40000;

// Handle-code bases by family.
constexpr u32 SNDDRV_CODE_SE = 139, SNDDRV_CODE_USR_BANK = 252, SNDDRV_CODE_SYS_BANK = 318,
              SNDDRV_CODE_VOICE = 458;

struct SNDDRV_HandleRec {
    static constexpr Field<u16> no{0x0};
    static constexpr Field<u16> code{0x2};
};
constexpr u32 snddrv_handle(u32 i) { return SNDDRV_HandleTbl + 4 * i; }

struct SNDDRV_AdxRec {
    static constexpr Field<u16> no{0x0};
    static constexpr Field<u16> req{0x2};
    static constexpr Field<u16> state{0x4};
};
constexpr u32 snddrv_adx(u32 i) { return SNDDRV_AdxTbl + 6 * i; }
enum : u16 { ADX_EMPTY = 0, ADX_QUEUED = 1, ADX_READING = 2, ADX_HELD = 3, ADX_RELEASING = 4 };

struct SND_BankRec {
    static constexpr Field<u32> hd{0x0};
    static constexpr Field<u32> bd{0x4};
    static constexpr Field<u32> spu{0x8};
    static constexpr Field<u32> rsv{0xC};
};
constexpr u32 snd_bank(u32 s) { return SND_BankTbl + 16 * s; }

struct SND_SysBankRec {
    static constexpr Field<s8> hdReq{0x0};
    static constexpr Field<s8> bdReq{0x1};
    static constexpr Field<u16> hdFile{0x2};
    static constexpr Field<u16> bdFile{0x4};
};
enum : u8 { BANK_EMPTY = 0, BANK_SYS_READ = 1, BANK_USR = 2, BANK_READY = 4, BANK_DELETE = 5, BANK_DELETED = 6 };

struct SND_VoiceRec {
    static constexpr Field<s32> vol{0x0};
    static constexpr Field<s16> note{0x4};
    static constexpr Field<u8> pitchA{0x6};
    static constexpr Field<u8> pitchB{0x7};
    static constexpr Field<u8> param{0x8};
    static constexpr Field<u8> state{0x9};
    static constexpr Field<u8> pan{0xA};
};
constexpr u32 snd_voice(u32 v) { return SND_VoiceTbl + 12 * v; }
enum : u8 { VOICE_FREE = 0, VOICE_START = 1, VOICE_PLAY = 2, VOICE_STOP = 3 };

// Resume addresses of the status reply table (labels of SND_GetStat).
constexpr u32 SND_STAT_AGAIN = 0x1123C8, SND_STAT_2 = 0x112420, SND_STAT_0 = 0x112474, SND_STAT_1 = 0x11247C,
              SND_STAT_4 = 0x112484, SND_STAT_5 = 0x11248C;

// ---- The calls into the disc layer and the block memory -----------------------------
//
// The driver reaches those without a guest address through the main
// executable's call table (game_calls.h), so that a test can put fakes in
// their place.

// ---- The sound front -------------------------------------------------------------------
void SNDDRV_Init(EeCtx* c);               // (core) -> SND_Init's result
void SNDDRV_Main(EeCtx* c);
void SNDDRVN_Reset(EeCtx* c);             // () -> 1
void SNDDRVN_GetPlayFml(EeCtx* c);        // (no) -> 0, 1, 2, -1
void SNDDRV_GetFileId(EeCtx* c);          // (no) -> file, -1
void SNDDRV_GetSoundNo(EeCtx* c);         // (file) -> lowest sound number, -1
void SNDDRV_GetHandle(EeCtx* c);          // (no) -> handle, -1
void SNDDRV_RegistSndData_SYS(EeCtx* c);  // (no) -> 0, -1, -2
void SNDDRV_RegistSndData_USR(EeCtx* c);  // (no, data, bankArg) -> 0, -1, -2
void SNDDRV_RegistEndChk(EeCtx* c);       // (no)
void SNDDRV_DelSndData(EeCtx* c);         // (no) -> 0, -1
void SNDDRV_StartSound(EeCtx* c);         // (no) -> 0, -1
void SNDDRV_GetStat(EeCtx* c);            // (no) -> 0, 1, 2, 4, 5
void SNDDRV_StopSound(EeCtx* c);          // (no)
void SNDDRV_EndSound(EeCtx* c);           // (no)
void SNDDRV_SetVolume(EeCtx* c);          // (no, vol)
void SNDDRV_GetVolume(EeCtx* c);          // (no)
void SNDDRV_Panpot(EeCtx* c);             // (no, pan, channel)
void SNDDRV_FadeOut(EeCtx* c);            // (no, frames)
void SNDDRV_StreamFade(EeCtx* c);         // (no, frames, from, to, endMode)
void SNDDRVN_StreamPause(EeCtx* c);       // (no, pause)
void SNDDRV_GetPlayTime(EeCtx* c);        // (no) -> f0
void SNDDRV_IsReadyPlayStart(EeCtx* c);   // (no)
void SNDDRV_RegistHandle(EeCtx* c);       // (no, code) -> 0, -1
void SNDDRV_SearchHandle(EeCtx* c);       // (no) -> handle, -1
void SNDDRV_DelHandle(EeCtx* c);          // (no) -> 0, -1
void SNDDRV_IsHandleSpace(EeCtx* c);      // () -> 1, 0
void SNDDRV_ClearEndHandle(EeCtx* c);
void SNDDRV_VolToStream(EeCtx* c);        // (vol 0..127) -> -960..0
void SNDDRV_StreamToVol(EeCtx* c);        // (-960..0) -> 0..127

// ---- ADX effect data held in memory --------------------------------------------------------
void SNDDRV_ReadAdxData(EeCtx* c);        // (no) -> 1, -1
void SNDDRV_ReadAdxDataEndChk(EeCtx* c);  // () -> 1, 0
void SNDDRV_DelAdxData(EeCtx* c);         // (no)
void SNDDRV_DelAdxData_All(EeCtx* c);
void SNDDRV_AllStopADXSE(EeCtx* c);
void SNDDRV_EndChkAllStopADXSE(EeCtx* c); // () -> 1, 0
void SNDDRV_ReadAdxIssue(EeCtx* c);
void SNDDRV_ReadAdxCheck(EeCtx* c);
void SNDDRV_DelAdxWait(EeCtx* c);
// Empties the five records (the start-up and the soft reset of the front).
void snddrv_adx_clear(EeCtx* c);

// ---- The sound module client ----------------------------------------------------------------
void SND_ExecRPC(EeCtx* c);               // (client, fn, arg) -> reply, 1, -1 busy
void SND_Init(EeCtx* c);                  // (core) -> 0, -1
// One call repeated while the client reports busy; the result of the last try.
s32 snd_rpc(EeCtx* c, u32 fn, u32 arg);
// One call whose reply value is wanted: a busy client's -1 is that value.
s32 snd_query(EeCtx* c, u32 fn, u32 arg);
// The MIDI buffer sent to the module's receive buffer, then emptied.
void snd_midi_flush(EeCtx* c);
// A bulk copy {source, destination, size} into IOP memory, waited for.
void snd_sif_copy(EeCtx* c, u32 src, u32 dst, u32 size);

// ---- Banks, voices and the frame pass ---------------------------------------------------------
void SND_RegistHDBD_USR(EeCtx* c);        // (hd, bd) -> 0, -1
void SND_RegistHDBD_SYS(EeCtx* c);        // (no) -> 0, -1, -2
void SND_RegistEndChk(EeCtx* c);          // (slot) -> 1, 0, -1
void SND_DeleteHDBD(EeCtx* c);            // (slot) -> 0, -1, -2
void SND_DeleteEndChk(EeCtx* c);          // (slot) -> 1, 0, -1
void SND_GetNotenoStartPos(EeCtx* c);     // (hd) -> note
void SND_HdTransToIOP(EeCtx* c);          // (head, dst, hd)
void SND_BdTransToSPU2(EeCtx* c);         // (head, rec, bd)
void SND_StartSE(EeCtx* c);               // (effect, param) -> voice, -1
void SND_StopSE(EeCtx* c);                // (voice)
void SND_StopAllSE(EeCtx* c);
void SND_SetVolume(EeCtx* c);             // (voice, vol) -> 0, -1
void SND_SetPitch(EeCtx* c);              // (voice, a, b) -> 0, -1
void SND_SetPanpot(EeCtx* c);             // (voice, pan) -> 0, -1
void SND_GetStat(EeCtx* c);               // (voice)
void SND_AllStopChk(EeCtx* c);            // () -> 1, 0
void SND_GetVolumeTbl(EeCtx* c);          // (n) -> s8
void SND_SetVolumeTbl(EeCtx* c);          // (n, v)
void SND_SetEffect(EeCtx* c);             // (n)
void SND_FadeOut(EeCtx* c);               // (frames) -> 0
void SND_naizoReset(EeCtx* c);
void SND_Reset(EeCtx* c);
void SND_Main(EeCtx* c);
// The voice and bank tables as start-up leaves them.
void snd_tables_clear(EeCtx* c);
