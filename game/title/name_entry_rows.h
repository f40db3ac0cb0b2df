// The rows of the hero name entry task of its own: the pad text of the
// name. The name keyboard it drives is the title image's own build of the
// town's keyboard (InputNameRows, carried in the title layout).
#pragma once
#include "game/guest.h"

struct TitleNameEntryRows {
    // A text whose first byte is the keyboard's pad byte: the name's
    // trailing pad bytes are cut off.
    Off InputCharaNamePad{"name entry pad text"};
};
