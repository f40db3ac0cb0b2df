// The rows of the part and piece list set-up: none of its own; it fills the
// lists' state, which is the selection lists' (select_lists_rows.h).
#pragma once
#include "game/guest.h"

struct StestListSetupRows {
};
