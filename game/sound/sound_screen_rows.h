// The rows of the sound test's screen: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct SoundSoundScreenRows {};
