// The rows of the piece picture display: its module data, tables, texts and call
// words (no offsets known).
#pragma once
#include "game/guest.h"

struct SubPiecePictureRows {};
