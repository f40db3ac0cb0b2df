// The rows of the editor task's entries and the overlay's assertion report.
#pragma once
#include "game/guest.h"

struct HaichiTaskEntriesRows {};
