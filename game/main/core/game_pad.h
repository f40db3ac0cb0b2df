// Pad reading: once a frame per port, the buttons held, newly pressed and
// auto-repeated, and both analog sticks with a circular dead zone, published
// as 16-bit words per port at fixed addresses (base + 2 x port).
#pragma once
#include "game/guest.h"

constexpr Global<s16> SYS_PadLX{0x3C9890};
constexpr Global<s16> SYS_PadLY{0x3C9898};
constexpr Global<u16> SYS_PadRep{0x3C98A0};
constexpr Global<u16> SYS_PadHold{0x3C98A8};
constexpr Global<s16> SYS_PadRX{0x3C98B0};
constexpr Global<s16> SYS_PadRY{0x3C98B8};
constexpr Global<u16> SYS_PadTrg{0x3C98C0};
constexpr Global<u16> SYS_PadTrgBtn{0x3C98C8};
constexpr Global<u16> SYS_PadRepBtn{0x3C98E8};

constexpr Global<s32> SYS_PadRepCnt{0x438640};     // [2][4]: up, right, down, left
constexpr Global<s32> SYS_PadRepCntBtn{0x438660};  // [2][4]
constexpr Global<u16> SYS_PadOld{0x438680};        // [2]
constexpr u32 SYS_PadBuf = 0x4388C0;               // 2 x 32 bytes of controller data

constexpr u16 PAD_UP = 0x1000, PAD_RIGHT = 0x2000, PAD_DOWN = 0x4000, PAD_LEFT = 0x8000;

void SYS_PadRead(EeCtx* c);  // (port)
