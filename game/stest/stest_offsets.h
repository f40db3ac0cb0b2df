// The battle-test image's offsets table (see game/sento/sento_offsets.h for
// what a table holds). The image carries the window toolkit, the map
// modules, the battle's code and the information window besides its own;
// none of their offsets is known yet.
#pragma once
#include "game/common/info_window/info_rows.h"
#include "game/common/window_kit/win_common.h"
#include "game/sento/battle_module_rows.h"
#include "game/fmap/map_module_rows.h"
#include "game/stest/stest_rows.h"

struct StestOffsets : WinRows, MapModuleRows, SentoUnitRows, SentoCalcRows, SentoAiRows, SentoStageRows, SentoPresentRows,
                      SentoPlaybackRows, SentoSequenceRows, InfoWinRows, BattleWinRows, SentoFlowRows, StestRows {};

inline constexpr StestOffsets stest_offsets{};
