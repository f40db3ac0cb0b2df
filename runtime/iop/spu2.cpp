// The SPU2's registers as the sound library reaches them, key on and off,
// sound-memory copies, the streamed PCM input and the mix of both cores.
//
// Locking: the SPU2 lock guards the cores and sound memory; it is taken
// after the IOP lock. The IRQ bits, the attribute words and the streamed
// input's progress are atomics, read without the lock.
#include <cstring>
#include <new>

#include "runtime/ee/cpu.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"
#include "runtime/iop/spu2_state.h"

// Keeps the chip state in one global and turns library calls into changes to it. The calls split
// an entry code into core, voice and register, then read or write the matching field under
// spu2_lock. spu2_mix takes the same lock and renders both cores through mix_core, which adds
// voices, then reverb, then streamed input. A streamed transfer is started by spu2_block_trans,
// advanced by the mixer and watched through spu2_block_status without the lock.
Spu2State spu2_chip;
std::mutex spu2_lock;
std::atomic<u32> spu2_irq_bits{0};
// Runs on the mixing thread while spu2_mix holds spu2_lock. That lock is not recursive, so a
// replacement must not call an entry point that takes it.
void (*spu2_trans_done)(int core) = iop_lle_trans_done;

namespace {

// Entry fields.
int entry_core(u32 e) { return e & 1; }
// The fold keeps the index inside the 24-element voice array for any code. Entry 0x0131 is core 1,
// register 1 and raw voice 24, which becomes voice 0.
int entry_voice(u32 e) {
    int v = (e >> 1) & 31;
    return v >= SPU2_VOICES ? v - SPU2_VOICES : v;
}
int entry_reg(u32 e) { return (e >> 8) & 0xFF; }
Spu2Core& entry_core_rec(u32 e) { return spu2_chip.cores[entry_core(e)]; }
Spu2Voice& entry_voice_rec(u32 e) { return spu2_chip.cores[entry_core(e)].voices[entry_voice(e)]; }

// Restarts the chosen voices from their start address even if they are still sounding. loop_addr
// is left as it was.
void key_on(int core, u32 mask) {
    Spu2Core& k = spu2_chip.cores[core];
    for (int vi = 0; vi < SPU2_VOICES; vi++) {
        if (!((mask >> vi) & 1)) continue;
        Spu2Voice& v = k.voices[vi];
        if (rt_verbose > 2)
            rt_log("spu2", "key on %d:%02d at %06X pitch %04X adsr %04X %04X vol %04X %04X mix %d%d", core, vi,
                   v.start_addr, v.pitch, v.adsr1, v.adsr2, (u16)v.vol_left, (u16)v.vol_right,
                   (int)((k.dry_left >> vi) & 1), (int)((k.dry_right >> vi) & 1));
        v.cur_addr = v.start_addr;
        // 28 is the sample count of one ADPCM block, and spu2_init gives a fresh voice the same
        // value.
        v.next = 28;
        v.pitch_counter = 0;
        // ADPCM decoding predicts from the last two samples, so history left from the previous
        // sound would distort the first block of the new one.
        v.hist[0] = v.hist[1] = 0;
        std::memset(v.interp, 0, sizeof v.interp);
        v.env_counter = 0;
        v.env_level = 0;
        v.env_phase = ENV_ATTACK;
        k.end_flags &= ~(1u << vi);
    }
}

// Moves voices into release without touching env_level, so the fade starts from the level reached
// so far.
void key_off(int core, u32 mask) {
    Spu2Core& k = spu2_chip.cores[core];
    for (int vi = 0; vi < SPU2_VOICES; vi++) {
        Spu2Voice& v = k.voices[vi];
        // A voice that is already off must stay off; putting it into release would make it active
        // again.
        if (!((mask >> vi) & 1) || v.env_phase == ENV_OFF) continue;
        v.env_phase = ENV_RELEASE;
        v.env_counter = 0;
    }
}

u16 load16(const u8* p) {
    u16 v;
    std::memcpy(&v, p, 2);
    return v;
}

// Adds the core's streamed input (left half-blocks of 512 bytes followed by
// the right ones) to the buffers, signalling the middle and the end.
void mix_block_input(int core, float* left, float* right, int n) {
    // The caller holds spu2_lock, so the transfer cannot be restarted halfway through the loop.
    Spu2Core& k = spu2_chip.cores[core];
    const u32 size = k.bt_size.load(std::memory_order_relaxed);
    // A size of 0 would satisfy pos >= size on the first frame and signal an end for no data.
    if (!k.bt_active.load(std::memory_order_relaxed) || size == 0) return;
    const float lf = spu2_vol_factor(k.block_left), rf = spu2_vol_factor(k.block_right);
    const u32 iop = k.bt_iop.load(std::memory_order_relaxed);
    const u32 half = size / 2;
    u32 pos = k.bt_pos.load(std::memory_order_relaxed);
    for (int i = 0; i < n; i++) {
        // Wrapping each address on its own keeps reads inside iop_ram even when the transfer
        // crosses the end of IOP memory; clearing bit 0 keeps samples on 16-bit boundaries.
        u32 a = (iop + pos) & IOP_RAM_MASK & ~1u;
        s16 l = (s16)load16(iop_ram + a);
        s16 r = (s16)load16(iop_ram + ((a + 512) & IOP_RAM_MASK));
        left[i] += (float)l / 32768.0f * lf;
        right[i] += (float)r / 32768.0f * rf;
        u32 old = pos;
        pos += 2;
        // pos walks the left half-blocks and jumps over the right ones, which are read at a + 512.
        // After offset 510 it becomes 512 and then 1024, so 1024 bytes last 256 frames.
        if (pos % 512 == 0) pos += 512;
        // Comparing the old and new positions fires this once per pass, even when the jump skips
        // the exact middle. With size 2048 the step from 510 to 1024 signals the middle and the
        // step from 1534 to 2048 the end.
        if (old < half && pos >= half) spu2_trans_done(core);
        if (pos >= size) {
            spu2_trans_done(core);
            if (k.bt_loop) {
                pos = 0;
            } else {
                k.bt_active.store(0, std::memory_order_relaxed);
                break;
            }
        }
    }
    // Progress is published once per call, so spu2_block_status sees it move in steps of a whole
    // mix rather than frame by frame.
    k.bt_pos.store(pos, std::memory_order_relaxed);
}

// Reverb sends, shared by both cores. This works because the cores are mixed one after the other
// under the lock and mix_core clears the part it uses first.
float rev_in[2][SPU2_MIX_MAX];

void mix_core(int core, float* left, float* right, int n) {
    Spu2Core& k = spu2_chip.cores[core];
    const u32 attr = k.attr.load(std::memory_order_relaxed);
    // Reverb needs attribute bit 1, a mode other than 0 and a work area that is not empty. The
    // last test also protects spu2_reverb_step, which divides by the area's length.
    const int rev_on = (attr & 2) && k.effect_mode != 0 && k.work_start < k.work_end;
    if (rev_on) {
        std::memset(rev_in[0], 0, sizeof(float) * n);
        std::memset(rev_in[1], 0, sizeof(float) * n);
    }
    spu2_mix_voices(core, left, right, rev_in[0], rev_in[1], rev_on, n);
    if (rev_on) {
        const float el = (float)k.effect_left / 32768.0f, er = (float)k.effect_right / 32768.0f;
        for (int i = 0; i < n; i++) {
            // 16384 is half of 32768, so the sum over two frames is their average in 16-bit scale.
            // Two frames at 1.0 add up to 32768, and the step then consumes and clears the sum.
            k.acc_left += rev_in[0][i] * 16384.0f;
            k.acc_right += rev_in[1][i] * 16384.0f;
            float ol, orr;
            if (k.half) {
                spu2_reverb_step(k);
                ol = k.cur_left;
                orr = k.cur_right;
            } else {
                ol = (k.prev_left + k.cur_left) * 0.5f;
                orr = (k.prev_right + k.cur_right) * 0.5f;
            }
            k.half ^= 1;
            left[i] += ol / 32768.0f * el;
            right[i] += orr / 32768.0f * er;
        }
    }
    // Added after the reverb has run, so streamed input is heard dry and never feeds the effect.
    mix_block_input(core, left, right, n);
}

// Buffers 0 and 1 are core 0 left and right, 2 and 3 are core 1. They are static, so they may be
// used only with spu2_lock held.
float mix_buf[4][SPU2_MIX_MAX];

}  // namespace

void spu2_init() {
    std::lock_guard<std::mutex> hold(spu2_lock);
    for (int c = 0; c < 2; c++) {
        Spu2Core& k = spu2_chip.cores[c];
        // The core contains atomics and cannot be assigned, so it is destroyed and rebuilt in
        // place. Sound memory and the pending IRQ bits are outside the cores and survive.
        k.~Spu2Core();
        new (&k) Spu2Core{};
        for (Spu2Voice& v : k.voices) v.next = 28;
    }
    // The two reverb areas end 128 KiB apart, and spu2_set_effect places their starts below these
    // ends.
    spu2_chip.cores[0].work_end = 0x1DFFFF;
    spu2_chip.cores[1].work_end = 0x1FFFFF;
    rt_log("spu2", "init");
}

// Values are cut to 16 bits. The voice reference is formed even for core registers, which is
// harmless since entry_voice cannot leave the array. Entry 0x0205 is core 1, voice 2, pitch.
void spu2_set_param(u32 entry, u32 value) {
    std::lock_guard<std::mutex> hold(spu2_lock);
    Spu2Core& k = entry_core_rec(entry);
    Spu2Voice& v = entry_voice_rec(entry);
    const u16 w = (u16)value;
    switch (entry_reg(entry)) {
    case 0: v.vol_left = (s16)w; break;
    case 1: v.vol_right = (s16)w; break;
    case 2: v.pitch = w; break;
    case 3: v.adsr1 = w; break;
    case 4: v.adsr2 = w; break;
    // The envelope level stays within 0 to 0x7FFF; the phase is not changed, so the envelope
    // carries on from the new level.
    case 5: v.env_level = w > 0x7FFF ? 0x7FFF : w; break;
    case 8: k.mix_word = w; break;
    case 9: k.master_left = (s16)w; break;
    case 10: k.master_right = (s16)w; break;
    case 11: k.effect_left = (s16)w; break;
    case 12: k.effect_right = (s16)w; break;
    case 13: k.in1_left = (s16)w; break;
    case 14: k.in1_right = (s16)w; break;
    case 15: k.block_left = (s16)w; break;
    case 16: k.block_right = (s16)w; break;
    default: rt_log("spu2", "SetParam %04X = %04X", entry, value); break;
    }
}

u32 spu2_get_param(u32 entry) {
    // Registers 11 and up read as 0, although spu2_set_param accepts 11 to 16.
    if (entry >= 0xB00) return 0;
    std::lock_guard<std::mutex> hold(spu2_lock);
    Spu2Core& k = entry_core_rec(entry);
    Spu2Voice& v = entry_voice_rec(entry);
    switch (entry_reg(entry)) {
    case 0: return (u16)v.vol_left;
    case 1: return (u16)v.vol_right;
    case 2: return v.pitch;
    case 3: return v.adsr1;
    case 4: return v.adsr2;
    case 5: return (u32)v.env_level;
    // Registers 6 and 7 are computed, not stored: the envelope level scaled by the voice volume. A
    // negative volume gives a negative product, which goes through s32 because converting a
    // negative float straight to unsigned is undefined.
    case 6: return (u16)(s32)((float)v.env_level * spu2_vol_factor(v.vol_left));
    case 7: return (u16)(s32)((float)v.env_level * spu2_vol_factor(v.vol_right));
    case 8: return (u32)k.mix_word;
    case 9: return (u16)k.master_left;
    case 10: return (u16)k.master_right;
    }
    return 0;
}

void spu2_set_switch(u32 entry, u32 value) {
    std::lock_guard<std::mutex> hold(spu2_lock);
    const int core = entry_core(entry);
    Spu2Core& k = spu2_chip.cores[core];
    // One bit per voice; bits above the 24 voices are dropped.
    value &= 0xFFFFFF;
    switch (entry_reg(entry)) {
    case 19: k.pmod_mask = value; break;
    case 20: k.noise_mask = value; break;
    // Key on and key off act at once and are not stored, so spu2_get_switch returns 0 for them.
    case 21: key_on(core, value); break;
    case 22: key_off(core, value); break;
    // Any write clears the end flags of all voices, whatever the value.
    case 23: k.end_flags = 0; break;
    case 24: k.dry_left = value; break;
    case 25:
        k.send_left = value;
        if (rt_verbose > 2) rt_log("spu2", "core %u VMIXEL %06X", (unsigned)core, value);
        break;
    case 26: k.dry_right = value; break;
    case 27: k.send_right = value; break;
    default: rt_log("spu2", "SetSwitch %04X = %06X", entry, value); break;
    }
}

u32 spu2_get_switch(u32 entry) {
    std::lock_guard<std::mutex> hold(spu2_lock);
    Spu2Core& k = entry_core_rec(entry);
    switch (entry_reg(entry)) {
    case 19: return k.pmod_mask;
    case 20: return k.noise_mask;
    case 23: return k.end_flags;
    case 24: return k.dry_left;
    case 25: return k.send_left;
    case 26: return k.dry_right;
    case 27: return k.send_right;
    }
    return 0;
}

void spu2_set_addr(u32 entry, u32 addr) {
    // These bounds admit registers 28 to 34, the ones handled below.
    if (entry < 0x1C00 || entry > 0x22FF) return;
    std::lock_guard<std::mutex> hold(spu2_lock);
    Spu2Core& k = entry_core_rec(entry);
    Spu2Voice& v = entry_voice_rec(entry);
    addr &= SPU2_RAM_MASK;
    switch (entry_reg(entry)) {
    case 28: k.work_start = addr; break;
    // The end is always the last byte of a 128 KiB block: 0x1C0000 becomes 0x1DFFFF. Set it before
    // spu2_set_effect, which derives work_start from it; changing it later does not move the
    // start.
    case 29: k.work_end = addr | 0x1FFFF; break;
    case 30: k.trans_addr = addr; break;
    case 31: k.irq_addr = addr; break;
    case 32: v.start_addr = addr; break;
    case 33: v.loop_addr = addr; break;
    case 34: v.cur_addr = addr; break;
    }
}

u32 spu2_get_addr(u32 entry) {
    if (entry < 0x1C00 || entry > 0x22FF) return 0;
    std::lock_guard<std::mutex> hold(spu2_lock);
    Spu2Core& k = entry_core_rec(entry);
    Spu2Voice& v = entry_voice_rec(entry);
    switch (entry_reg(entry)) {
    case 28: return k.work_start;
    case 29: return k.work_end;
    case 30: return k.trans_addr;
    case 31: return k.irq_addr;
    case 32: return v.start_addr;
    case 33: return v.loop_addr;
    case 34: return v.cur_addr;
    }
    return 0;
}

void spu2_set_core_attr(u32 entry, u32 on) {
    std::lock_guard<std::mutex> hold(spu2_lock);
    const int core = entry_core(entry);
    // Entry bits 1 to 3 choose the attribute here instead of a voice. Entry 0x0002 is bit 1 of
    // core 0, the reverb enable tested in mix_core.
    const u32 bit = (entry >> 1) & 7;
    if (on) spu2_chip.cores[core].attr.fetch_or(1u << bit, std::memory_order_relaxed);
    else spu2_chip.cores[core].attr.fetch_and(~(1u << bit), std::memory_order_relaxed);
    if (rt_verbose > 2) rt_log("spu2", "core %u attr %X = %u", (unsigned)core, bit, on ? 1u : 0u);
}

u32 spu2_get_core_attr(u32 entry) {
    return (spu2_chip.cores[entry_core(entry)].attr.load(std::memory_order_relaxed) >> ((entry >> 1) & 7)) & 1;
}

void spu2_write_ram(u32 addr, const void* data, u32 size) {
    std::lock_guard<std::mutex> hold(spu2_lock);
    const u8* src = (const u8*)data;
    while (size) {
        addr &= SPU2_RAM_MASK;
        // Copies up to the end of sound memory, then goes on from 0. Writing 0x20 bytes at
        // 0x1FFFF0 takes two rounds of 0x10.
        u32 n = SPU2_RAM_SIZE - addr;
        if (n > size) n = size;
        std::memcpy(spu2_chip.ram + addr, src, n);
        src += n;
        addr += n;
        size -= n;
    }
}

void spu2_read_ram(u32 addr, void* buffer, u32 size) {
    std::lock_guard<std::mutex> hold(spu2_lock);
    u8* dst = (u8*)buffer;
    while (size) {
        addr &= SPU2_RAM_MASK;
        u32 n = SPU2_RAM_SIZE - addr;
        if (n > size) n = size;
        std::memcpy(dst, spu2_chip.ram + addr, n);
        dst += n;
        addr += n;
        size -= n;
    }
}

u32 spu2_block_trans(u32 core, u32 mode, u32 iop_addr, u32 size) {
    rt_log("spu2", "BlockTrans core %d mode %X iop %08X size %X", (int)(core & 1), mode, iop_addr, size);
    std::lock_guard<std::mutex> hold(spu2_lock);
    Spu2Core& k = spu2_chip.cores[core & 1];
    if (mode % 4 == 0) {
        k.bt_iop.store(iop_addr, std::memory_order_relaxed);
        k.bt_loop = (mode >> 4) & 1;
        k.bt_pos.store(0, std::memory_order_relaxed);
        // Rounded down to whole pairs of 512-byte left and right half-blocks, as the mixer's
        // stepping requires: 0x1234 becomes 0x1000.
        k.bt_size.store(size & ~1023u, std::memory_order_relaxed);
        k.bt_active.store(1, std::memory_order_relaxed);
    } else if (mode % 4 == 2) {
        k.bt_active.store(0, std::memory_order_relaxed);
    }
    return 0;
}

u32 spu2_block_status(u32 core) {
    const Spu2Core& k = spu2_chip.cores[core & 1];
    if (!k.bt_active.load(std::memory_order_relaxed)) return 0;
    const u32 pos = k.bt_pos.load(std::memory_order_relaxed);
    const u32 size = k.bt_size.load(std::memory_order_relaxed);
    const u32 iop = k.bt_iop.load(std::memory_order_relaxed);
    // With a transfer of 0x2000 bytes at 0x100000 and pos 0x1400, the second half is playing and
    // the result is 0x1101400.
    return (pos >= size / 2 ? 1u << 24 : 0u) | ((iop + pos) & 0xFFFFFF);
}

// Reading and clearing in one atomic step means an IRQ raised at the same moment is either
// returned now or kept for the next call.
u32 spu2_take_irq() { return spu2_irq_bits.exchange(0); }

void spu2_mix(float* out, int count) {
    // Frames past the limit are left untouched in out, so a caller wanting more must call again
    // for the rest.
    const int n = count < SPU2_MIX_MAX ? count : SPU2_MIX_MAX;
    if (n <= 0) return;
    std::lock_guard<std::mutex> hold(spu2_lock);
    for (auto& b : mix_buf) std::memset(b, 0, sizeof(float) * n);
    mix_core(0, mix_buf[0], mix_buf[1], n);
    mix_core(1, mix_buf[2], mix_buf[3], n);
    const float m0l = spu2_vol_factor(spu2_chip.cores[0].master_left);
    const float m0r = spu2_vol_factor(spu2_chip.cores[0].master_right);
    const float m1l = spu2_vol_factor(spu2_chip.cores[1].master_left);
    const float m1r = spu2_vol_factor(spu2_chip.cores[1].master_right);
    for (int i = 0; i < n; i++) {
        // Core 0, after its own master volume, passes through core 1's master too. With both at
        // 0.5, core 0 is heard at 0.25 and core 1 at 0.5; core 1 at 0 silences everything.
        out[2 * i] += (mix_buf[0][i] * m0l + mix_buf[2][i]) * m1l;
        out[2 * i + 1] += (mix_buf[1][i] * m0r + mix_buf[3][i]) * m1r;
    }
}
