// BITIO_: the game's bit streams, one writer and one reader, each a single
// state in guest memory, packing bits most significant first into 32-bit
// little-endian words; and PS_DecSucc, the expansion that reads its packed
// data through the reader.
#pragma once
#include "game/guest.h"

// BITIO_PutWork, the writer.
constexpr Global<u32> BITIO_PutAdr{0x3CA940};  // where the next complete word goes
constexpr Global<u32> BITIO_PutAcc{0x3CA944};  // the word being filled
constexpr Global<u32> BITIO_PutNum{0x3CA948};  // bytes stored so far
constexpr Global<s32> BITIO_PutRest{0x3CA94C}; // bits still free in the word (32 down to 1)

// BITIO_GetWork, the reader.
constexpr Global<u32> BITIO_GetAdr{0x3CA950};  // the next word to load
constexpr Global<u32> BITIO_GetCur{0x3CA954};  // the current word
constexpr Global<u32> BITIO_GetNum{0x3CA958};  // bytes consumed so far
constexpr Global<s32> BITIO_GetRest{0x3CA95C}; // bits of the current word not yet read (32 down to 1)

void BITIO_PutBitInit(EeCtx* c);  // (destination)
void BITIO_PutBit(EeCtx* c);      // (bit)
void BITIO_PutBits(EeCtx* c);     // (value, count 0-31)
void BITIO_PutCnt(EeCtx* c);      // -> bytes stored
void BITIO_GetBitInit(EeCtx* c);  // (source)
void BITIO_GetBit(EeCtx* c);      // -> bit
void BITIO_GetBits(EeCtx* c);     // (count 0-31) -> bits
void BITIO_GetCnt(EeCtx* c);      // -> bytes consumed
void PS_DecSucc(EeCtx* c);        // (destination, packed block) -> unpacked size
