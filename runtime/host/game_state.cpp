// The game's coarse state. Written on the guest thread as overlays load and
// read by the vblank timer, the GPU renderer and the presence thread.
#include "runtime/host/game_state.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<int> state{GAME_TITLE};
}  // namespace

void discord_note_dll(const char* name) {
    if (!name) return;
    if (std::strcmp(name, "title") == 0) state.store(GAME_TITLE);
    else if (!std::strcmp(name, "bmap") || !std::strcmp(name, "fmap") || !std::strcmp(name, "tmap"))
        state.store(GAME_MAP);
    else if (std::strcmp(name, "sento") == 0) state.store(GAME_BATTLE);
}

int game_state() { return state.load(); }
int game_in_battle() { return state.load() == GAME_BATTLE; }
int game_on_map() { return state.load() == GAME_MAP; }
