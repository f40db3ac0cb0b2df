// The rows of the sound test's playback and volumes: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct SoundSoundPlayRows {};
