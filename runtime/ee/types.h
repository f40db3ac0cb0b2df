// Fixed-width integer names used throughout the runtime and the translated game.
#pragma once
#include <cstddef>
#include <cstdint>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int8_t s8;
typedef int16_t s16;
typedef int32_t s32;
typedef int64_t s64;

// One 128-bit register slot, seen as lanes of every width. Lane 0 is the
// least significant, as on the little-endian console.
union alignas(16) u128 {
    u64 d[2];
    s64 sd[2];
    u32 w[4];
    s32 sw[4];
    u16 h[8];
    s16 sh[8];
    u8 b[16];
    s8 sb[16];
    float f[4];
};
static_assert(sizeof(u128) == 16);

// Little-endian words of a byte string (disc, file and console formats),
// whatever the host's byte order.
inline u16 rt_le16(const u8* p) { return (u16)(p[0] | p[1] << 8); }
inline u32 rt_le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
