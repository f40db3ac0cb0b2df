// MOVIE_: the game's movie control. Four movie slots at 0x4EF680; the four
// entry points the overlays use to play a movie are served by the
// runtime's movie player, the rest is the game's own control around the
// Sofdec player in the game code: start-up and tear-down, the frame pass
// that turns decoded pictures into a texture, the seamless start, pause,
// the audio setters, the scratchpad DMA copy and the idle wait.
#pragma once
#include "game/guest.h"
#include "game/main/core/game_calls.h"

constexpr u32 MOVIE_SlotTbl = 0x4EF680;            // 4 x 40
constexpr u32 MOVIE_PacketBuf = 0x457280;          // 4 x 0x26100
constexpr u32 MOVIE_PACKET_SIZE = 0x26100;
constexpr u32 MOVIE_MSG_NO_SLOT = 0x3B6FB0, MOVIE_MSG_NO_MEMORY = 0x3B6FD0;
constexpr u32 MOVIE_SLOT_COUNT = 4, MOVIE_TEX_BASE = 64, MOVIE_PRIM_BASE = 570, MOVIE_FIFO_KEY = 0xD822;

struct MOVIE_Slot {
    static constexpr Field<u8> stat{0};
    static constexpr Field<s8> runMode{1};
    static constexpr Field<u32> kind{4};
    static constexpr Field<u32> flags{8};
    static constexpr Field<u32> fifo{12};
    static constexpr Field<u32> no{16};
    static constexpr Field<u32> ply{20};
    static constexpr Field<float> x{24};
    static constexpr Field<float> y{28};
    static constexpr Field<float> z{32};
    static constexpr Field<u32> image{36};
};
constexpr u32 movie_slot(u32 n) { return MOVIE_SlotTbl + 40 * n; }
enum : u32 { MV_CONVERTED = 1, MV_END_ON_STOP = 2, MV_LOOP = 4, MV_STARTED = 8, MV_PRIM = 16 };

// The Sofdec player and the 3-D layer's texture, primitive and DMA-data
// services are reached through the main executable's call table
// (game_calls.h), so that tests can put fakes in their place; the player's
// entries are the movie library's calls (cri_mwply.h).

void MOVIE_InitSystem(EeCtx* c);
void MOVIE_TermSystem(EeCtx* c);
void MOVIE_Main(EeCtx* c);
void MOVIE_VSyncWait(EeCtx* c);
void MOVIE_PlayStart(EeCtx* c);          // (file, 0, 0, params) -> slot, served by the movie player
void MOVIE_GetStat(EeCtx* c);            // (slot) -> state byte, served
void MOVIE_Stop(EeCtx* c);               // (slot), served; also ends a seamless slot
void MOVIE_StopAll(EeCtx* c);            // served; also ends every seamless slot
void MOVIE_PlayStartSeamless(EeCtx* c);  // (list, count, noPicture, loop, params) -> slot
void MOVIE_Pause(EeCtx* c);              // (slot, on)
void MOVIE_GetTextureHandle(EeCtx* c);   // (slot) -> slot + 64
void MOVIE_SetVolume(EeCtx* c);          // (slot, a)
void MOVIE_SetPanpot(EeCtx* c);          // (slot, a, b)
void MOVIE_SetAudioSwitch(EeCtx* c);     // (slot, a)
void MOVIE_SetLimitTime(EeCtx* c);       // (slot, a)
void MOVIE_SetSpeed(EeCtx* c);           // (slot, a)
void MOVIE_DmaCopy(EeCtx* c);            // (dst, src, bytes)
void MOVIE_DmaWait(EeCtx* c);
void MOVIE_IsRate2997(EeCtx* c);         // (frame descriptor) -> 1, 0
void MOVIE_IsConvertField(EeCtx* c);     // () -> 1, 0

// The start block handed to MOVIE_PlayStart and MOVIE_PlayStartSeamless:
// the picture's place (+0..+8), its size (+12, +14), the stream kind (+16),
// the word the player's set-up starts with (+20) and the picture mode
// (+24). The bytes after +24 and +36 are never written by the callers.
struct MovieStartParam {
    static constexpr Field<u32> word0{0}, word1{4}, word2{8};
    static constexpr Field<u16> width{12}, height{14};
    static constexpr Field<u32> word16{16}, word20{20};
    static constexpr Field<u8> byte24{24};
    static constexpr Field<u32> word28{28}, word32{32};
    static constexpr Field<u8> byte36{36};
    static constexpr u32 SIZE = 40;
};

// Fills a start block for a full-screen movie: 512 x 448 at the origin,
// kind 0, set-up word 1 and picture mode 0, the rest 0; the title's movies
// and the ending's are started with this same block.
inline void movie_fill_full_screen(EeCtx* c, u32 p) {
    using P = MovieStartParam;
    P::word0.set(c, p, 0);
    P::word1.set(c, p, 0);
    P::word2.set(c, p, 0);
    P::width.set(c, p, 512);
    P::height.set(c, p, 448);
    P::word16.set(c, p, 0);
    P::word20.set(c, p, 1);
    P::byte24.set(c, p, 0);
    P::word28.set(c, p, 0);
    P::word32.set(c, p, 0);
    P::byte36.set(c, p, 0);
}
