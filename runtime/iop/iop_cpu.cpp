// The IOP's R3000 interpreter. Every instruction runs exactly as the IOP ran
// it: the instruction after a branch or jump (its delay slot) always runs,
// loads land at once, MULT and DIV fill HI and LO with the processor's own
// results for a zero divisor, and writes to r0 are dropped. Natives
// installed at code words stand in for the IOP's system libraries.
#include <atomic>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"

IopCpu iop_boot_cpu, iop_irq_cpu;
u64 iop_call_limit = 0;
thread_local u64 iop_executed = 0;

namespace {

constexpr u32 CODE_WORDS = IOP_RAM_SIZE / 4;
// One slot per IOP code word.
IopNative natives[CODE_WORDS];
// The "at most eight times over the whole run" counters of the two messages.
std::atomic<int> unmapped_reads{0}, unmapped_writes{0};

// Bits 23-28 set: no memory behind the address (the hardware registers).
inline bool mapped(u32 a) { return (a & 0x1F800000u) == 0; }

inline u32 ld32(u32 a) {
    u32 v;
    std::memcpy(&v, iop_ram + (a & IOP_RAM_MASK), 4);
    return v;
}
inline void st32(u32 a, u32 v) { std::memcpy(iop_ram + (a & IOP_RAM_MASK), &v, 4); }

u32 read_word(u32 a) {
    if (mapped(a)) return ld32(a);
    if (unmapped_reads.fetch_add(1, std::memory_order_relaxed) < 8)
        rt_log("iopcpu", "read32 %08X (unmapped: 0)", a);
    return 0;
}
void write_word(u32 a, u32 v) {
    if (mapped(a)) {
        st32(a, v);
        return;
    }
    if (unmapped_writes.fetch_add(1, std::memory_order_relaxed) < 8)
        rt_log("iopcpu", "write32 %08X = %08X (unmapped)", a, v);
}

inline u32 sext16(u32 w) { return (u32)(s32)(s16)(u16)w; }

}  // namespace

u32 iop_rd32(u32 addr) { return ld32(addr); }
void iop_wr32(u32 addr, u32 value) { st32(addr, value); }

void iop_set_native(u32 addr, IopNative fn) { natives[(addr & IOP_RAM_MASK) >> 2] = fn; }

u32 iop_arg(IopCpu* c, int n) {
    if (n < 4) return c->r[4 + n];
    return ld32(c->r[29] + 4u * (u32)n);
}

u32 iop_call(IopCpu* c, u32 entry, u32 a0, u32 a1, u32 a2, u32 a3) {
    IopCpu saved = *c;
    c->r[4] = a0;
    c->r[5] = a1;
    c->r[6] = a2;
    c->r[7] = a3;
    c->r[25] = entry;
    c->r[29] = (c->r[29] - 64) & ~7u;
    c->r[31] = IOP_RETURN;
    c->r[0] = 0;
    u32* r = c->r;
    u32 pc = entry, npc = entry + 4;
    u64 count = 0, native_calls = 0;
    while (pc != IOP_RETURN) {
        IopNative nf = natives[(pc & IOP_RAM_MASK) >> 2];
        if (nf) {
            // A native returns to ra; with ra at the native itself (a bad
            // jump in the module's code) it would run again with no
            // instruction counted, so the limit counts the natives too.
            if (iop_call_limit && count + ++native_calls > iop_call_limit) break;
            c->pc = pc;
            c->npc = npc;
            nf(c);
            pc = r[31];
            npc = pc + 4;
            r[0] = 0;
            continue;
        }
        if ((++count & 255) == 0) {
            if (iop_irq_flag.load(std::memory_order_relaxed)) {
                c->pc = pc;
                c->npc = npc;
                iop_lle_poll();
                pc = c->pc;
                npc = c->npc;
            }
            if (iop_call_limit && count >= iop_call_limit) break;
        }
        const u32 at = pc;
        const u32 w = ld32(at & ~3u);
        pc = npc;
        npc += 4;
        const u32 rs = (w >> 21) & 31, rt = (w >> 16) & 31, rd = (w >> 11) & 31;
        const u32 imm = w & 0xFFFF;
        switch (w >> 26) {
        case 0:  // SPECIAL
            switch (w & 63) {
            case 0: r[rd] = r[rt] << ((w >> 6) & 31); break;
            case 2: r[rd] = r[rt] >> ((w >> 6) & 31); break;
            case 3: r[rd] = (u32)((s32)r[rt] >> ((w >> 6) & 31)); break;
            case 4: r[rd] = r[rt] << (r[rs] & 31); break;
            case 6: r[rd] = r[rt] >> (r[rs] & 31); break;
            case 7: r[rd] = (u32)((s32)r[rt] >> (r[rs] & 31)); break;
            case 8: npc = r[rs]; break;
            case 9: {
                u32 target = r[rs];
                r[rd] = at + 8;
                npc = target;
                break;
            }
            case 12: rt_log("iopcpu", "syscall at %08X", at); break;
            case 13: rt_log("iopcpu", "break at %08X", at); break;
            case 16: r[rd] = c->hi; break;
            case 17: c->hi = r[rs]; break;
            case 18: r[rd] = c->lo; break;
            case 19: c->lo = r[rs]; break;
            case 24: {
                s64 p = (s64)(s32)r[rs] * (s64)(s32)r[rt];
                c->lo = (u32)p;
                c->hi = (u32)((u64)p >> 32);
                break;
            }
            case 25: {
                u64 p = (u64)r[rs] * (u64)r[rt];
                c->lo = (u32)p;
                c->hi = (u32)(p >> 32);
                break;
            }
            case 26: {
                s32 n = (s32)r[rs], d = (s32)r[rt];
                if (d == 0) {
                    c->lo = n < 0 ? 1u : 0xFFFFFFFFu;
                    c->hi = (u32)n;
                } else if ((u32)n == 0x80000000u && d == -1) {
                    c->lo = 0x80000000u;
                    c->hi = 0;
                } else {
                    c->lo = (u32)(n / d);
                    c->hi = (u32)(n % d);
                }
                break;
            }
            case 27: {
                u32 n = r[rs], d = r[rt];
                if (d == 0) {
                    c->lo = 0xFFFFFFFFu;
                    c->hi = n;
                } else {
                    c->lo = n / d;
                    c->hi = n % d;
                }
                break;
            }
            case 32: case 33: r[rd] = r[rs] + r[rt]; break;
            case 34: case 35: r[rd] = r[rs] - r[rt]; break;
            case 36: r[rd] = r[rs] & r[rt]; break;
            case 37: r[rd] = r[rs] | r[rt]; break;
            case 38: r[rd] = r[rs] ^ r[rt]; break;
            case 39: r[rd] = ~(r[rs] | r[rt]); break;
            case 42: r[rd] = (s32)r[rs] < (s32)r[rt]; break;
            case 43: r[rd] = r[rs] < r[rt]; break;
            default: rt_log("iopcpu", "unknown special %08X at %08X", w, at); break;
            }
            break;
        case 1: {  // REGIMM
            s32 v = (s32)r[rs];
            u32 target = pc + (sext16(imm) << 2);
            switch (rt) {
            case 0: if (v < 0) npc = target; break;
            case 1: if (v >= 0) npc = target; break;
            case 16: r[31] = at + 8; if (v < 0) npc = target; break;
            case 17: r[31] = at + 8; if (v >= 0) npc = target; break;
            default: rt_log("iopcpu", "unknown opcode %08X at %08X", w, at); break;
            }
            break;
        }
        case 2: npc = (at & 0xF0000000u) | ((w & 0x03FFFFFFu) << 2); break;
        case 3:
            r[31] = at + 8;
            npc = (at & 0xF0000000u) | ((w & 0x03FFFFFFu) << 2);
            break;
        case 4: if (r[rs] == r[rt]) npc = pc + (sext16(imm) << 2); break;
        case 5: if (r[rs] != r[rt]) npc = pc + (sext16(imm) << 2); break;
        case 6: if ((s32)r[rs] <= 0) npc = pc + (sext16(imm) << 2); break;
        case 7: if ((s32)r[rs] > 0) npc = pc + (sext16(imm) << 2); break;
        case 8: case 9: r[rt] = r[rs] + sext16(imm); break;
        case 10: r[rt] = (s32)r[rs] < (s32)sext16(imm); break;
        case 11: r[rt] = r[rs] < sext16(imm); break;
        case 12: r[rt] = r[rs] & imm; break;
        case 13: r[rt] = r[rs] | imm; break;
        case 14: r[rt] = r[rs] ^ imm; break;
        case 15: r[rt] = imm << 16; break;
        case 16:  // COP0: MFC0 alone gives a value
            if (rs == 0) r[rt] = rd == 12 ? 0x401u : 0u;
            break;
        case 18: break;  // COP2
        case 32: {  // LB
            u32 a = r[rs] + sext16(imm);
            r[rt] = mapped(a) ? (u32)(s32)(s8)iop_ram[a & IOP_RAM_MASK] : 0;
            break;
        }
        case 33: {  // LH
            u32 a = r[rs] + sext16(imm);
            u16 h = 0;
            if (mapped(a)) std::memcpy(&h, iop_ram + (a & IOP_RAM_MASK), 2);
            r[rt] = (u32)(s32)(s16)h;
            break;
        }
        case 34: {  // LWL
            u32 a = r[rs] + sext16(imm), sh = (a & 3) * 8;
            u32 m = read_word(a & ~3u);
            r[rt] = (r[rt] & (0x00FFFFFFu >> sh)) | (m << (24 - sh));
            break;
        }
        case 35: r[rt] = read_word(r[rs] + sext16(imm)); break;
        case 36: {  // LBU
            u32 a = r[rs] + sext16(imm);
            r[rt] = mapped(a) ? iop_ram[a & IOP_RAM_MASK] : 0;
            break;
        }
        case 37: {  // LHU
            u32 a = r[rs] + sext16(imm);
            u16 h = 0;
            if (mapped(a)) std::memcpy(&h, iop_ram + (a & IOP_RAM_MASK), 2);
            r[rt] = h;
            break;
        }
        case 38: {  // LWR
            u32 a = r[rs] + sext16(imm), sh = (a & 3) * 8;
            u32 m = read_word(a & ~3u);
            r[rt] = sh == 0 ? m : (r[rt] & (0xFFFFFFFFu << (32 - sh))) | (m >> sh);
            break;
        }
        case 40: {  // SB
            u32 a = r[rs] + sext16(imm);
            if (mapped(a)) iop_ram[a & IOP_RAM_MASK] = (u8)r[rt];
            break;
        }
        case 41: {  // SH
            u32 a = r[rs] + sext16(imm);
            u16 h = (u16)r[rt];
            if (mapped(a)) std::memcpy(iop_ram + (a & IOP_RAM_MASK), &h, 2);
            break;
        }
        case 42: {  // SWL
            u32 a = r[rs] + sext16(imm), sh = (a & 3) * 8;
            u32 m = mapped(a) ? ld32(a & ~3u) : 0;
            u32 v = sh == 24 ? r[rt] : (m & (0xFFFFFF00u << sh)) | (r[rt] >> (24 - sh));
            write_word(a & ~3u, v);
            break;
        }
        case 43: write_word(r[rs] + sext16(imm), r[rt]); break;
        case 46: {  // SWR
            u32 a = r[rs] + sext16(imm), sh = (a & 3) * 8;
            u32 m = mapped(a) ? ld32(a & ~3u) : 0;
            u32 v = sh == 0 ? r[rt] : (m & (0xFFFFFFFFu >> (32 - sh))) | (r[rt] << sh);
            write_word(a & ~3u, v);
            break;
        }
        default: rt_log("iopcpu", "unknown opcode %08X at %08X", w, at); break;
        }
        r[0] = 0;
    }
    iop_executed += count;
    u32 v0 = r[2];
    *c = saved;
    return v0;
}
