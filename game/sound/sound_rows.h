// The rows of the sound image's code built here: its functions, its
// neighbours and each file's own rows.
#pragma once
#include "game/sound/sound_func_rows.h"
#include "game/sound/sound_test_rows.h"
#include "game/sound/sound_play_rows.h"
#include "game/sound/sound_screen_rows.h"

struct SoundRows : SoundFuncRows, SoundSoundTestRows, SoundSoundPlayRows, SoundSoundScreenRows {};
