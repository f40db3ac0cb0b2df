// The sound image's layout, built from its offsets table.
#include "game/sound/sound_layout.h"
#include "game/sound/sound_offsets.h"

constexpr SoundLayout sound_layout{{"sound", &dll_sound_base}, sound_offsets};
