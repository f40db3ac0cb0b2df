// Cheat codes: a built-in list and the player's cheats.txt, switched on in
// the settings menu, remembered in cheats_on and written into guest RAM at
// every vertical blank.
#pragma once
#include <cstddef>
#include <vector>

#include "runtime/ee/types.h"

// One code: an address word (type in bits 28-31, RAM offset in bits 0-24)
// and a value.
struct CheatCode {
    u32 addr;
    u32 value;
};

struct Cheat {
    char name[96];
    char group[96];
    std::vector<CheatCode> codes;
};

// The number of cheats; loads the list on its first call.
int cheats_count();
// Name and group of a cheat, "" for a bad index.
const char* cheats_name(int index);
const char* cheats_group(int index);
// 1 when the cheat is on; 0 when off or for a bad index.
int cheats_on(int index);
// Switches a cheat on or off and rewrites cheats_on; bad indexes are ignored.
void cheats_set(int index, int on);
// Applies the cheats that are on; run at every vertical blank.
void cheats_apply();

// Reads a cheat text (the built-in list's format) and appends its cheats.
void cheats_parse(const char* text, size_t len, std::vector<Cheat>* out);
// Writes one cheat's codes into guest RAM, in order.
void cheats_apply_codes(const CheatCode* codes, size_t n);

// The built-in list, a text in the cheats.txt format.
extern const char cheats_db[];

// Test seam: reads the list again now (cheats.txt and cheats_on as well),
// with `builtin` in place of the built-in list when it is not null.
void cheats_reload(const char* builtin);
