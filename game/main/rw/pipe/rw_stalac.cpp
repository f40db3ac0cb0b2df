// The compile scratch: one block used from both ends, working records hung
// down from the top end and kept tables built up from the bottom end.
#include "game/main/rw/pipe/rwpipe.h"

GAME_FUNC(StalacTiteAlloc, 0x1E66C0, SIZE_UNKNOWN) {
    enter(c, 0x1E66C0);
    u32 size = (arg(c, 0) + 3) & ~3u;
    u32 old = _rxStalacTiteEnd.get(c), nu = old - size;
    if (nu > old || nu < _rxStalacMiteEnd.get(c)) {
        rx_error(c, addr_of::StalacTiteAlloc, 0x80000013u, size);
        return ret(c, 0);
    }
    _rxStalacTiteEnd.set(c, nu);
    ret(c, nu);
}

GAME_FUNC(StalacMiteAlloc, 0x1E6730, SIZE_UNKNOWN) {
    enter(c, 0x1E6730);
    u32 size = (arg(c, 0) + 3) & ~3u;
    u32 old = _rxStalacMiteEnd.get(c), nu = old + size;
    if (nu < old || _rxStalacTiteEnd.get(c) < nu) {
        rx_error(c, addr_of::StalacMiteAlloc, 0x80000013u, size);
        return ret(c, 0);
    }
    _rxStalacMiteEnd.set(c, nu);
    ret(c, old);
}
