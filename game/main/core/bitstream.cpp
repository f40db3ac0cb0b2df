// BITIO_: bit streams in 32-bit little-endian words, the stream's first bit
// in bit 31 of the first word. A word is stored only once it is complete;
// the reader loads the next word as soon as the current one is used up.
// Counts are not validated; shift counts are taken modulo 32 as the MIPS
// shift instructions take them, so a count of 32 or more gives the
// console's bits rather than a host shift beyond the word.
//
// PS_DecSucc expands data of this form: the output is filled with one fill
// byte, runs of equal bytes at regular steps are painted over it, and every
// byte still equal to the fill byte then takes the next literal.
#include "game/main/core/bitstream.h"

namespace {

inline u32 sllv(u32 v, s32 s) { return v << ((u32)s & 31); }
inline u32 srlv(u32 v, s32 s) { return v >> ((u32)s & 31); }
inline u32 low_mask(s32 n) { return sllv(1, n) - 1; }

// The writer's word is complete: store it and start the next.
void put_flush(EeCtx* c) {
    u32 at = BITIO_PutAdr.get(c);
    st<u32>(c, at, BITIO_PutAcc.get(c));
    BITIO_PutAdr.set(c, at + 4);
    BITIO_PutNum.set(c, BITIO_PutNum.get(c) + 4);
    BITIO_PutAcc.set(c, 0);
    BITIO_PutRest.set(c, 32);
}

// The reader's word is used up: load the next.
void get_load(EeCtx* c) {
    u32 at = BITIO_GetAdr.get(c);
    BITIO_GetCur.set(c, ld<u32>(c, at));
    BITIO_GetAdr.set(c, at + 4);
    BITIO_GetNum.set(c, BITIO_GetNum.get(c) + 4);
    BITIO_GetRest.set(c, 32);
}

}  // namespace

// BITIO_PutBitInit(destination): an empty word, nothing stored.
void BITIO_PutBitInit(EeCtx* c) {
    u32 dst = arg(c, 0);
    BITIO_PutAdr.set(c, dst);
    BITIO_PutAcc.set(c, 0);
    BITIO_PutNum.set(c, 0);
    BITIO_PutRest.set(c, 32);
}

// BITIO_PutBit(bit): one bit (0 or 1; the value is not masked).
void BITIO_PutBit(EeCtx* c) {
    u32 b = arg(c, 0);
    s32 rest = BITIO_PutRest.get(c) - 1;
    BITIO_PutRest.set(c, rest);
    BITIO_PutAcc.set(c, BITIO_PutAcc.get(c) | sllv(b, rest));
    if (rest == 0) put_flush(c);
}

// BITIO_PutBits(value, n): the low n bits of the value, most significant first.
void BITIO_PutBits(EeCtx* c) {
    u32 v = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    s32 rest = BITIO_PutRest.get(c);
    if (n >= rest) {
        s32 k = n - rest;
        BITIO_PutAcc.set(c, BITIO_PutAcc.get(c) | (srlv(v, k) & low_mask(rest)));
        put_flush(c);
        n = k;
        rest = 32;
    }
    BITIO_PutAcc.set(c, BITIO_PutAcc.get(c) | sllv(v & low_mask(n), rest - n));
    BITIO_PutRest.set(c, rest - n);
}

// BITIO_PutCnt() -> the bytes stored so far.
void BITIO_PutCnt(EeCtx* c) { ret(c, BITIO_PutNum.get(c)); }

// BITIO_GetBitInit(source): the first word loaded, nothing consumed.
void BITIO_GetBitInit(EeCtx* c) {
    u32 src = arg(c, 0);
    BITIO_GetCur.set(c, ld<u32>(c, src));
    BITIO_GetAdr.set(c, src + 4);
    BITIO_GetNum.set(c, 0);
    BITIO_GetRest.set(c, 32);
}

// BITIO_GetBit() -> the next bit.
void BITIO_GetBit(EeCtx* c) {
    s32 rest = BITIO_GetRest.get(c) - 1;
    BITIO_GetRest.set(c, rest);
    u32 b = srlv(BITIO_GetCur.get(c), rest) & 1;
    if (rest == 0) get_load(c);
    ret(c, b);
}

// BITIO_GetBits(n) -> the next n bits as an unsigned number.
void BITIO_GetBits(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    s32 rest = BITIO_GetRest.get(c);
    u32 r = 0;
    s32 k = n;
    if (n >= rest) {
        u32 high = BITIO_GetCur.get(c) & low_mask(rest);
        get_load(c);
        k = n - rest;
        r = sllv(high, k);
        if (k == 0) return ret(c, r);
        rest = 32;
    }
    rest -= k;
    BITIO_GetRest.set(c, rest);
    ret(c, r | (srlv(BITIO_GetCur.get(c), rest) & low_mask(k)));
}

// BITIO_GetCnt() -> the bytes consumed so far.
void BITIO_GetCnt(EeCtx* c) { ret(c, BITIO_GetNum.get(c)); }

// PS_DecSucc(destination, block) -> S, the unpacked size at block + 8.
// The stream at block + 12: fill byte, the widths of a run's position
// delta, step - 1 and count - 1, the number of runs (16 bits), the runs,
// then one literal for each byte still equal to the fill byte.
void PS_DecSucc(EeCtx* c) {
    u32 dst = arg(c, 0), block = arg(c, 1);
    s32 size = ld<s32>(c, block + 8);
    call(c, 0, BITIO_GetBitInit, block + 12);
    auto bits = [c](u32 n) { return call<u32>(c, 0, BITIO_GetBits, n); };
    u32 fill = bits(8);
    u32 pos_bits = bits(8), step_bits = bits(8), count_bits = bits(8);
    u32 runs = bits(16);

    s32 words = size / 4, tail = size % 4;
    for (s32 i = 0; i < words; i++) {
        st<u32>(c, dst + 4 * (u32)i, fill * 0x01010101u);
        preempt(c);
    }
    for (s32 i = 0; i < tail; i++) st<u8>(c, dst + 4 * (u32)words + (u32)i, (u8)fill);

    u32 pos = 0;
    for (u32 r = 0; r < runs; r++) {
        pos += bits(pos_bits);
        u32 step = bits(step_bits) + 1;
        u32 count = bits(count_bits) + 1;
        u8 value = (u8)bits(8);
        for (u32 j = 0; j < count; j++) {
            st<u8>(c, dst + pos + j * step, value);
            preempt(c);
        }
    }

    for (s32 i = 0; i < size; i++) {
        u32 at = dst + (u32)i;
        if (ld<u8>(c, at) == fill) st<u8>(c, at, (u8)bits(8));
        preempt(c);
    }
    ret(c, size);
}
