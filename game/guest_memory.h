// Block moves over guest memory that the translated code of several areas
// shares: quadwords, runs of words, doublewords and bytes, RenderWare's
// 64-byte matrices and the identity. They go through the typed forms of
// game/guest.h, so RAM, the scratchpad and the hardware registers are
// reached as every other access; the byte move takes host bytes where both
// ranges have them.
#pragma once
#include <cstring>

#include "game/guest.h"

// Four words as one quadword at `at` (w0 lowest).
inline void put_qw(EeCtx* c, u32 at, u32 w0, u32 w1, u32 w2, u32 w3) {
    st<u32>(c, at, w0);
    st<u32>(c, at + 4, w1);
    st<u32>(c, at + 8, w2);
    st<u32>(c, at + 12, w3);
}
// The quadword at `from` to `to`.
inline void copy_qw(EeCtx* c, u32 to, u32 from) { st<u128>(c, to, ld<u128>(c, from)); }
// `bytes` bytes (a multiple of 4), a word at a time from the lowest.
inline void copy_words(EeCtx* c, u32 to, u32 from, u32 bytes) {
    for (u32 i = 0; i < bytes; i += 4) st<u32>(c, to + i, ld<u32>(c, from + i));
}
// A three-float vector (12 bytes).
inline void copy3(EeCtx* c, u32 to, u32 from) { copy_words(c, to, from, 12); }
// `n` floats, one at a time from the lowest (their bits as they are).
inline void copy_floats(EeCtx* c, u32 to, u32 from, u32 n) { copy_words(c, to, from, 4 * n); }
// `bytes` bytes (a multiple of 8), a doubleword at a time from the lowest;
// the address just after the copy.
inline u32 copy_dwords(EeCtx* c, u32 to, u32 from, u32 bytes) {
    for (u32 i = 0; i < bytes; i += 8) st<u64>(c, to + i, ld<u64>(c, from + i));
    return to + bytes;
}
// `n` bytes, one at a time from the lowest.
inline void copy_bytes(EeCtx* c, u32 to, u32 from, u32 n) {
    for (u32 i = 0; i < n; i++) st<u8>(c, to + i, ld<u8>(c, from + i));
}
// The host bytes from guest address `a` to the end of its block of RAM or
// the scratchpad, and how many they are; null and 0 for any other address.
inline u8* guest_span(u32 a, size_t* avail) {
    if (rt_is_ram(a)) {
        *avail = RT_RAM_SIZE - (a & (RT_RAM_SIZE - 1));
        return rt_ptr(a);
    }
    if (rt_is_spr(a)) {
        *avail = RT_SPR_SIZE - (a & (RT_SPR_SIZE - 1));
        return rt_ptr(a);
    }
    *avail = 0;
    return nullptr;
}
// `n` bytes moved from `from` to `to` as a byte loop from the lowest
// leaves them; on host bytes as one memmove, which leaves the same bytes
// whenever the move goes down or the ranges are apart (a move up over an
// overlap takes the loop).
inline void move_bytes(EeCtx* c, u32 to, u32 from, u32 n) {
    u8* h_to = rt_guest_range(to, n);
    const u8* h_from = rt_guest_range(from, n);
    if (h_to && h_from && (h_to <= h_from || host_apart(h_to, n, h_from, n))) std::memmove(h_to, h_from, n);
    else copy_bytes(c, to, from, n);
}
// A 64-byte RwMatrix.
inline void copy_matrix(EeCtx* c, u32 to, u32 from) { copy_words(c, to, from, 64); }
// The four rows of the identity RwMatrix at `m` (right, up and at the unit
// axes, position 0), twelve floats; the flags word and the pads stay.
inline void identity_rows(EeCtx* c, u32 m) {
    for (u32 r = 0; r < 4; r++)
        for (u32 i = 0; i < 3; i++) st<float>(c, m + 16 * r + 4 * i, r == i ? 1.0f : 0.0f);
}
// The identity RwMatrix at `m`: right, up and at the unit axes, position 0,
// the pad words 0, and the flags word the internal identity and orthonormal
// bits (0x20003).
inline void identity(EeCtx* c, u32 m) {
    for (u32 i = 0; i < 64; i += 4) st<u32>(c, m + i, 0);
    st<float>(c, m, 1.0f);
    st<float>(c, m + 20, 1.0f);
    st<float>(c, m + 40, 1.0f);
    st<u32>(c, m + 12, 0x20003u);
}
