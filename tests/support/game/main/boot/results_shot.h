// The battle results window as a player sees it once it has faded in
// (support/game/sento/results_screen.h gives its places and colours): the
// share of each frame part's box and of each shown row's face and picture
// in its own colour, the hidden parts absent, and the labels' texts and
// the numbers drawn at their places.
#pragma once
#include <string>
#include <vector>

#include "support/game/main/boot/boot_shots.h"

struct ResultsElement {
    std::string what;
    double share = -1.0;  // of the element's pixels in the colour it should show
    double want = 0.0;    // the least share it must have (0.0: must be absent)
};
// The elements of the window with `rows` rows of members shown (the
// others empty); each wants its colour over most of its box, or, for a
// part that must not show, none of it.
std::vector<ResultsElement> results_screen_elements(const Shot& s, unsigned rows);
