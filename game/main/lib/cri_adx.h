// CRI ADX as the disc layer uses it: AFS partitions read from the disc
// image, AFS file handles with non-blocking sector reads into guest memory,
// and stream players that decode ADX audio from an AFS entry or from guest
// memory. The library the game carries is not part of this program; this
// is our own layer in its place, holding its state on the host side.
//
// The work is done by the server (ADXM_ExecMain, once a frame) and the
// vertical-blank hook (ADXM_ExecVint): a load or read started by an "Nw"
// call finishes at a later server run, a player prepares and starts at
// server runs and its play clock advances one field per vertical blank.
#pragma once
#include <cstddef>
#include <vector>

#include "game/guest.h"

// ---- Set-up ------------------------------------------------------------------
void ADXPS2_SetupDvdFs(EeCtx* c);          // (20-byte block)
void ADXPS2_LoadFcacheDvd(EeCtx* c);       // (16-byte block)
void ADXPS2_SetOutputDebugLevel(EeCtx* c); // (level)
void ADXM_SetupThrd(EeCtx* c);             // (0: default threads)
void ADXPS2_SetupVoice(EeCtx* c);          // (count, mode)
void ADXT_Init(EeCtx* c);                  // ()
void ADXM_ExecMain(EeCtx* c);              // (): the server
void ADXM_ExecVint(EeCtx* c);              // (): the vertical-blank work

// ---- AFS partitions and files --------------------------------------------------
constexpr u32 ADXF_MAX_PARTITIONS = 4;
constexpr u32 ADXF_MAX_FILES = 16;  // open AFS files at once
// The partition information area: what callers read of it.
constexpr u32 ADXF_PTINFO_SIZE = 0xCC3C;
constexpr u32 ADXF_PTINFO_COUNT = 8;     // u32 file count
constexpr u32 ADXF_PTINFO_SECTORS = 282; // u16 sector count a file, in file order
constexpr u32 ADXF_PTINFO_MAX_FILES = (ADXF_PTINFO_SIZE - ADXF_PTINFO_SECTORS) / 2;

// Partition load states (ADXF_GetPtStat).
enum : s32 { ADXF_PT_NONE = 0, ADXF_PT_LOADING = 1, ADXF_PT_LOADED = 3, ADXF_PT_ERROR = 4 };
// File states (ADXF_GetStat).
enum : s32 { ADXF_STAT_STOP = 1, ADXF_STAT_READING = 2, ADXF_STAT_READEND = 3, ADXF_STAT_ERROR = 4 };

void ADXF_LoadPartitionNw(EeCtx* c); // (partition, archive name, 0, information area) -> 0, -1 refused
void ADXF_GetPtStat(EeCtx* c);       // (partition) -> load state
void ADXF_OpenAfs(EeCtx* c);         // (partition, file within it) -> handle, 0 = none
void ADXF_ReadNw(EeCtx* c);          // (handle, sectors, buffer) -> sectors accepted, -1 refused
void ADXF_GetStat(EeCtx* c);         // (handle) -> file state
void ADXF_StopNw(EeCtx* c);          // (handle)
void ADXF_Close(EeCtx* c);           // (handle)
void ADXF_GetFsizeByte(EeCtx* c);    // (handle) -> the file's size in bytes, 0 = no handle

// ---- Stream players --------------------------------------------------------------
constexpr u32 ADXT_MAX_PLAYERS = 4;
constexpr u32 ADXT_MIN_WORK = 0x5000;  // the smallest work area a player accepts
// Player states (ADXT_GetStat).
enum : s32 {
    ADXT_STAT_STOP = 0,
    ADXT_STAT_DECINFO = 1,  // header being read
    ADXT_STAT_PREP = 2,     // data buffered, about to play
    ADXT_STAT_PLAYING = 3,
    ADXT_STAT_PLAYEND = 5,
    ADXT_STAT_ERROR = 6,
};
constexpr s32 ADXT_VOL_MIN = -960, ADXT_VOL_MAX = 0;

void ADXT_Create(EeCtx* c);           // (channels, work area, work size) -> handle, 0 = failure
void ADXT_Destroy(EeCtx* c);          // (handle)
void ADXT_SetNumRetry(EeCtx* c);      // (count)
void ADXT_SetReloadTime(EeCtx* c);    // (handle, f12 seconds, channels, rate)
void ADXT_StartAfs(EeCtx* c);         // (handle, partition, file within it)
void ADXT_StartMem(EeCtx* c);         // (handle, ADX data address)
void ADXT_Stop(EeCtx* c);             // (handle)
void ADXT_GetStat(EeCtx* c);          // (handle) -> state
void ADXT_Pause(EeCtx* c);            // (handle, 1 pause / 0 resume)
void ADXT_SetOutVol(EeCtx* c);        // (handle, tenths of a decibel)
void ADXT_GetOutVol(EeCtx* c);        // (handle) -> volume
void ADXT_SetOutPan(EeCtx* c);        // (handle, channel, pan)
void ADXT_GetTimeReal(EeCtx* c);      // (handle) -> hundredths of a second played
void ADXT_IsReadyPlayStart(EeCtx* c); // (handle) -> nonzero when it can start
void ADXT_SetOutputMono(EeCtx* c);    // (1 mono, 0 stereo)
void ADXT_SetLpFlg(EeCtx* c);         // (handle, 1 loop)

// ---- The formats (host side, also used by the fuzz target) -------------------------

// An AFS archive's table of contents: "AFS\0", u32 count, then count
// entries of {u32 offset, u32 size} (little-endian, offsets from the
// archive's start). Entries that do not lie wholly inside the archive are
// kept with `ok` false (they cannot be opened).
struct AfsEntry {
    u32 offset, size;
    bool ok;
};
// Parses `len` bytes of a table of contents of an archive of `archive_bytes`
// bytes; false for a bad magic or a count above `max_files` (or beyond what
// `len` holds). `dropped` counts the entries kept as unusable.
bool afs_parse_toc(const u8* toc, size_t len, u64 archive_bytes, u32 max_files, std::vector<AfsEntry>* out,
                   u32* dropped);

// An ADX header (big-endian fields): 0x8000, the data offset, encoding 3,
// 18-byte blocks of 4-bit samples, channels, rate, total samples, the
// high-pass frequency, version 3 or 4 with its loop record.
struct AdxHeader {
    u32 data_offset;  // the first block
    u32 channels;     // 1 or 2
    u32 rate;
    u32 samples;      // per channel
    u32 highpass;
    bool loop;
    u32 loop_start, loop_end;  // samples
    s32 coef1, coef2;          // the prediction filter, 12-bit fixed point
};
// Parses the header in the first `len` bytes; false when it is no ADX
// header this decoder plays (or does not fit in `len`).
bool adx_parse_header(const u8* data, size_t len, AdxHeader* h);
// The bytes of the blocks that hold every sample of the stream.
u64 adx_data_bytes(const AdxHeader& h);

// Decoding state: the block position and the two history samples a channel.
struct AdxDecoder {
    AdxHeader h{};
    u32 pos = 0;  // the next sample (per channel)
    s32 hist1[2] = {}, hist2[2] = {};
};
void adx_decoder_init(AdxDecoder* d, const AdxHeader& h);
// Decodes up to `frames` frames starting at d->pos into `out` (interleaved
// s16, `channels` values a frame) from the stream's bytes `data` of `len`
// (the whole file, header included); a block beyond `len` or an end mark
// ends the stream early. Returns the frames decoded.
u32 adx_decode(AdxDecoder* d, const u8* data, size_t len, s16* out, u32 frames);

// ---- The feed of the IOP's ADX voice server ---------------------------------------

// Our guest memory: the remote-call client, the transfer slots' EE-side
// buffers and the lists we send (a page of the kernel's memory that the
// game never uses, beside the console libraries' page).
constexpr u32 CRI_ADX_AREA = 0x00012000, CRI_ADX_AREA_SIZE = 0x2000;
constexpr u32 CRI_ADX_RING = 0x10000;   // IOP ring bytes a player channel
constexpr u32 CRI_ADX_STAGE = 0x2000;   // staging bytes a channel in the player's work area
constexpr u32 CRI_ADX_STAGE_AT = 0x1000; // the staging's offset in the work area
static_assert(CRI_ADX_STAGE_AT + 2 * CRI_ADX_STAGE <= ADXT_MIN_WORK);

// ---- Host-side hooks ---------------------------------------------------------------

// Forgets every partition, file and player (tests, and a fresh start).
void cri_adx_reset();
// Where decoded samples of a player go, besides the voice server: tests and
// benchmarks listen here. `pcm` is interleaved s16 of `channels` values a
// frame.
using AdxSink = void (*)(u32 player, const s16* pcm, u32 frames, u32 channels, void* user);
void cri_adx_set_sink(AdxSink sink, void* user);
// Makes the next `n` AFS reads end in error, as a damaged disc does (tests).
void cri_adx_fail_reads(u32 n);
// Puts a player into `state` as ADXT_GetStat reports it, without a stream:
// tests of callers that only follow the state (a player that is not one).
void cri_adx_test_set_state(u32 handle, s32 state);
// The number of reads the AFS layer has made from the disc image (sectors).
u64 cri_adx_sectors_read();
