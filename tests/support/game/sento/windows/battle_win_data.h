// The battle windows' data as a battle image holds them: the part tables,
// UV rectangles, colour ramps, texts and text tables of the front-line,
// escort, status, enemy and information windows, the command menu, the
// escort selection, the player row and the selection lists (the values the
// windows' fixtures use). One builder for the window road fixture, which
// writes into its fixture image, and for the synthetic battle image, which
// holds the bytes and relocates the text tables' words.
#pragma once
#include <initializer_list>
#include <string>

#include "game/common/info_window/info_window.h"
#include "game/sento/windows/window_layout.h"

// Where the builder writes: a fixture's memory or an image's bytes.
class WinDataSink {
public:
    virtual ~WinDataSink() = default;
    // Where a row lies (an address or an image offset).
    virtual u32 at(const Off& row) = 0;
    virtual void put8(u32 a, u8 v) = 0;
    // A word holding the place `target` (a text), as at() gives places.
    virtual void address(u32 a, u32 target) = 0;

    void put16(u32 a, u16 v) { put8(a, (u8)v), put8(a + 1, (u8)(v >> 8)); }
    void put32(u32 a, u32 v) { put16(a, (u16)v), put16(a + 2, (u16)(v >> 16)); }
    void f32(u32 a, float v);
    void bytes(u32 a, std::initializer_list<u8> v);
    void text(u32 a, const std::string& s);  // with its terminator
    void uv(u32 e, u16 tex, u16 u, u16 v, u16 wd, u16 ht);
    void f4_part(u32 p, s16 x, s16 y, u16 wd, u16 ht);
};

// The selection lists' first prims, by list kind.
inline constexpr s32 BATTLE_LIST_PRIM[4] = {100, 140, 180, 220};

// Every window's data; the information window's 853 messages ("msg <n>",
// 16 bytes each) at `info_texts`.
void battle_win_data(WinDataSink& d, const BattleWinLayout& W, const InfoWinLayout& I, u32 info_texts);
