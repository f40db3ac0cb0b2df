// The rows of the sound test's entry, task and menu: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct SoundSoundTestRows {};
