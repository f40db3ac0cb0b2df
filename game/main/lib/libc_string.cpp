// The game's C library: memory and string functions on guest memory. Every
// byte goes through the guest memory routines (a whole range that lies in
// RAM or the scratchpad is copied at once), so nothing reaches host memory
// outside the guest's. Text is bytes: Shift-JIS passes through unchanged.
#include "game/guest.h"
#include "game/main/lib/sce.h"

namespace {
// n bytes (at most 16) from s to d, every byte read before any is written.
[[gnu::always_inline]] inline void copy_short(u8* d, const u8* s, u32 n) {
    if (n >= 8) {
        u64 a, b;
        std::memcpy(&a, s, 8), std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8), std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        u32 a, b;
        std::memcpy(&a, s, 4), std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4), std::memcpy(d + n - 4, &b, 4);
    } else if (n) {
        const u8 a = s[0], m = s[n / 2], b = s[n - 1];
        d[0] = a, d[n / 2] = m, d[n - 1] = b;
    }
}
}  // namespace

namespace libc {

GAME_FUNC(memcpy, 0x26CEDC, SIZE_UNKNOWN) {
    enter(c, 0x26CEDC);
    u32 dst = arg(c, 0), src = arg(c, 1), n = arg(c, 2);
    u8* d = rt_guest_range(dst, n);
    const u8* s = rt_guest_range(src, n);
    if (d && s) {
        // Overlapping ranges copy as if through a buffer: a short copy reads
        // all its bytes before it writes any.
        if (n <= 16) copy_short(d, s, n);
        else std::memmove(d, s, n);
    } else
        for (u32 i = 0; i < n; i++) st<u8>(c, dst + i, ld<u8>(c, src + i));
    ret(c, dst);
}

GAME_FUNC(memset, 0x26D084, SIZE_UNKNOWN) {
    enter(c, 0x26D084);
    u32 dst = arg(c, 0), n = arg(c, 2);
    u8 v = arg<u8>(c, 1);
    if (!rt_fill_guest(dst, v, n))
        for (u32 i = 0; i < n; i++) st<u8>(c, dst + i, v);
    ret(c, dst);
}

GAME_FUNC(strcpy, 0x26D3B8, SIZE_UNKNOWN) {
    enter(c, 0x26D3B8);
    u32 dst = arg(c, 0), src = arg(c, 1);
    for (u32 i = 0;; i++) {
        u32 b = ld<u8>(c, src + i);
        st<u8>(c, dst + i, b);
        if (b == 0) break;
    }
    ret(c, dst);
}

// At most n bytes; a shorter source is padded with zeros to n, a longer one
// leaves the destination without a terminator.
GAME_FUNC(strncpy, 0x26D998, SIZE_UNKNOWN) {
    enter(c, 0x26D998);
    u32 dst = arg(c, 0), src = arg(c, 1), n = arg(c, 2);
    u32 i = 0;
    for (; i < n; i++) {
        u32 b = ld<u8>(c, src + i);
        if (b == 0) break;
        st<u8>(c, dst + i, b);
    }
    for (; i < n; i++) st<u8>(c, dst + i, 0);
    ret(c, dst);
}

static u32 guest_strlen(EeCtx* c, u32 s) {
    u32 n = 0;
    while (ld<u8>(c, s + n) != 0) n++;
    return n;
}

GAME_FUNC(strlen, 0x26D4D0, SIZE_UNKNOWN) {
    enter(c, 0x26D4D0);
    ret(c, guest_strlen(c, arg(c, 0)));
}

GAME_FUNC(strcat, 0x26D13C, SIZE_UNKNOWN) {
    enter(c, 0x26D13C);
    u32 dst = arg(c, 0), src = arg(c, 1);
    u32 end = dst + guest_strlen(c, dst);
    for (u32 i = 0;; i++) {
        u32 b = ld<u8>(c, src + i);
        st<u8>(c, end + i, b);
        if (b == 0) break;
    }
    ret(c, dst);
}

// Appends at most n bytes and always a terminator.
GAME_FUNC(strncat, 0x26D618, SIZE_UNKNOWN) {
    enter(c, 0x26D618);
    u32 dst = arg(c, 0), src = arg(c, 1), n = arg(c, 2);
    u32 end = dst + guest_strlen(c, dst);
    u32 i = 0;
    for (; i < n; i++) {
        u32 b = ld<u8>(c, src + i);
        if (b == 0) break;
        st<u8>(c, end + i, b);
    }
    st<u8>(c, end + i, 0);
    ret(c, dst);
}

// The difference of the first differing bytes, taken as unsigned.
GAME_FUNC(strcmp, 0x26D26C, SIZE_UNKNOWN) {
    enter(c, 0x26D26C);
    u32 a = arg(c, 0), b = arg(c, 1);
    for (u32 i = 0;; i++) {
        s32 x = (s32)ld<u8>(c, a + i), y = (s32)ld<u8>(c, b + i);
        if (x != y || x == 0) return ret(c, x - y);
    }
}

GAME_FUNC(strncmp, 0x26D7D0, SIZE_UNKNOWN) {
    enter(c, 0x26D7D0);
    u32 a = arg(c, 0), b = arg(c, 1), n = arg(c, 2);
    for (u32 i = 0; i < n; i++) {
        s32 x = (s32)ld<u8>(c, a + i), y = (s32)ld<u8>(c, b + i);
        if (x != y || x == 0) return ret(c, x - y);
    }
    ret(c, 0);
}

// The first place where the needle occurs, 0 when nowhere; an empty needle
// is found at the start.
GAME_FUNC(strstr, 0x272358, SIZE_UNKNOWN) {
    enter(c, 0x272358);
    u32 hay = arg(c, 0), needle = arg(c, 1);
    u32 n = guest_strlen(c, needle);
    for (u32 h = hay;; h++) {
        u32 i = 0;
        while (i < n && ld<u8>(c, h + i) == ld<u8>(c, needle + i)) i++;
        if (i == n) return ret(c, h);
        if (ld<u8>(c, h) == 0) return ret(c, 0u);
    }
}

static bool in_set(EeCtx* c, u32 set, u32 b) {
    for (u32 i = 0;; i++) {
        u32 d = ld<u8>(c, set + i);
        if (d == 0) return false;
        if (d == b) return true;
    }
}

// The position strtok goes on from: one word of the library's guest page,
// as the console's library keeps it in one static word.
constexpr Global<u32> strtok_next{LIBC_STRTOK_NEXT};

GAME_FUNC(strtok, 0x2723D0, SIZE_UNKNOWN) {
    enter(c, 0x2723D0);
    u32 s = arg(c, 0), delim = arg(c, 1);
    if (s == 0) s = strtok_next.get(c);
    if (s == 0) return ret(c, 0u);
    while (ld<u8>(c, s) != 0 && in_set(c, delim, ld<u8>(c, s))) s++;
    if (ld<u8>(c, s) == 0) {
        strtok_next.set(c, 0);
        return ret(c, 0u);
    }
    u32 e = s;
    while (ld<u8>(c, e) != 0 && !in_set(c, delim, ld<u8>(c, e))) e++;
    if (ld<u8>(c, e) == 0) {
        strtok_next.set(c, 0);
    } else {
        st<u8>(c, e, 0);
        strtok_next.set(c, e + 1);
    }
    ret(c, s);
}

}  // namespace libc
