// The SPU2's state, shared by its register, voice and reverb files.
#pragma once
#include <atomic>
#include <mutex>

#include "runtime/iop/spu2.h"

enum : s32 { ENV_OFF = 0, ENV_ATTACK = 1, ENV_DECAY = 2, ENV_SUSTAIN = 3, ENV_RELEASE = 4 };

struct Spu2Voice {
    s16 vol_left, vol_right;
    u16 pitch;
    u16 adsr1, adsr2;
    u32 start_addr, loop_addr, cur_addr;
    s32 env_level;  // 0..0x7FFF
    s32 env_phase;
    s32 env_counter;
    u32 pitch_counter;  // 1/4096 of a source sample
    s16 hist[2];        // newest, older decoded sample
    s16 decoded[28];
    s32 next;  // index of the next decoded sample; 28 = a block is needed
    u8 flags;  // flags of the current block
    s16 interp[4];  // s0..s3, oldest first
};

struct Spu2Core {
    u32 dry_left, dry_right, send_left, send_right;
    u32 end_flags;
    u32 pmod_mask, noise_mask;
    s32 mix_word;
    s16 master_left, master_right;
    s16 effect_left, effect_right;
    s16 in1_left, in1_right;
    s16 block_left, block_right;  // volume of the streamed input
    std::atomic<u32> attr;        // bit 1 effect enabled, bit 2 IRQ enabled
    u32 irq_addr;
    u32 work_start, work_end;
    u32 trans_addr;
    // Streamed input; read without the lock by spu2_block_status.
    std::atomic<s32> bt_active;
    s32 bt_loop;
    std::atomic<u32> bt_iop, bt_size, bt_pos;
    s32 effect_mode;
    u16 rev[32];
    u32 rev_offset;  // bytes into the work area
    // The parameters' offsets modulo the work area's size, for the size
    // rev_size (0: to be worked out again).
    u32 rev_size;
    u32 rev_mod[32];
    u32 rev_apf[4];  // all-pass destinations less their offsets: 1 left, right, 2 left, right
    float acc_left, acc_right;
    float prev_left, prev_right;
    float cur_left, cur_right;
    s32 half;  // half-rate toggle of the reverb
    Spu2Voice voices[SPU2_VOICES];
};

struct Spu2State {
    u8 ram[SPU2_RAM_SIZE];
    Spu2Core cores[2];
};

extern Spu2State spu2_chip;  // the sound RAM and both cores
extern std::mutex spu2_lock;
extern std::atomic<u32> spu2_irq_bits;

// A volume register as a factor: bit 15 set is full volume, otherwise the
// value times 2 as a signed 16-bit number over 32768.
inline float spu2_vol_factor(s16 v) {
    if ((u16)v & 0x8000) return 1.0f;
    return (float)(s16)(u16)((u16)v << 1) / 32768.0f;
}

// Mixes the core's voices into `left`/`right` (n frames), and their reverb
// sends into `rev_left`/`rev_right` when `rev_on`. Under the lock.
void spu2_mix_voices(int core, float* left, float* right, float* rev_left, float* rev_right, int rev_on, int n);
// Advances one voice's envelope by one frame.
void spu2_envelope_step(Spu2Voice& v);
// One reverb step of the core over its accumulated input; results land in
// cur_left/cur_right (the old ones move to prev_*). Under the lock.
void spu2_reverb_step(Spu2Core& k);
