// What the enemy analysis window and its lists share: whether an enemy
// counts as analysed, and the list section of the window's drawing.
#pragma once
#include "game/sento/windows/window_layout.h"

// SntAnalyseEnemy: the analysis entry of enemy unit i + 6.
struct AnalyseEnemy {
    static constexpr Field<s16> hp{0};
    static constexpr u32 vrekStatus = 2, charaStatus = 8;  // u8 [6], u8 [4]
    static constexpr Field<s8> charge{12};
    static constexpr u32 SIZE = 14, COUNT = 5;
};

// Whether the enemy of battle unit `unit` counts as analysed: the analysed
// mark of its Vrek kind is 1, or a front-line unit's Vrek has special
// ability 27. `cls` receives the enemy's class from its kind record.
bool anaw_analysed(EeCtx* c, const BattleWinLayout& L, u32 self, u32 unit, u16* cls);

// The list frame's text for `unit`, with the text state already set
// (analysis_lists.cpp).
void anaw_draw_lists(EeCtx* c, const BattleWinLayout& L, u32 self, u32 unit);
