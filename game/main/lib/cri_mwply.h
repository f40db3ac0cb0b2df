// The movie player library (mwPly): the calls the game's movie control
// makes, over the runtime's movie player.
//
// The library's words lie in the libraries' page (MWPLY_STATE); a player
// is a record of MWPLY_WORK_SIZE bytes at the start of the work area the
// creation parameters give, and its handle is that address. The player
// plays the movie archive's entry that its first AFS entry numbers; its
// pictures come from the runtime's decoder, one a frame fetch, and the
// conversion writes the picture as 32-bit pixels (R, G, B, A in memory
// order) into the caller's buffer, never more than the creation
// parameters' width x height. Pause, speed, volume and pan are kept in the
// record and reach the runtime's player while the player's movie plays and
// when it starts: a pause holds the picture and the sound.
#pragma once
#include "game/guest.h"
#include "game/main/lib/sce.h"

constexpr u32 MWPLY_STATE = SCE_LIB_AREA + 0xC00;
struct MwPlyLib {
    static constexpr Field<u32> on{0};        // 1 between mwPlyInitSfdFx and mwPlyFinishSfdFx
    static constexpr Field<u32> rate{4};      // the condition block's words
    static constexpr Field<u32> cond1{8};
    static constexpr Field<u32> cond2{12};
    static constexpr Field<u32> cond3{16};
    static constexpr Field<u32> playing{20};  // the player whose movie is playing, 0 none
};

constexpr u32 MWPLY_WORK_SIZE = 0x80;
constexpr u32 MWPLY_MAGIC = 0x594C504D;       // "MPLY"
constexpr u32 MWPLY_ENTRIES = 8;
enum : u32 { MWPLY_STOP = 0, MWPLY_PREP = 1, MWPLY_PLAYING = 2, MWPLY_PLAYEND = 3 };
struct MwPlyRec {
    static constexpr Field<u32> magic{0};
    static constexpr Field<u32> stat{4};
    static constexpr Field<u32> width{8};
    static constexpr Field<u32> height{12};
    static constexpr Field<u32> kind{16};
    static constexpr Field<u32> entries{20};
    static constexpr Field<u32> loop{24};
    static constexpr Field<u32> paused{28};
    static constexpr Field<s32> volume{32};
    static constexpr Field<u32> panCh{36};   // the last pan setting: channel, value
    static constexpr Field<s32> pan{40};
    static constexpr Field<u32> audio{44};
    static constexpr Field<u32> limit{48};
    static constexpr Field<u32> speed{52};
    static constexpr Field<u32> fetched{56};  // number of the picture handed out, 0 none
    static constexpr Field<u32> released{60}; // number of the last picture released
    static constexpr Field<u32> entry{64};    // [8]: partition << 16 | number
    static constexpr Field<s32> chPan{96};    // [2]: each sound channel's pan, -15 left .. 15 right
};

void mwPlyInitSfdFx(EeCtx* c);           // (condition block)
void mwPlyFinishSfdFx(EeCtx* c);
void mwPlySwitchToIdle(EeCtx* c);        // waits for the next vertical blank
void mwPlyCalcWorkCprmSfd(EeCtx* c);     // (creation parameters) -> work-area bytes
void mwPlyCreateSofdec(EeCtx* c);        // (creation parameters) -> player, 0 when refused
void mwPlyDestroy(EeCtx* c);             // (player)
void mwPlyGetCurFrm(EeCtx* c);           // (player, frame descriptor)
void mwPlyRelCurFrm(EeCtx* c);           // (player)
void mwPlyFxCnvFrmMbARGB8888(EeCtx* c);  // (player, frame descriptor, destination)
void mwPlyGetStat(EeCtx* c);             // (player) -> state
void mwPlyPause(EeCtx* c);               // (player, on)
void mwPlySetOutVol(EeCtx* c);           // (player, volume)
void mwPlySetOutPan(EeCtx* c);           // (player, channel, pan)
void mwPlySetAudioSw(EeCtx* c);          // (player, on)
void mwPlySetLimitTime(EeCtx* c);        // (player, time)
void mwPlySetSpeed(EeCtx* c);            // (player, speed)
void mwPlyEntryAfs(EeCtx* c);            // (player, partition, number)
void mwPlySetSeamlessLp(EeCtx* c);       // (player, on)
void mwPlyStartSeamless(EeCtx* c);       // (player)
void ADXM_WaitVsync(EeCtx* c);           // waits for the next vertical blank
