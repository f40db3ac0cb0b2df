// The rows of the title image's code built here: its functions and each file's own rows.
#pragma once
#include "game/fmap/fmap.h"
#include "game/title/title_func_rows.h"
#include "game/title/new_game_rows.h"
#include "game/title/init_data_rows.h"
#include "game/title/derived_values_rows.h"
#include "game/title/hero_name_rows.h"
#include "game/title/title_task_rows.h"
#include "game/title/title_images_rows.h"
#include "game/title/card_check_rows.h"
#include "game/title/name_entry_rows.h"
#include "game/title/load_task_rows.h"

// With the party-unit routines the image carries as the map modules do.
struct TitleRows : UnitStatusRows, TitleFuncRows, TitleNewGameRows, TitleInitDataRows, TitleDerivedValuesRows, TitleHeroNameRows, TitleTaskRows,
                   TitleImagesRows, TitleCardCheckRows, TitleNameEntryRows, TitleLoadTaskRows {};
