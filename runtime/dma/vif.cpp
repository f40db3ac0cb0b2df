// The VIF units: the command decoder, the commands, UNPACK and MPG.
//
// VIF1 runs on the thread that runs VIF1 DMA (the GS worker, or the guest
// thread while the worker is idle or off); VIF0 runs on the guest thread.
// Neither record has a lock.
#include "runtime/dma/vif.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <smmintrin.h>

#include "runtime/ee/cpu.h"
#include "runtime/dma/dmac.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gsrec.h"
#include "runtime/dma/vu.h"

VifState vif_units[2] = {{0, VIF_NONE, 0, 0, {}, 0, 0, 0, 0, {}, {}, 0, 0, 0, 0, 0, 0, {}},
                    {1, VIF_NONE, 0, 0, {}, 0, 0, 0, 0, {}, {}, 0, 0, 0, 0, 0, 0, {}}};
VifHooks vif_hooks = {gif_path2, vu_start};
int vu_code_dirty[2];

// Codes already reported as unknown, per unit.
static u8 unknown_seen[2][128];
// MSCAL and UNPACK lines logged so far at verbosity 2 (VIF1).
static int mscal_logged, unpack_logged;
// Word position of each stream inside its quadword, and padding words still
// to skip before DIRECT data: DIRECT alignment follows the stream, not the
// batch, so a stream split anywhere decodes the same.
static u32 stream_phase[2], pad_left[2];

void vif_reset(int unit) {
    if (unit < 0 || unit > 1) return;
    VifState* v = &vif_units[unit];
    std::memset(v, 0, sizeof *v);
    v->unit = (u32)unit;
    v->pending = VIF_NONE;
    std::memset(unknown_seen[unit], 0, sizeof unknown_seen[unit]);
    stream_phase[unit] = pad_left[unit] = 0;
    if (unit == 1) mscal_logged = unpack_logged = 0;
}

u32 vu_unpack_vectors(u32 num, u32 cl, u32 wl) {
    if (num == 0) num = 256;
    // Only a filling write with a real cycle length reads fewer vectors: a
    // CL of 0 counts NUM vectors here, though UNPACK itself then reads as if
    // CL were 1 and takes fewer of the words given to it.
    if (cl == 0 || cl >= wl) return num;
    return (num / wl) * cl + std::min(num % wl, cl);
}

static u32 unpack_bits(u32 cmd) {
    u32 c = (cmd >> 24) & 0x7F;
    u32 vl = c & 3, vn = (c >> 2) & 3;
    return vl == 3 ? 16 : (vn + 1) * (32 >> vl);
}

// The words of data that follow a command word.
u32 vif_data_words(const VifState* v, u32 cmd) {
    u32 c = (cmd >> 24) & 0x7F;
    u32 num = (cmd >> 16) & 0xFF;
    u32 imm = cmd & 0xFFFF;
    switch (c) {
    case 0x20: return 1;
    case 0x30:
    case 0x31: return 4;
    case 0x4A: return (num ? num : 256) * 2;
    case 0x50:
    case 0x51: return (imm ? imm : 65536) * 4;
    default: break;
    }
    if (c >= 0x60) {
        u64 bits = (u64)vu_unpack_vectors(num, v->CL & 0xFF, v->WL & 0xFF) * unpack_bits(cmd);
        return (u32)((bits + 31) / 32);
    }
    return 0;
}

void vif_feed(VifState* v, const u32* w, u32 n) {
    int u = (int)(v->unit & 1);
    const u32 phase0 = stream_phase[u];
    stream_phase[u] = (phase0 + n) & 3;
    u32 i = 0;
    while (i < n) {
        if (pad_left[u]) {
            u32 take = std::min(pad_left[u], n - i);
            pad_left[u] -= take;
            i += take;
            continue;
        }
        if (v->pending != VIF_NONE) {
            // A restored or damaged record must not write past the buffer.
            if (v->wanted > VIF_MAX_WORDS || v->collected > v->wanted) {
                v->pending = VIF_NONE;
                continue;
            }
            u32 take = std::min(v->wanted - v->collected, n - i);
            std::memcpy(v->data + v->collected, w + i, (size_t)take * 4);
            v->collected += take;
            i += take;
            if (v->collected == v->wanted) {
                u32 cmd = v->pending;
                v->pending = VIF_NONE;
                vif_run(v, cmd, v->data);
            }
            continue;
        }
        u32 cmd = w[i++];
        u32 len = vif_data_words(v, cmd);
        if (len == 0) {
            vif_run(v, cmd, nullptr);
            continue;
        }
        if (len > VIF_MAX_WORDS) {
            rt_log("vif", "VIF%d: command %08X wants %u words, dropped", u, cmd, len);
            return;
        }
        u32 c = (cmd >> 24) & 0x7F;
        u32 pad = 0;
        if (c == 0x50 || c == 0x51) {
            // DIRECT data starts at the next quadword boundary of the stream.
            pad = (4 - ((phase0 + i) & 3)) & 3;
        }
        if (n - i >= pad + len) {
            vif_run(v, cmd, w + i + pad);
            i += pad + len;
        } else {
            pad_left[u] = pad;
            v->pending = cmd;
            v->wanted = len;
            v->collected = 0;
        }
    }
}

void vif_tag(int unit, const u32* words) {
    // The tag's upper words are words 2 and 3 of its quadword.
    stream_phase[unit & 1] = 2;
    vif_feed(&vif_units[unit & 1], words, 2);
}

static void micro_start(VifState* v, u32 c, u32 imm) {
    if (v->unit == 1) {
        vu1_top = v->TOPS;
        u32 was = v->DBF;
        v->DBF ^= 1;
        v->TOPS = was ? v->BASE : ((v->BASE + v->OFFSET) & 0x3FF);
        if (rt_verbose >= 2 && mscal_logged < 30) {
            mscal_logged++;
            rt_log("vif", "MSCAL %03X top %03X itop %03X base %03X ofst %03X", imm, vu1_top.load(), v->ITOP,
                   v->BASE, v->OFFSET);
        }
        dmac_path3_open_step(0);
    }
    vif_hooks.vu_start((int)v->unit, c == 0x17 ? -1 : (int)imm, v->ITOP);
}

void vif_run(VifState* v, u32 cmd, const u32* data) {
    u32 c = (cmd >> 24) & 0x7F;
    u32 imm = cmd & 0xFFFF;
    u32 num = (cmd >> 16) & 0xFF;
    int unit = (int)(v->unit & 1);
    v->counts[c]++;
    if (c >= 0x60) {
        UnpackArgs a{cmd, v->CL, v->WL, v->mode, v->MASK, v->ROW, v->COL,
                     (unit == 1 && (imm & 0x8000)) ? v->TOPS : 0};
        if (unit == 1 && rt_verbose >= 2 && unpack_logged < 30) {
            unpack_logged++;
            rt_log("vif", "UNPACK %02X addr %03X num %u flg %u usn %u tops %03X cl %u wl %u mode %u", c,
                   imm & 0x3FF, num, (imm >> 15) & 1, (imm >> 14) & 1, v->TOPS, v->CL, v->WL, v->mode);
        }
        vu_unpack(unit, &a, data);
        return;
    }
    switch (c) {
    case 0x00: break;
    case 0x01:
        v->CL = imm & 0xFF;
        v->WL = (imm >> 8) & 0xFF;
        break;
    case 0x02:
        v->OFFSET = imm & 0x3FF;
        v->DBF = 0;
        v->TOPS = v->BASE;
        break;
    case 0x03:
        v->BASE = imm & 0x3FF;
        v->TOPS = v->BASE;
        v->DBF = 0;
        break;
    case 0x04: v->ITOP = imm & 0x3FF; break;
    case 0x05: v->mode = imm & 3; break;
    case 0x06: {
        int masked = (imm >> 15) & 1;
        gif_path3_masked.store(masked);
        if (dmac_fifo_log()) rt_log("vif", "VIF%d MSKPATH3 %d", unit, masked);
        if (!masked) {
            // VIF0 runs on the guest thread: the held chain belongs to the
            // worker until it is idle.
            if (unit == 0) dmac_wait_idle();
            dmac_path3_unmasked();
        }
        break;
    }
    case 0x07:
    case 0x10:
    case 0x11: break;
    case 0x13:
        if (unit == 1) dmac_path3_open_step(1);
        break;
    case 0x14:
    case 0x15:
    case 0x17: micro_start(v, c, imm); break;
    case 0x20: v->MASK = data[0]; break;
    case 0x30: std::memcpy(v->ROW, data, 16); break;
    case 0x31: std::memcpy(v->COL, data, 16); break;
    case 0x4A: vu_load_program(unit, imm * 8, data, (num ? num : 256) * 2); break;
    case 0x50:
    case 0x51:
        if (unit == 1) vif_hooks.gif_path2((const u8*)data, imm ? imm : 65536);
        break;
    default:
        if (!unknown_seen[unit][c]) {
            unknown_seen[unit][c] = 1;
            rt_log("vif", "VIF%d: unknown command %02X", unit, c);
        }
        break;
    }
}

void vif0_dma(const u8* data, u32 qwc) { vif_feed(&vif_units[0], (const u32*)data, qwc * 4); }
void vif1_dma(const u8* data, u32 qwc) { vif_feed(&vif_units[1], (const u32*)data, qwc * 4); }
u32 vif1_pending() { return vif_units[1].pending; }

void vif_stats() {
    for (int u = 0; u < 2; u++) {
        char text[513];
        size_t len = 0;
        text[0] = 0;
        bool any = false;
        for (int c = 0; c < 128; c++) {
            if (!vif_units[u].counts[c]) continue;
            any = true;
            char item[40];
            int n = std::snprintf(item, sizeof item, " %02X:%llu", c, (unsigned long long)vif_units[u].counts[c]);
            if (n < 0 || len + (size_t)n > 512) break;
            std::memcpy(text + len, item, (size_t)n + 1);
            len += (size_t)n;
        }
        if (any) rt_log("vif", "VIF%d commands:%s", u, text);
    }
}

void vif_state_io(FILE* f, int write) {
    VifState* v = &vif_units[1];
    gsrec_io(f, v, sizeof *v, write);
    if (write) return;
    // A recording comes from outside: keep the restored record usable.
    v->unit = 1;
    v->mode &= 3;
    v->CL &= 0xFF;
    v->WL &= 0xFF;
    // A pending command runs on exactly the words it needs: a count that
    // disagrees with the command would hand it more than was collected.
    if (v->pending != VIF_NONE &&
        (v->wanted == 0 || v->wanted > VIF_MAX_WORDS || v->collected >= v->wanted ||
         v->wanted != vif_data_words(v, v->pending)))
        v->pending = VIF_NONE;
    v->BASE &= 0x3FF;
    v->OFFSET &= 0x3FF;
    v->TOPS &= 0x3FF;
    v->ITOP &= 0x3FF;
    v->DBF &= 1;
    v->spare = 0;
    stream_phase[1] = pad_left[1] = 0;
}

// ---- UNPACK ----

namespace {

struct Unit {
    u8* mem;
    u32 qmask;  // quadwords - 1
};

Unit unit_mem(int unit) {
    if (unit == 1) return {vu1_mem, VU1_MEM_SIZE / 16 - 1};
    return {vu0_mem, VU0_MEM_SIZE / 16 - 1};
}

inline u32 extend(u32 raw, u32 bits, bool usn) {
    if (bits == 32) return raw;
    if (usn) return raw;
    u32 sign = 1u << (bits - 1);
    return (raw ^ sign) - sign;
}

// Element `k` of bit width `bits` at bit position `pos`. Elements of every
// format lie inside one word.
inline u32 take(const u32* data, u32 pos, u32 bits) {
    u32 w = data[pos >> 5] >> (pos & 31);
    return bits == 32 ? w : (w & ((1u << bits) - 1));
}

// Reads one vector at bit position `pos` into four lanes.
inline void read_vector(u32 vl, u32 vn, bool usn, const u32* data, u32 pos, u32* e) {
    if (vl == 3) {
        u32 v = take(data, pos, 16);
        e[0] = (v & 0x1F) << 3;
        e[1] = ((v >> 5) & 0x1F) << 3;
        e[2] = ((v >> 10) & 0x1F) << 3;
        e[3] = (v >> 15) << 7;
        return;
    }
    u32 bits = 32 >> vl;
    if (vn == 0) {
        u32 s = extend(take(data, pos, bits), bits, usn);
        e[0] = e[1] = e[2] = e[3] = s;
        return;
    }
    for (u32 k = 0; k <= vn; k++) e[k] = extend(take(data, pos + k * bits, bits), bits, usn);
}

}  // namespace

void vu_unpack_reference(int unit, const UnpackArgs* a, const u32* data) {
    Unit u = unit_mem(unit);
    u32 c = (a->cmd >> 24) & 0x7F;
    u32 vl = c & 3, vn = (c >> 2) & 3;
    bool masked = (c >> 4) & 1;
    u32 imm = a->cmd & 0xFFFF;
    bool usn = (imm >> 14) & 1;
    u32 num = (a->cmd >> 16) & 0xFF;
    if (num == 0) num = 256;
    u32 cl = a->CL & 0xFF, wl = a->WL & 0xFF;
    if (cl == 0) cl = 1;
    if (wl == 0) wl = 1;
    bool filling = cl < wl;
    u32 vbits = unpack_bits(a->cmd);
    u32 addr = a->offset + (imm & 0x3FF);
    u32 m = 0, pos = 0;
    for (u32 q = 0; q < num; q++) {
        bool read = !filling || m < cl;
        u32 e[4] = {0, 0, 0, 0};
        if (read) {
            read_vector(vl, vn, usn, data, pos, e);
            pos += vbits;
        }
        u32* dst = (u32*)(u.mem + (size_t)(addr & u.qmask) * 16);
        u32 cyc = std::min(m, 3u);
        for (u32 j = 0; j < 4; j++) {
            u32 code = masked ? (a->MASK >> (8 * cyc + 2 * j)) & 3 : 0;
            if (code == 1) {
                dst[j] = a->ROW[j];
                continue;
            }
            if (code == 2) {
                dst[j] = a->COL[cyc];
                continue;
            }
            if (code == 3 || !read) continue;
            if (vl != 3 && (vn == 1 || vn == 2) && j > vn) continue;
            u32 val = e[j];
            if (a->mode == 1) val += a->ROW[j];
            else if (a->mode == 2) {
                val += a->ROW[j];
                a->ROW[j] = val;
            }
            dst[j] = val;
        }
        addr++;
        m++;
        if (m == wl) {
            if (!filling) addr += cl - wl;
            m = 0;
        }
    }
}

namespace {

// One vector of format VL/VN at byte `p` of the data as four lanes: the
// exact bytes of the vector are read (never past the data), sign- or
// zero-extended by USN in SSE4.1. Scalar formats fill every lane.
template <class T>
inline u32 ld(const u8* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first n bytes at p (n of 1 to 8) in the low bytes of a register: built
// from whole loads, never through a partly written stack slot.
template <u32 N>
inline u64 ld_bytes(const u8* p) {
    if constexpr (N == 1) return ld<u8>(p);
    else if constexpr (N == 2) return ld<u16>(p);
    else if constexpr (N == 3) return ld<u16>(p) | (u64)ld<u8>(p + 2) << 16;
    else if constexpr (N == 4) return ld<u32>(p);
    else if constexpr (N == 6) return ld<u32>(p) | (u64)ld<u16>(p + 4) << 32;
    else {
        static_assert(N == 8);
        u64 v;
        std::memcpy(&v, p, 8);
        return v;
    }
}

// One vector of format VL/VN at byte `p` of the data as four lanes: the
// exact bytes of the vector are read (never past the data), sign- or
// zero-extended by USN in SSE4.1. Scalar formats fill every lane.
template <u32 VL, u32 VN, bool USN>
inline __m128i load_vector(const u8* p) {
    if constexpr (VL == 3) {
        u32 v = ld<u16>(p);
        return _mm_set_epi32((int)((v >> 15) << 7), (int)(((v >> 10) & 0x1Fu) << 3), (int)(((v >> 5) & 0x1Fu) << 3),
                             (int)((v & 0x1Fu) << 3));
    } else if constexpr (VL == 0) {
        if constexpr (VN == 0) return _mm_set1_epi32((int)ld<u32>(p));
        else if constexpr (VN == 1) return _mm_loadl_epi64((const __m128i*)p);
        else if constexpr (VN == 2) return _mm_insert_epi32(_mm_loadl_epi64((const __m128i*)p), (int)ld<u32>(p + 8), 2);
        else return _mm_loadu_si128((const __m128i*)p);
    } else {
        constexpr u32 bytes = (VN + 1) * (VL == 1 ? 2 : 1);
        __m128i x = _mm_cvtsi64_si128((long long)ld_bytes<bytes>(p));
        if constexpr (VL == 1) x = USN ? _mm_cvtepu16_epi32(x) : _mm_cvtepi16_epi32(x);
        else x = USN ? _mm_cvtepu8_epi32(x) : _mm_cvtepi8_epi32(x);
        return VN == 0 ? _mm_shuffle_epi32(x, 0) : x;
    }
}

// Two V2 vectors at p as lanes x, y of the first and x, y of the second.
template <u32 VL, bool USN>
inline __m128i load_pair(const u8* p) {
    if constexpr (VL == 0) return _mm_loadu_si128((const __m128i*)p);
    else if constexpr (VL == 1) {
        __m128i x = _mm_loadl_epi64((const __m128i*)p);
        return USN ? _mm_cvtepu16_epi32(x) : _mm_cvtepi16_epi32(x);
    } else {
        __m128i x = _mm_cvtsi32_si128((int)ld<u32>(p));
        return USN ? _mm_cvtepu8_epi32(x) : _mm_cvtepi8_epi32(x);
    }
}

// Stores the first NW lanes of v at d (4: the whole quadword), or with NW
// 0 merges v with the lanes of the old quadword that `keep` selects.
template <u32 NW>
inline void store_lanes(u8* d, __m128i v, __m128i keep) {
    if constexpr (NW == 4) {
        _mm_storeu_si128((__m128i*)d, v);
    } else if constexpr (NW == 0) {
        _mm_storeu_si128((__m128i*)d, _mm_or_si128(v, _mm_and_si128(_mm_loadu_si128((const __m128i*)d), keep)));
    } else if constexpr (NW == 1) {
        u32 x = (u32)_mm_cvtsi128_si32(v);
        std::memcpy(d, &x, 4);
    } else {
        if constexpr (NW == 3) _mm_storeu_si128((__m128i*)d, _mm_blend_epi16(v, _mm_loadu_si128((const __m128i*)d), 0xC0));
        else _mm_storel_epi64((__m128i*)d, v);
    }
}

// Skipping write in mode 0, masked or not. Each of the four cycles' lane
// actions become three masks worked out once: lanes kept from memory, lanes
// taken from the data, and the ROW / COL values of the filled lanes.
template <u32 VL, u32 VN, bool USN>
void unpack_fast(Unit u, const UnpackArgs* a, const u32* data, u32 num, u32 cl, u32 wl, bool masked) {
    constexpr u32 vbytes = VL == 3 ? 2 : (VN + 1) * (4 >> VL);
    constexpr u32 lanes = (VL == 3 || VN == 0 || VN == 3) ? 4 : VN + 1;
    // The masks are built in registers: lanes written one by one into a
    // stack array and read back whole stall on the store forwarding, which
    // for a short UNPACK costs as much as the copy.
    __m128i keep[4], take[4], fill[4];
    const __m128i three = _mm_set1_epi32(3);
    // Lanes past the format's last are kept when the mask says "data".
    const __m128i past = _mm_cmpgt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32((int)lanes - 1));
    const __m128i row = _mm_loadu_si128((const __m128i*)a->ROW);
    for (u32 cyc = 0; cyc < 4; cyc++) {
        __m128i code = _mm_setzero_si128();
        if (masked) {
            u32 c = a->MASK >> (8 * cyc);
            code = _mm_setr_epi32((int)(c & 3), (int)((c >> 2) & 3), (int)((c >> 4) & 3), (int)((c >> 6) & 3));
        }
        code = _mm_or_si128(code, _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(code, _mm_setzero_si128()), past), three));
        keep[cyc] = _mm_cmpeq_epi32(code, three);
        take[cyc] = _mm_cmpeq_epi32(code, _mm_setzero_si128());
        fill[cyc] = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi32(code, _mm_set1_epi32(1)), row),
                                 _mm_and_si128(_mm_cmpeq_epi32(code, _mm_set1_epi32(2)), _mm_set1_epi32((int)a->COL[cyc])));
    }
    u32 addr = a->offset + (a->cmd & 0x3FF);
    u32 m = 0;
    const u8* p = (const u8*)data;
    // CL = WL with the same actions in every cycle used: the quadwords are
    // consecutive, so whole runs up to the end of memory.
    bool same = true;
    for (u32 cyc = 1; cyc < std::min(wl, 4u); cyc++)
        same &= _mm_movemask_epi8(_mm_and_si128(
                    _mm_and_si128(_mm_cmpeq_epi32(keep[cyc], keep[0]), _mm_cmpeq_epi32(take[cyc], take[0])),
                    _mm_cmpeq_epi32(fill[cyc], fill[0]))) == 0xFFFF;
    if (cl == wl && same) {
        const __m128i k = keep[0], t = take[0], f = fill[0];
        const int km = _mm_movemask_ps(_mm_castsi128_ps(k));
        // Plain: every lane that is written takes the data as it stands
        // (kept lanes are never written when they are the last ones).
        const bool plain = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(t, k), _mm_set1_epi32(-1))) == 0xFFFF &&
                           _mm_testz_si128(f, _mm_andnot_si128(k, _mm_set1_epi32(-1)));
        auto run = [&]<u32 NW, bool PLAIN>() {
            while (num) {
                u32 at = addr & u.qmask;
                u32 n = std::min(num, u.qmask + 1 - at);
                u8* dst = u.mem + (size_t)at * 16;
                u32 i = 0;
                if constexpr (PLAIN && NW == 2 && VN == 1 && VL != 3) {
                    // Two vectors per load, landing in the low halves of
                    // two quadwords.
#pragma GCC unroll 4
                    for (; i + 2 <= n; i += 2, p += 2 * vbytes) {
                        __m128i v = load_pair<VL, USN>(p);
                        _mm_storel_epi64((__m128i*)(dst + 16 * i), v);
                        _mm_storeh_pi((__m64*)(dst + 16 * i + 16), _mm_castsi128_ps(v));
                    }
                }
                if constexpr (PLAIN && NW == 3 && VN == 2 && VL == 0) {
                    // Sixteen bytes while the next vector follows (its first
                    // word lands in w and is replaced by the kept lane).
#pragma GCC unroll 4
                    for (; i + 1 < n; i++, p += vbytes) {
                        u8* d = dst + 16 * i;
                        __m128i v = _mm_loadu_si128((const __m128i*)p);
                        _mm_storeu_si128((__m128i*)d, _mm_blend_epi16(v, _mm_loadu_si128((const __m128i*)d), 0xC0));
                    }
                }
#pragma GCC unroll 4
                for (; i < n; i++, p += vbytes) {
                    __m128i v = load_vector<VL, VN, USN>(p);
                    if (!PLAIN) v = _mm_or_si128(_mm_and_si128(v, t), f);
                    store_lanes<NW>(dst + 16 * i, v, k);
                }
                num -= n;
                addr = at + n;
            }
        };
        // All lanes, or the leading ones when the kept lanes are the last.
        if (plain && km == 0) run.template operator()<4, true>();
        else if (plain && km == 8) run.template operator()<3, true>();
        else if (plain && km == 12) run.template operator()<2, true>();
        else if (plain && km == 14) run.template operator()<1, true>();
        else if (km == 0) run.template operator()<4, false>();
        else if (km == 8) run.template operator()<3, false>();
        else if (km == 12) run.template operator()<2, false>();
        else if (km == 14) run.template operator()<1, false>();
        else run.template operator()<0, false>();
        return;
    }
    // Per cycle: 4 lanes stored whole, 1-3 leading lanes stored alone (the
    // rest kept), or 0: kept lanes elsewhere, merged with the old quadword.
    u32 nwc[4];
    for (u32 cyc = 0; cyc < 4; cyc++) {
        int km = _mm_movemask_ps(_mm_castsi128_ps(keep[cyc]));
        nwc[cyc] = km == 0 ? 4 : km == 8 ? 3 : km == 12 ? 2 : km == 14 ? 1 : 0;
    }
    if (cl == wl) {
        // Consecutive quadwords, no more of them than memory holds (NUM is
        // at most 256): each write-cycle position is its own pass with its
        // actions fixed, every vector landing on a quadword of its own.
        const u32 base = addr;
        for (u32 m0 = 0; m0 < wl && m0 < num; m0++) {
            const u32 cyc = m0 < 3 ? m0 : 3;
            const __m128i t = take[cyc], f = fill[cyc], k = keep[cyc];
            auto pass = [&]<u32 NW>() {
#pragma GCC unroll 4
                for (u32 q = m0; q < num; q += wl) {
                    u8* d = u.mem + (size_t)((base + q) & u.qmask) * 16;
                    __m128i v = _mm_or_si128(_mm_and_si128(load_vector<VL, VN, USN>(p + (size_t)q * vbytes), t), f);
                    store_lanes<NW>(d, v, k);
                }
            };
            switch (nwc[cyc]) {
            case 4: pass.template operator()<4>(); break;
            case 3: pass.template operator()<3>(); break;
            case 2: pass.template operator()<2>(); break;
            case 1: pass.template operator()<1>(); break;
            default: pass.template operator()<0>(); break;
            }
        }
        return;
    }
    const u32 jump = cl - wl;
    for (u32 q = 0; q < num; q++, p += vbytes) {
        u8* d = u.mem + (size_t)(addr & u.qmask) * 16;
        const u32 cyc = m < 3 ? m : 3;
        __m128i v = _mm_or_si128(_mm_and_si128(load_vector<VL, VN, USN>(p), take[cyc]), fill[cyc]);
        switch (nwc[cyc]) {
        case 4: _mm_storeu_si128((__m128i*)d, v); break;
        case 3: {
            _mm_storel_epi64((__m128i*)d, v);
            u32 z = (u32)_mm_extract_epi32(v, 2);
            std::memcpy(d + 8, &z, 4);
            break;
        }
        case 2: _mm_storel_epi64((__m128i*)d, v); break;
        case 1: {
            u32 x = (u32)_mm_cvtsi128_si32(v);
            std::memcpy(d, &x, 4);
            break;
        }
        default:
            _mm_storeu_si128((__m128i*)d, _mm_or_si128(v, _mm_and_si128(_mm_loadu_si128((const __m128i*)d), keep[cyc])));
            break;
        }
        addr++;
        if (++m == wl) {
            addr += jump;
            m = 0;
        }
    }
}

typedef void (*FastFn)(Unit, const UnpackArgs*, const u32*, u32, u32, u32, bool);

template <bool USN>
constexpr FastFn fast_table[16] = {
    unpack_fast<0, 0, USN>, unpack_fast<0, 1, USN>, unpack_fast<0, 2, USN>, unpack_fast<0, 3, USN>,
    unpack_fast<1, 0, USN>, unpack_fast<1, 1, USN>, unpack_fast<1, 2, USN>, unpack_fast<1, 3, USN>,
    unpack_fast<2, 0, USN>, unpack_fast<2, 1, USN>, unpack_fast<2, 2, USN>, unpack_fast<2, 3, USN>,
    unpack_fast<3, 0, USN>, unpack_fast<3, 1, USN>, unpack_fast<3, 2, USN>, unpack_fast<3, 3, USN>,
};

// V4-32 with CL = WL, unmasked, mode 0: whole runs, wrapping at the end.
void unpack_v4_32_runs(Unit u, u32 addr, const u32* data, u32 num) {
    while (num) {
        u32 at = addr & u.qmask;
        u32 n = std::min(num, u.qmask + 1 - at);
        std::memcpy(u.mem + (size_t)at * 16, data, (size_t)n * 16);
        data += n * 4;
        num -= n;
        addr = at + n;
    }
}

}  // namespace

void vu_unpack(int unit, const UnpackArgs* a, const u32* data) {
    u32 c = (a->cmd >> 24) & 0x7F;
    u32 vl = c & 3, vn = (c >> 2) & 3;
    bool masked = (c >> 4) & 1;
    u32 cl = a->CL & 0xFF, wl = a->WL & 0xFF;
    if (cl == 0) cl = 1;
    if (wl == 0) wl = 1;
    if (a->mode != 0 && a->mode != 3) return vu_unpack_reference(unit, a, data);
    if (cl < wl) return vu_unpack_reference(unit, a, data);
    u32 num = (a->cmd >> 16) & 0xFF;
    if (num == 0) num = 256;
    bool usn = (a->cmd >> 14) & 1;
    Unit u = unit_mem(unit);
    if (!masked && vl == 0 && vn == 3 && cl == wl)
        return unpack_v4_32_runs(u, a->offset + (a->cmd & 0x3FF), data, num);
    (usn ? fast_table<true> : fast_table<false>)[vl * 4 + vn](u, a, data, num, cl, wl, masked);
}

// ---- MPG ----

void vu_load_program(int unit, u32 addr, const u32* words, u32 count) {
    u8* code = unit == 1 ? vu1_code : vu0_code;
    u32 size = unit == 1 ? VU1_MEM_SIZE : VU0_MEM_SIZE;
    u32 first = 0, last = 0;
    bool changed = false;
    for (u32 i = 0; i < count; i++) {
        u32 off = (addr + 4 * i) & (size - 1) & ~3u;
        u32 old;
        std::memcpy(&old, code + off, 4);
        if (old == words[i]) continue;
        std::memcpy(code + off, &words[i], 4);
        if (!changed) first = i;
        last = i;
        changed = true;
    }
    // Only the span that changed loses its decoded and translated code.
    if (changed) vu_code_written(unit, (addr + 4 * first) & (size - 1), 4 * (last - first + 1));
}

void vu_code_written(int unit, u32 addr, u32 len) {
    if (unit < 0 || unit > 1 || len == 0) return;
    vu_code_dirty[unit] = 1;
    if (unit == 1) vu_jit_code_changed();
    u32 pairs = unit == 1 ? (u32)VU1_PAIRS : (u32)VU0_PAIRS;
    u64 first = addr / 8;
    u64 last = ((u64)addr + len - 1) / 8;
    u64 n = std::min<u64>(last - first + 1, pairs);
    for (u64 k = 0; k < n; k++) vu_decs[unit][(first + k) % pairs].valid = 0;
    // The interpreter's flag judgement of a pair reads pairs up to
    // VU_FLAG_SCAN away on either side.
    for (u64 k = 0; k < std::min<u64>(n + 2 * VU_FLAG_SCAN, pairs); k++)
        vu_decs[unit][(first + pairs - VU_FLAG_SCAN + k) % pairs].fresh = 0;
}
