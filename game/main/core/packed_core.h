// The output side of the expanders: a destination of `size` bytes and the
// position reached. Every write is cut at `size`, and a copy from the output
// takes zero for a byte that would lie before the destination's start, so
// damaged data cannot reach outside the destination.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "runtime/ee/types.h"

struct PsOut {
    u8* p;
    u32 size;
    u32 pos = 0;

    u32 room() const { return size - pos; }
    void put(u8 b) {
        if (pos < size) p[pos++] = b;
    }
    void fill(u8 b, u32 n) {
        n = std::min(n, room());
        if (n == 0) return;
        std::memset(p + pos, b, n);
        pos += n;
    }
    void zeros(u32 n) { fill(0, n); }
    // Copies up to n input bytes from in[ip]; the bytes beyond the room are
    // read over. Returns the input bytes taken (fewer only when the input ends).
    size_t literals(const u8* in, size_t in_len, size_t ip, u32 n) {
        size_t take = ip < in_len ? std::min<size_t>(n, in_len - ip) : 0;
        u32 w = (u32)std::min<size_t>(take, room());
        if (w != 0) std::memmove(p + pos, in + ip, w);
        pos += w;
        return take;
    }
    // n bytes from v back, a byte at a time.
    void back(u32 v, u32 n) {
        n = std::min(n, room());
        if (n == 0) return;
        if (v <= pos && v >= n && v != 0) {
            std::memcpy(p + pos, p + pos - v, n);
            pos += n;
            return;
        }
        for (u32 k = 0; k < n; k++, pos++) p[pos] = v <= pos ? p[pos - v] : 0;
    }
};
