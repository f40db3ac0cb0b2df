// The rows of the hero-name entry start: its module data, tables, labels and call
// words.
#pragma once
#include "game/guest.h"

struct TitleHeroNameRows {};
