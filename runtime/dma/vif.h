// The VIF units: command streams to VU0 (VIF0) and VU1/GS (VIF1), UNPACK into
// vector-unit data memory and microprogram uploads into micro memory.
#pragma once
#include <cstdio>

#include "runtime/ee/types.h"

constexpr u32 VIF_NONE = 0xFFFFFFFFu;
constexpr u32 VIF_MAX_WORDS = 65536;

// One unit's decoder state. Saved whole into GS recordings, so the fields,
// their widths and their order are fixed (263,256 bytes, little-endian).
struct VifState {
    u32 unit;
    u32 pending;    // command whose data is being collected, VIF_NONE when none
    u32 wanted;     // data words the pending command needs
    u32 collected;  // data words collected so far
    u32 data[VIF_MAX_WORDS];
    u32 CL;
    u32 WL;
    u32 mode;
    u32 MASK;
    u32 ROW[4];
    u32 COL[4];
    u32 BASE;
    u32 OFFSET;
    u32 TOPS;
    u32 ITOP;
    u32 spare;
    u32 DBF;
    u64 counts[128];
};
static_assert(sizeof(VifState) == 263256, "VifState is saved whole into recordings");

extern VifState vif_units[2];

// Puts a unit back to its initial state (also forgets the unknown-command notes).
void vif_reset(int unit);
// The decoder: feeds a batch of words; commands and their data may be split
// across batches.
void vif_feed(VifState* v, const u32* words, u32 count);
// Data words the command needs with the unit's present CL/WL; may exceed
// VIF_MAX_WORDS (the decoder then drops the command).
u32 vif_data_words(const VifState* v, u32 cmd);
// Runs one complete command on its data.
void vif_run(VifState* v, u32 cmd, const u32* data);
// Feeds quadwords from a DMA run.
void vif0_dma(const u8* data, u32 qwc);
void vif1_dma(const u8* data, u32 qwc);
// The upper two words of a DMA tag with tag transfer on.
void vif_tag(int unit, const u32* words);
// VIF1's pending command word, VIF_NONE when none.
u32 vif1_pending();
// Logs how many commands of each code both units ran.
void vif_stats();
// Writes (write = 1) or reads VIF1's whole record through the recorder.
void vif_state_io(FILE* f, int write);

// ---- UNPACK and MPG ----

// What the VIF hands to UNPACK. ROW is updated in difference mode.
struct UnpackArgs {
    u32 cmd;      // the command word: NUM, ADDR, USN, FLG, M, VN, VL
    u32 CL, WL, mode, MASK;
    u32* ROW;
    const u32* COL;
    u32 offset;   // TOPS for VIF1 with FLG, else 0
};
// Vectors UNPACK reads from the stream for NUM/CL/WL (a CL or WL of 0 counts as 1).
u32 vu_unpack_vectors(u32 num, u32 cl, u32 wl);
// UNPACK into unit 0 or 1's data memory; `data` holds exactly the words the
// decoder computed. Uses the fast paths where they apply.
void vu_unpack(int unit, const UnpackArgs* a, const u32* data);
// The same by the one general rule only (the reference for the fast paths).
void vu_unpack_reference(int unit, const UnpackArgs* a, const u32* data);
// MPG: `count` words to micro memory at `addr` bytes (wrapping); unchanged
// words are not rewritten, and only changed code is invalidated.
void vu_load_program(int unit, u32 addr, const u32* words, u32 count);
// vu_code_written and vu_code_dirty (vu.h) are defined with these.

// Calls the VIF makes into other areas; tests replace them with fakes.
struct VifHooks {
    void (*gif_path2)(const u8* data, u32 qwc);
    void (*vu_start)(int unit, int start, u32 itop);
};
extern VifHooks vif_hooks;
