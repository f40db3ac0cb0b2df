// The rows of the placement table, its operations, the label list and the full-width number text.
#pragma once
#include "game/guest.h"

struct HaichiTableRows {};
