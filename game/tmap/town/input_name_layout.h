// The layout the name-entry keyboard's bodies read, and its copies in the
// two images that carry the keyboard: the town image, and the title image
// for the hero's name. Both are built from their images' offsets tables;
// the title image's is a variable, as the title layout is, so that a test
// can give the rows its table does not know offsets of its own.
#pragma once
#include "game/tmap/town/town_input_rows.h"
#include "runtime/ee/dll.h"

struct InputNameLayout : DllLayout, InputNameRows, InputNameDrawRows {};

extern const InputNameLayout tmap_input_name;
extern InputNameLayout title_input_name;
