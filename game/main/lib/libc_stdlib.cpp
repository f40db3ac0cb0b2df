// The game's C library: the heap (malloc, free, realloc, calloc), qsort
// and the number conversions atoi, atof and itoa.
//
// The heap hands out 16-byte-aligned guest addresses from the region the
// game set up with SetupHeap. Its bookkeeping is kept on the host, so guest
// code that writes past a block cannot break the heap, and a free of an
// address that is no block is refused instead of corrupting the lists.
// Guest code runs under the one CPU token, so the heap needs no lock.
#include <cstdlib>
#include <map>

#include "game/guest.h"

constexpr u32 HEAP_ALIGN = 16;

namespace {
struct Heap {
    bool ready = false;
    u32 start = 0, end = 0;
    std::map<u32, u32> free_blocks;  // address -> bytes, never adjacent
    std::map<u32, u32> used;         // address -> bytes
};
Heap heap;

void heap_take_region() {
    if (heap.ready) return;
    u32 s = kernel_heap_start(), e = kernel_heap_end();
    if (e <= s) return;  // no SetupHeap yet: ask again at the next allocation
    libc_heap_reset(s, e);
}

// Bytes for a request: at least one unit, rounded up; 0 when it cannot fit.
u32 block_bytes(u32 n) {
    if (n > 0xFFFFFFFFu - (HEAP_ALIGN - 1)) return 0;
    return n == 0 ? HEAP_ALIGN : (n + HEAP_ALIGN - 1) & ~(HEAP_ALIGN - 1);
}

void release(u32 a, u32 n) {
    auto next = heap.free_blocks.lower_bound(a);
    if (next != heap.free_blocks.end() && a + n == next->first) {
        n += next->second;
        next = heap.free_blocks.erase(next);
    }
    if (next != heap.free_blocks.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == a) {
            prev->second += n;
            return;
        }
    }
    heap.free_blocks.emplace(a, n);
}

u32 heap_alloc(u32 n) {
    heap_take_region();
    u32 want = block_bytes(n);
    if (want == 0) return 0;
    for (auto it = heap.free_blocks.begin(); it != heap.free_blocks.end(); ++it) {
        if (it->second < want) continue;
        u32 a = it->first, rest = it->second - want;
        heap.free_blocks.erase(it);
        if (rest) heap.free_blocks.emplace(a + want, rest);
        heap.used.emplace(a, want);
        return a;
    }
    if (heap.ready) rt_log("libc", "malloc(%u): the heap has no room", n);
    else rt_log("libc", "malloc(%u): no heap yet (SetupHeap was not called)", n);
    return 0;
}

// Frees a block; false (and a log line) for an address that is no block.
bool heap_free(u32 a, const char* who) {
    auto it = heap.used.find(a);
    if (it == heap.used.end()) {
        rt_log("libc", "%s(%08X): not a heap block; ignored", who, a);
        return false;
    }
    u32 n = it->second;
    heap.used.erase(it);
    release(a, n);
    return true;
}
}  // namespace

void libc_heap_reset(u32 start, u32 end) {
    heap = Heap{};
    start = (start + HEAP_ALIGN - 1) & ~(HEAP_ALIGN - 1);
    end &= ~(HEAP_ALIGN - 1);
    heap.ready = true;
    heap.start = start;
    heap.end = end;
    if (end > start) heap.free_blocks.emplace(start, end - start);
}

u32 libc_heap_block_size(u32 addr) {
    auto it = heap.used.find(addr);
    return it == heap.used.end() ? 0 : it->second;
}

namespace libc {

// malloc, free, realloc and calloc have no guest addresses in the material at
// hand (the engine reaches them through its memory functions); they are
// called directly.
void malloc(EeCtx* c) { ret(c, heap_alloc(arg(c, 0))); }

GAME_FUNC(free, 0x2702D8, SIZE_UNKNOWN) {
    enter(c, 0x2702D8);
    u32 a = arg(c, 0);
    if (a) heap_free(a, "free");
}

// Grows or shrinks in place when it can, else moves the contents to a new
// block; on failure the old block stays as it was and the result is 0.
void realloc(EeCtx* c) {
    u32 a = arg(c, 0), n = arg(c, 1);
    if (a == 0) return ret(c, heap_alloc(n));
    auto it = heap.used.find(a);
    if (it == heap.used.end()) {
        rt_log("libc", "realloc(%08X, %u): not a heap block", a, n);
        return ret(c, 0u);
    }
    u32 want = block_bytes(n), have = it->second;
    if (want == 0) return ret(c, 0u);
    if (want <= have) {
        if (want < have) {
            it->second = want;
            release(a + want, have - want);
        }
        return ret(c, a);
    }
    auto next = heap.free_blocks.find(a + have);
    if (next != heap.free_blocks.end() && have + next->second >= want) {
        u32 rest = have + next->second - want;
        heap.free_blocks.erase(next);
        if (rest) heap.free_blocks.emplace(a + want, rest);
        it->second = want;
        return ret(c, a);
    }
    u32 b = heap_alloc(n);
    if (b == 0) return ret(c, 0u);
    u8* dst = rt_guest_range(b, have);
    const u8* src = rt_guest_range(a, have);
    if (dst && src) std::memcpy(dst, src, have);
    else
        for (u32 i = 0; i < have; i++) st<u8>(c, b + i, ld<u8>(c, a + i));
    heap_free(a, "realloc");
    ret(c, b);
}

// A count times a size that overflows 32 bits is refused.
void calloc(EeCtx* c) {
    u32 n = arg(c, 0), size = arg(c, 1);
    u64 total = (u64)n * size;
    if (total > 0xFFFFFFFFu) return ret(c, 0u);
    u32 a = heap_alloc((u32)total);
    if (a && !rt_fill_guest(a, 0, libc_heap_block_size(a)))
        for (u32 i = 0; i < (u32)total; i++) st<u8>(c, a + i, 0);
    ret(c, a);
}

// ---- qsort ------------------------------------------------------------------------
//
// The C library's quicksort (median of three, ninther above 40 elements,
// insertion sort below 7 and when a pass moved nothing), element for
// element, so that elements that compare equal end in the same order as on
// the console. The comparison is a guest function called by its address.

namespace {
struct Sorter {
    EeCtx* c;
    u32 es, cmp;
    s32 compare(u32 a, u32 b) { return call<s32>(c, addr_of::qsort, cmp, a, b); }
    void swap(u32 a, u32 b) { vecswap(a, b, es); }
    void vecswap(u32 a, u32 b, u32 n) {
        for (u32 i = 0; i < n; i++) {
            u32 t = ld<u8>(c, a + i);
            st<u8>(c, a + i, ld<u8>(c, b + i));
            st<u8>(c, b + i, t);
        }
    }
    u32 med3(u32 a, u32 b, u32 d) {
        return compare(a, b) < 0 ? (compare(b, d) < 0 ? b : (compare(a, d) < 0 ? d : a))
                                 : (compare(b, d) > 0 ? b : (compare(a, d) < 0 ? a : d));
    }
    void insertion(u32 a, u32 n) {
        for (u32 pm = a + es; pm < a + n * es; pm += es)
            for (u32 pl = pm; pl > a && compare(pl - es, pl) > 0; pl -= es) swap(pl, pl - es);
    }
    void sort(u32 a, u32 n) {
        for (;;) {
            if (n < 7) return insertion(a, n);
            u32 pm = a + (n / 2) * es;
            if (n > 7) {
                u32 pl = a, pn = a + (n - 1) * es;
                if (n > 40) {
                    u32 d = (n / 8) * es;
                    pl = med3(pl, pl + d, pl + 2 * d);
                    pm = med3(pm - d, pm, pm + d);
                    pn = med3(pn - 2 * d, pn - d, pn);
                }
                pm = med3(pl, pm, pn);
            }
            swap(a, pm);
            u32 pa = a + es, pb = pa, pc = a + (n - 1) * es, pd = pc;
            bool swapped = false;
            for (;;) {
                s32 r;
                while (pb <= pc && (r = compare(pb, a)) <= 0) {
                    if (r == 0) {
                        swapped = true;
                        swap(pa, pb);
                        pa += es;
                    }
                    pb += es;
                }
                while (pb <= pc && (r = compare(pc, a)) >= 0) {
                    if (r == 0) {
                        swapped = true;
                        swap(pc, pd);
                        pd -= es;
                    }
                    pc -= es;
                }
                if (pb > pc) break;
                swap(pb, pc);
                swapped = true;
                pb += es;
                pc -= es;
            }
            if (!swapped) return insertion(a, n);
            u32 pn = a + n * es;
            u32 r = std::min(pa - a, pb - pa);
            vecswap(a, pb - r, r);
            r = std::min(pd - pc, pn - pd - es);
            vecswap(pb, pn - r, r);
            if ((r = pb - pa) > es) sort(a, r / es);
            if ((r = pd - pc) <= es) return;
            a = pn - r;
            n = r / es;
        }
    }
};
}  // namespace

// qsort(base, count, element size, comparison address).
GAME_FUNC(qsort, 0x270700, SIZE_UNKNOWN) {
    enter(c, 0x270700);
    u32 base = arg(c, 0), n = arg(c, 1), es = arg(c, 2), cmp = arg(c, 3);
    if (es == 0) return;
    Sorter{c, es, cmp}.sort(base, n);
}

// ---- Number conversions (no guest addresses are known; called directly) ------------

static bool is_space(u32 b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

// atoi(text): optional spaces and sign, then decimal digits; the value is
// kept within 64 bits and given as its low 32 bits.
void atoi(EeCtx* c) {
    u32 s = arg(c, 0);
    while (is_space(ld<u8>(c, s))) s++;
    bool neg = false;
    if (ld<u8>(c, s) == '-' || ld<u8>(c, s) == '+') neg = ld<u8>(c, s++) == '-';
    u64 v = 0;
    for (u32 b; (b = ld<u8>(c, s)) >= '0' && b <= '9'; s++)
        v = v > 0x7FFFFFFFFFFFFFFFull / 10 ? 0x8000000000000000ull : v * 10 + (b - '0');
    ret(c, (u32)(neg ? 0 - v : v));
}

// atof(text) -> a double (in v0, as the soft-float code keeps it).
void atof(EeCtx* c) {
    u32 s = arg(c, 0);
    char buf[256];
    u32 n = 0;
    for (u32 b; n < sizeof buf - 1 && (b = ld<u8>(c, s + n)) != 0; n++) buf[n] = (char)b;
    buf[n] = 0;
    ret(c, std::strtod(buf, nullptr));
}

// itoa(value, buffer, radix) -> buffer. Radix 10 writes a sign; other radixes
// (2 to 36) write the value as unsigned; any other radix writes "".
void itoa(EeCtx* c) {
    s32 v = arg<s32>(c, 0);
    u32 out = arg(c, 1);
    s32 radix = arg<s32>(c, 2);
    std::string t;
    if (radix >= 2 && radix <= 36) {
        bool neg = radix == 10 && v < 0;
        u32 m = neg ? 0u - (u32)v : (u32)v;
        do {
            t.insert(t.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[m % (u32)radix]);
            m /= (u32)radix;
        } while (m);
        if (neg) t.insert(t.begin(), '-');
    }
    for (size_t i = 0; i < t.size(); i++) st<u8>(c, out + (u32)i, (u8)t[i]);
    st<u8>(c, out + (u32)t.size(), 0);
    ret(c, out);
}

}  // namespace libc
