// The DMA controller and the GS worker thread that runs VIF1 and GIF transfers.
#pragma once
#include <atomic>

#include "runtime/ee/types.h"

// Register reads and writes of 0x10008000-0x1000EFFF. dmac_write returns 1
// when the address is a DMA register it handled.
u32 dmac_read(u32 addr);
int dmac_write(u32 addr, u32 value);
// A write of the bits of `mask` only, at a word address: the other bits of
// the register keep their value, and the write acts only through the bits
// written (the status register's clear and toggle bits, a channel's start).
int dmac_write_bytes(u32 addr, u32 value, u32 mask);
// One quadword written to the VIF1 FIFO register 0x10005000.
void dmac_vif1_fifo(const void* qw);
// 1 while the GS worker has work outstanding.
int dmac_gs_busy();
// 1 while a GIF transfer is held back by PATH3 masking.
int dmac_gif_held();
// The game has set the display buffer of a new picture.
void dmac_gs_flip();
// The DMA condition tested by the coprocessor-0 branch.
int rt_cpcond0();

// 1 while VIF1 has PATH3 masked (MSKPATH3); read by the register dispatch.
extern std::atomic<int> gif_path3_masked;

// ---- Channels ----

constexpr int DMAC_CHANNELS = 10;
// Word indexes of the registers the controller itself uses in a channel block.
enum : u32 {
    DMAC_CHCR = 0x00 / 4,
    DMAC_MADR = 0x10 / 4,
    DMAC_QWC = 0x20 / 4,
    DMAC_TADR = 0x30 / 4,
    DMAC_ASR0 = 0x40 / 4,
    DMAC_ASR1 = 0x50 / 4,
    DMAC_SADR = 0x80 / 4,
};
constexpr u32 DMAC_D_STAT = 0x1000E010;
constexpr u32 DMAC_D_PCR = 0x1000E020;
// Tags a chain walk reads at most before it stops.
constexpr u32 DMAC_TAG_CAP = 100000;

extern const u32 dmac_base[DMAC_CHANNELS];
extern const char* const dmac_names[DMAC_CHANNELS];

// Runs one start of channel 0-4 to its end (no completion), and completes a
// channel: QWC 0, STR clear, CIS set, DMAC interrupt raised.
void dmac_transfer(int ch);
void dmac_finish(int ch);
// Hands `qwc` quadwords at host pointer `data` to channel `ch`'s consumer.
void dmac_deliver(int ch, const u8* data, u32 qwc);

// ---- GS worker and PATH3 ----

// Starts the worker thread "gs" on first use unless QORVEL_GSTHREAD reads as 0.
void gs_thread_start();
// Waits until no channel job and no flip job is queued or running.
void dmac_wait_idle();
// VIF MSKPATH3 with the mask bit clear.
void dmac_path3_unmasked();
// VIF1 FLUSHA (whole = 1) and microprogram starts (whole = 0).
void dmac_path3_open_step(int whole);
// F10: whole held chains at the first unmask, or one packet per unmask.
void dmac_path3_mode_toggle();
// 1 when QORVEL_FIFO_LOG is set (read once).
int dmac_fifo_log();

// Puts the controller back to its initial state (tests): waits for the
// worker, clears the images, the held chain and the PATH3 mask.
void dmac_reset();
// Switches the worker on or off (tests); waits for it to be idle first.
void dmac_worker_set(int on);
// 1 when transfers run on the worker thread.
int dmac_worker_on();
// Environment switches, -1 until read; tests may set them.
extern std::atomic<int> dmac_tiny_rule;
extern std::atomic<int> dmac_p3_whole;

// Calls the controller makes into other areas; tests replace them with fakes.
struct DmacHooks {
    void (*vif0_dma)(const u8* data, u32 qwc);
    void (*vif1_dma)(const u8* data, u32 qwc);
    void (*vif_tag)(int unit, const u32* words);
    void (*gif_dma)(const u8* data, u32 qwc);
    u32 (*gif_dma_packet)(const u8* data, u32 qwc, int* ended);
    void (*gsrec_data)(int type, int tag, const void* data, u32 len);
    void (*gsrec_flip)();
    void (*gpu_seal_frame)();
    void (*kernel_raise_dmac)(int ch);
};
extern DmacHooks dmac_hooks;
