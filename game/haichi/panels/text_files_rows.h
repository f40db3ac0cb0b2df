// The rows of the placement text file and the per-map table with its text file.
#pragma once
#include "game/guest.h"

struct HaichiTextFilesRows {};
