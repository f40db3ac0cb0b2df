// DISC_: the game's disc layer. It maps the game's file numbers onto the
// AFS archive on the disc, reads files through a queue of ten requests into
// block memory (FIFO_) or fixed addresses, and plays music and streamed
// sound effects on two stream slots. All of its state lives in fixed guest
// records that other translated code reads by address.
#pragma once
#include "game/guest.h"

// ---- Guest state ---------------------------------------------------------------

constexpr Global<u32> DISC_ArcNameTbl{0x285C10};   // [1] archive names
constexpr Global<s16> DISC_VolumeTbl{0x285C18};    // stream volume a sound
constexpr u32 DISC_FileList = 0x3B3878;             // handed to the file-location cache
constexpr u32 DISC_CancelChkTbl = 0x3B3890;         // 5 words, by cancel state
constexpr u32 DISC_ReadClassTbl = 0x3B38D0;         // 12 words, kinds 1..12
constexpr Global<u32> DISC_XFadeTaskWord{0x3C98E0};  // the running cross-fade task record, 0 none
constexpr u32 DISC_ReadReqTbl = 0x3CABB0;           // 10 x 20
constexpr u32 DISC_PartitionTbl = 0x3CAC78;         // 1 x 0xCC40
constexpr u32 DISC_RegistAdr_ = 0x3D78B8;           // 8
constexpr Global<u8> DISC_HandleTbl{0x3D78C0};      // [10]
constexpr u32 DISC_HeldSrcTbl = 0x3D78D0;           // 20 x 4
constexpr u32 DISC_SemaParam = 0x3D7920;            // 24
constexpr Global<s32> DISC_SemaId{0x3D7938};
constexpr Global<u32> DISC_ResetWord{0x3D793C};
constexpr Global<s8> DISC_MaxReadNum{0x3D7940};
constexpr Global<s8> DISC_ReadNum{0x3D7941};
constexpr Global<u8> DISC_ReqChanged{0x3D7942};
constexpr u32 DISC_FcacheParam = 0x3D7948;          // 16
constexpr u32 DISC_StreamSlotTbl = 0x3D7958;        // 2 x 16
constexpr u32 DISC_StreamWork = 0x3D7978;           // 2 x 0x301E4
constexpr Global<s32> DISC_MaxStreamNo{0x437D40};
constexpr Global<s32> DISC_MasterVolume{0x437D44};
constexpr u32 DISC_FadeRecTbl = 0x437D48;           // 2 x 12
constexpr Global<u32> DISC_VsyncCnt{0x437D60};
constexpr Global<u8> DISC_ResetPhaseRead{0x437D64};
constexpr Global<u8> DISC_ResetPhaseStream{0x437D65};

constexpr u32 DISC_READ_REQS = 10, DISC_HELD_SRCS = 20, DISC_STREAM_SLOTS = 2, DISC_PARTITIONS = 1;
constexpr u32 DISC_PARTITION_SIZE = 0xCC40;
constexpr u32 DISC_STREAM_WORK_SIZE = 0x301E4;
constexpr u32 DISC_FINAL_KEY = 26000;   // final data of file n: key n + 26000
constexpr u16 DISC_FREE = 0xFFFF;       // a free file number / stream number
constexpr u32 DISC_TO_FIFO = 0xFFFFFFFF;// destination: block memory under the final key
constexpr s32 DISC_VOL_MIN = -960, DISC_VOL_MAX = 0;

struct DISC_Partition {
    static constexpr Field<u16> count{0x0};   // cumulative file count
    static constexpr Field<u8> ptid{0x2};
    static constexpr u32 info = 0x4;          // the CRI partition information
};

struct DISC_ReadReq {
    static constexpr Field<u16> file{0x00};
    static constexpr Field<s8> handle{0x02};
    static constexpr Field<u8> refs{0x03};
    static constexpr Field<u8> kind{0x04};
    static constexpr Field<u8> readStat{0x05};
    static constexpr Field<u8> convStat{0x06};
    static constexpr Field<u8> cancelStat{0x07};
    static constexpr Field<u32> dest{0x08};
    static constexpr Field<u32> size{0x0C};
    static constexpr Field<u32> adxf{0x10};
};
constexpr u32 disc_req(u32 i) { return DISC_ReadReqTbl + 20 * i; }

struct DISC_HeldSrcRec {
    static constexpr Field<u16> file{0x0};
    static constexpr Field<u16> count{0x2};
};
constexpr u32 disc_held(u32 i) { return DISC_HeldSrcTbl + 4 * i; }

struct DISC_RegistAdrRec {
    static constexpr Field<u32> addr{0x0};
    static constexpr Field<u8> flag{0x4};
};

struct DISC_StreamSlot {
    static constexpr Field<u16> number{0x0};
    static constexpr Field<u16> source{0x2};
    static constexpr Field<u32> state{0x4};
    static constexpr Field<u32> data{0x8};
    static constexpr Field<u32> player{0xC};
};
constexpr u32 disc_slot(u32 s) { return DISC_StreamSlotTbl + 16 * s; }
constexpr u32 disc_slot_work(u32 s) { return DISC_StreamWork + DISC_STREAM_WORK_SIZE * s; }

struct DISC_FadeRec {
    static constexpr Field<s32> frames{0x0};
    static constexpr Field<s32> amount{0x4};
    static constexpr Field<s32> mode{0x8};
};
constexpr u32 disc_fade(u32 s) { return DISC_FadeRecTbl + 12 * s; }

// Read states, conversion states, cancel states of a request.
enum : u8 { DISC_RD_WAIT = 1, DISC_RD_READING = 2, DISC_RD_HELD = 3 };
enum : u8 { DISC_CV_NONE = 0, DISC_CV_READY = 2 };
enum : u8 { DISC_CN_NONE = 0, DISC_CN_REF = 1, DISC_CN_ASKED = 2, DISC_CN_STOPPING = 3 };
// Stream slot states and sources.
enum : u32 {
    DISC_ST_NONE = 0, DISC_ST_ONE = 1, DISC_ST_REGIST = 2, DISC_ST_START = 3, DISC_ST_PLAY = 4,
    DISC_ST_PAUSE = 5, DISC_ST_END = 6, DISC_ST_STOPPED = 7,
};
enum : u16 { DISC_SRC_DISC = 0, DISC_SRC_FIFO = 1, DISC_SRC_ADDR = 2 };

// ---- Set-up and partitions -------------------------------------------------------
void DISC_SysInit(EeCtx* c);
void DISC_SoundInit(EeCtx* c);
void DISC_VsyncCbFunc(EeCtx* c);    // the vertical-blank handler, at its own address
void DISC_GetPtId(EeCtx* c);        // (u16* file, u8* partition) -> 0 or -1
// The partition of file f (its index, and f within it); false when none holds it.
bool disc_find_partition(EeCtx* c, u32 f, u32* pt, u32* within);
// The sector count of file f, 0 when no partition holds it.
u32 disc_file_sectors(EeCtx* c, u32 f);

// ---- The read queue --------------------------------------------------------------
void _DISC_RegistReadFile(EeCtx* c);   // (file, kind, destination) -> handle, -1, -2
void DISC_RegistTenkai(EeCtx* c);      // (file, mode, destination)
void DISC_ReadEndChk(EeCtx* c);        // (handle) -> 1, 0, -1, -2
void DISC_ReadCancel(EeCtx* c);        // (handle) -> 1, -1, -2
void DISC_CancelChk(EeCtx* c);         // (handle)
void DISC_RegistFileNum(EeCtx* c);
void DISC_GetFifoId(EeCtx* c);         // (file) -> file + 26000, -1
void DISC_SetMaxReadNum(EeCtx* c);     // (count) -> 0, -1
void DISC_RegistReadOnly(EeCtx* c);    // (file) -> 0, -1
void DISC_RegistAdr(EeCtx* c);         // (address) -> 0, -1
void DISC_RegistAdr_FlagHenko(EeCtx* c); // (index, flag) -> 1, -1
void DISC_GetRegistAdr(EeCtx* c);      // (index) -> address
void DISC_FreeRegistAdr(EeCtx* c);     // (index)
void DISC_GetFreeHandle(EeCtx* c);     // () -> handle, -1
void DISC_DelReadReq(EeCtx* c);        // (handle) -> 0, -1
void DISC_DelReadOnly(EeCtx* c);       // (file) -> 0, -1
void DISC_GetReadClass(EeCtx* c);      // (kind byte) -> 0, 1, 2, -1
void DISC_CheckFifoData(EeCtx* c);     // (file) -> 1, 0
void DISC_GetSrcSector(EeCtx* c);      // (file) -> sectors, 0
void DISC_RegistAdrNo(EeCtx* c);       // (destination) -> index, -1, -2
void DISC_PackReadReq(EeCtx* c);
void DISC_CancelStep(EeCtx* c);
void DISC_ReadStep(EeCtx* c);
void DISC_ReadWaitStep(EeCtx* c);

// ---- Streams -----------------------------------------------------------------------
void DISC_RegistBGM(EeCtx* c);         // (number) -> slot, -1
void DISC_StreamStartSE(EeCtx* c);     // (number) -> slot, -1
void DISC_SeReadMachi(EeCtx* c);       // (number) -> 1, 0
void DISC_GetStreamStat(EeCtx* c);     // (slot)
void DISC_StreamPause(EeCtx* c);       // (slot, pause) -> 1, -1
void DISC_StreamEnd(EeCtx* c);         // (slot) -> 1, 0, -1
void DISC_SeAllStop(EeCtx* c);
void DISC_GetSePlayNum(EeCtx* c);
void DISC_SetChannel(EeCtx* c);        // (mono)
void DISC_GetVol(EeCtx* c);            // (slot)
void DISC_SetPan(EeCtx* c);            // (slot, pan, channel) -> 0, -1
void DISC_DelSeData(EeCtx* c);         // (number)
void DISC_GetVolumeTbl(EeCtx* c);      // (sound)
void DISC_SetVolumeTbl(EeCtx* c);      // (sound, volume)
void DISC_GetPlayTime(EeCtx* c);       // (slot) -> f0
void DISC_IsReadyPlayStart(EeCtx* c);  // (slot)
void DISC_SetMasterVolume(EeCtx* c);   // (volume)
void DISC_SetMaxStreamNo(EeCtx* c);    // (count)
void DISC_StreamStep(EeCtx* c);
void DISC_StreamEndStep(EeCtx* c);
void DISC_FadeVolStep(EeCtx* c);       // (volume, amount, direction) -> volume
void DISC_GetFadeWeight(EeCtx* c);     // (a, b) -> weight
void DISC_RegistSE(EeCtx* c);          // (number, data: -1 block memory, else an address) -> slot, -1, -2
void DISC_StreamStartBGM(EeCtx* c);    // (slot) -> 1, -1
void DISC_StreamFadeIn(EeCtx* c);      // (slot, frames, start volume, level) -> 0, -1
void DISC_StreamFadeOut(EeCtx* c);     // (slot, frames, target volume, stop) -> 0, -1
void DISC_SetVol(EeCtx* c);            // (slot, level -1000..0) -> 0, -1
void DISC_CrossFadeBGM(EeCtx* c);      // (number) -> slot, -1
void DISC_XFadeTask(EeCtx* c);         // (task record), at DISC_XFADE_TASK
void DISC_Reset(EeCtx* c);             // () -> 1 once the soft reset is complete

// DISC_XFadeWork, the cross-fade task's 16-byte work.
struct DISC_XFadeWork {
    static constexpr Field<u32> oldSlot{0x0};
    static constexpr Field<u32> newSlot{0x4};
    static constexpr Field<s32> oldVol{0x8};
    static constexpr Field<s32> newVol{0xC};
};

// ---- The disc pass -------------------------------------------------------------------
void DISC_Main(EeCtx* c);
void DISC_TenkaiStep(EeCtx* c);        // () -> 1 stopped at the frame's output limit, 0

