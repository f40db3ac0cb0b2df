// The battle windows' layouts in the battle and battle test images, built
// from their offsets tables.
#include "game/sento/sento_offsets.h"
#include "game/sento/windows/window_layout.h"
#include "game/stest/stest_offsets.h"

constinit BattleWinLayout sento_bwin{{"sento", &dll_sento_base}, sento_offsets, sento_offsets, sento_offsets};
constexpr BattleWinLayout stest_bwin{{"stest", &dll_stest_base}, stest_offsets, stest_offsets, stest_offsets};
