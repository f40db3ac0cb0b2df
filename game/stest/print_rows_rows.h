// The rows of the text set-up, titles and row drawers: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestPrintRowsRows {
};
