// The save image's sums and scramble: the packed data of n bytes (n even)
// scrambled word by word under a 16-bit seed, put behind the seed and
// followed by the 16-bit sum of its scrambled bytes, and that stream cut
// into 256-byte blocks of 255 stream bytes (zero past its end) and their
// 8-bit sum. The sums only detect damage; the check undoes the scramble
// once both kinds of sum hold. An image of zeros is damage too: its sums
// hold (zeros sum to zero), but no image written here is blank, and a data
// file a crash left zero-filled or one made and never written is.
#include "game/common/save/save_layout.h"

namespace {
// A stream of n data bytes: seed, data, sum.
u64 stream_len(u64 n) { return n + 4; }
u64 block_count(u64 n) { return (stream_len(n) + 254) / 255; }
constexpr u32 BLOCK_DATA = 255, BLOCK = 256;

u32 byte_sum(EeCtx* c, u32 at, u64 n) {
    u32 sum = 0;
    for (u64 k = 0; k < n; k++) sum += ld<u8>(c, at + (u32)k);
    return sum;
}

// Word k's key is the seed plus a counter that starts at the image's start
// value and grows by its step from word to word, all modulo 2^16.
void scramble(EeCtx* c, const SaveLayout& L, u32 from, u32 to, u64 words, u32 seed) {
    u32 counter = ld<u16>(c, L.at(c, L.BIT_KeyStart)), step = ld<u16>(c, L.at(c, L.BIT_KeyStep));
    for (u64 k = 0; k < words; k++, counter += step) st<u16>(c, to + 2 * (u32)k, ld<u16>(c, from + 2 * (u32)k) ^ (seed + counter));
}

// BIT_ADDSUM(data, work, image, n, seed): 1.
void BIT_ADDSUM_body(EeCtx* c, const SaveLayout& L) {
    u32 data = arg(c, 0), work = arg(c, 1), image = arg(c, 2), seed = arg<u16>(c, 4);
    u64 n = arg(c, 3), len = stream_len(n);
    st<u16>(c, work, seed);
    scramble(c, L, data, work + 2, n / 2, seed);
    st<u16>(c, work + 2 + (u32)n, byte_sum(c, work + 2, n));
    for (u64 k = 0, blocks = block_count(n); k < blocks; k++) {
        u32 block = image + BLOCK * (u32)k, from = work + BLOCK_DATA * (u32)k;
        u64 left = len - BLOCK_DATA * k, take = left < BLOCK_DATA ? left : BLOCK_DATA;
        for (u32 b = 0; b < BLOCK_DATA; b++) st<u8>(c, block + b, b < take ? (u32)ld<u8>(c, from + b) : 0);
        st<u8>(c, block + BLOCK_DATA, byte_sum(c, block, BLOCK_DATA));
    }
    ret(c, 1);
}

// BIT_CHKSUM(image, work, output, n): 1 with the data unscrambled into the
// output, -1 when a sum fails or the image is all zeros (the output
// untouched).
void BIT_CHKSUM_body(EeCtx* c, const SaveLayout& L) {
    u32 image = arg(c, 0), work = arg(c, 1), out = arg(c, 2);
    u64 n = arg(c, 3), len = stream_len(n), blocks = block_count(n);
    bool blank = true;
    for (u64 k = 0; k < blocks; k++) {
        u32 block = image + BLOCK * (u32)k;
        u32 sum = byte_sum(c, block, BLOCK_DATA);
        if ((sum & 0xFF) != ld<u8>(c, block + BLOCK_DATA)) return ret(c, -1);
        // A block whose sum holds is blank when its bytes sum to zero and
        // its sum byte is zero with them.
        blank = blank && sum == 0;
    }
    if (blank) return ret(c, -1);
    for (u64 k = 0; k < len; k++) st<u8>(c, work + (u32)k, ld<u8>(c, image + BLOCK * (u32)(k / BLOCK_DATA) + (u32)(k % BLOCK_DATA)));
    if ((byte_sum(c, work + 2, n) & 0xFFFF) != ld<u16>(c, work + 2 + (u32)n)) return ret(c, -1);
    scramble(c, L, work + 2, out, n / 2, ld<u16>(c, work));
    ret(c, 1);
}

template <const SaveLayout& L>
constexpr LayoutFunc save_sum_funcs[] = {
    {&L.BIT_ADDSUM, SIZE_UNKNOWN, layout_entry<L, BIT_ADDSUM_body>},
    {&L.BIT_CHKSUM, SIZE_UNKNOWN, layout_entry<L, BIT_CHKSUM_body>},
};
}  // namespace

SAVE_REGISTER(save_sum, "the save image's sums and scramble", save_sum_funcs);
