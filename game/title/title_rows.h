// The rows of the title image's code built here: its functions, its
// neighbours and each file's own rows.
#pragma once
#include "game/title/title_func_rows.h"
#include "game/title/new_game_rows.h"
#include "game/title/init_data_rows.h"
#include "game/title/derived_values_rows.h"
#include "game/title/hero_name_rows.h"

struct TitleRows : TitleFuncRows, TitleNeighbourRows, TitleNewGameRows, TitleInitDataRows, TitleDerivedValuesRows, TitleHeroNameRows {};
