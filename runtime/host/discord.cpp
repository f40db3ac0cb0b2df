// Presence service.
#include "runtime/host/discord.h"

#include <atomic>
#include <cstring>

namespace {
// 0 title, 1 field, 2 battle.
std::atomic<int> state{0};
}  // namespace

void discord_note_dll(const char* name) {
    if (!name) return;
    if (std::strcmp(name, "title") == 0) state.store(0);
    else if (!std::strcmp(name, "bmap") || !std::strcmp(name, "fmap") || !std::strcmp(name, "tmap")) state.store(1);
    else if (std::strcmp(name, "sento") == 0) state.store(2);
}

int game_in_battle() { return state.load() == 2; }
int game_on_map() { return state.load() == 1; }

void discord_start(int) {}
