// The rows of the map-data references and lists: none of their own; the
// routines are the field code's (NpcRows: maddr2ptr, isnullref, nextmref,
// insertmref, removemref).
#pragma once
#include "game/guest.h"

struct HaichiMrefListsRows {
};
