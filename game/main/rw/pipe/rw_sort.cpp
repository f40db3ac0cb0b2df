// In-place sorts of fixed-size records by an unsigned key word: the radix
// exchange sort the compiler orders its input requirements with, and a
// plain selection sort with the same contract.
#include "game/main/rw/pipe/rwpipe.h"

namespace {

// Swaps whole words, so stride must be a multiple of 4.
void swap_records(EeCtx* c, u32 a, u32 b, u32 stride) {
    for (u32 i = 0; i < stride; i += 4) {
        u32 t = ld<u32>(c, a + i);
        st<u32>(c, a + i, ld<u32>(c, b + i));
        st<u32>(c, b + i, t);
    }
}

// The key word must lie inside the record: stride 12 allows offsets up to 8. Since low < high,
// high is nonzero, which the radix sort's search for its top bit relies on.
bool gate(u32 array, u32 count, u32 stride, u32 key, u32 low, u32 high) {
    return array != 0 && stride >= key + 4 && low < high && count >= 2;
}

}  // namespace

GAME_FUNC(_rx_rxRadixExchangeSort, 0x1EA510, SIZE_UNKNOWN) {
    enter(c, 0x1EA510);
    u32 array = arg(c, 0), count = arg(c, 1), stride = arg(c, 2), koff = arg(c, 3), low = arg(c, 4), high = arg(c, 5);
    if (!gate(array, count, stride, koff, low, high)) return;
    auto key = [&](u32 rec) { return ld<u32>(c, rec + koff); };
    if (count >= 6) {
        // Splitting starts at the top set bit of high (20 gives bit 4, mask 16), so no key may
        // have a higher bit set.
        u32 b = 31;
        while (!(high >> b & 1)) b--;
        struct Frame { u32 lo, hi, mask; };
        // Each entry has a smaller mask than the one below it, so at most 31 are ever held.
        Frame stack[33];
        int top = 0;
        stack[top++] = {array, array + (count - 1) * stride, 1u << b};
        while (top > 0) {
            Frame f = stack[--top];
            u32 lo = f.lo, hi = f.hi, mask = f.mask;
            for (;;) {
                // Split [lo, hi] by the mask bit (signed positions: j
                // may fall below lo).
                s64 i = lo, j = hi;
                for (;;) {
                    while (i <= j && !(key((u32)i) & mask)) i += stride;
                    if (i > j) break;
                    while (j >= i && (key((u32)j) & mask)) j -= stride;
                    if (j < i) break;
                    swap_records(c, (u32)i, (u32)j, stride);
                    i += stride;
                    j -= stride;
                    if (j < i) break;
                    preempt(c);
                }
                mask >>= 1;
                if (mask == 0) break;
                u32 upper = (u32)((s64)hi - i) / stride + 1;
                // If no key had the bit set, i is hi + stride and the unsigned count wraps to a
                // huge value; the i <= hi test rejects that case.
                if (i <= (s64)hi && upper >= 6 && top < 33) stack[top++] = {(u32)i, hi, mask};
                s64 lower_hi = i - stride;
                u32 lower = lower_hi >= (s64)lo ? (u32)((lower_hi - lo) / stride + 1) : 0;
                if (lower < 6) break;
                hi = (u32)lower_hi;
            }
            preempt(c);
        }
    }
    // Groups under six records are left unsorted, so the smallest key is now among the first five.
    u32 m = count - 1 < 4 ? count - 1 : 4;
    u32 best = array + m * stride;
    for (u32 r = m; r-- > 0;) {
        u32 rec = array + r * stride;
        if (key(rec) < key(best)) best = rec;
    }
    // With the smallest key in front, the insertion loop below needs no bounds check. Keys 3, 1, 2
    // become 1, 3, 2 here, then 1, 2, 3.
    if (best != array) swap_records(c, best, array, stride);
    for (u32 p = 1; p < count; p++) {
        u32 at = array + p * stride;
        u32 k = key(at);
        while (k < key(at - stride)) {
            swap_records(c, at, at - stride, stride);
            at -= stride;
        }
        preempt(c);
    }
}

// Takes the same arguments as the radix sort, but low and high serve only the gate. Each pass
// swaps at most once; records with equal keys may change order.
GAME_FUNC(_rxSelectionSort, 0x1EABA0, SIZE_UNKNOWN) {
    enter(c, 0x1EABA0);
    u32 array = arg(c, 0), count = arg(c, 1), stride = arg(c, 2), koff = arg(c, 3), low = arg(c, 4), high = arg(c, 5);
    if (!gate(array, count, stride, koff, low, high)) return;
    for (u32 k = 0; k + 1 < count; k++) {
        u32 best = array + k * stride;
        for (u32 r = k + 1; r < count; r++) {
            u32 rec = array + r * stride;
            if (ld<u32>(c, rec + koff) < ld<u32>(c, best + koff)) best = rec;
        }
        if (best != array + k * stride) swap_records(c, best, array + k * stride, stride);
        preempt(c);
    }
}
