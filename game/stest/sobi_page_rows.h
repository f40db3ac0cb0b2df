// The rows of the equipment piece page: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestSobiPageRows {
};
