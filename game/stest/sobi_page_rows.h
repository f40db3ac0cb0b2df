// The rows of the equipment piece page: its module data, texts and the
// standard-piece switch of the arm parts. Its working piece values are the
// shared rows the row drawer prints.
#pragma once
#include "game/guest.h"

struct StestSobiPageRows {
    Off SobiPageState{"piece page state"};  // u32: 0-8
    Off SobiPageRow{"piece page cursor row"};  // s8: 0-6
    Off SobiPageCursor{"piece page cursor mark"};
    Off SobiPageHelp[3]{{"piece page help line 1"}, {"piece page help line 2"}, {"piece page help line 3"}};
    // The switch on arm part 87-126 that picks the standard kind-0 piece:
    // 40 words and their cases, one per piece and the standard branch.
    Off SobiPageKnuckleJumpTbl{"piece page standard piece jump table"};
    Off SobiPageKnuckleCase[10]{{"piece page standard piece case 608"}, {"piece page standard piece case 610"},
                                {"piece page standard piece case 611"}, {"piece page standard piece case 612"},
                                {"piece page standard piece case 613"}, {"piece page standard piece case 614"},
                                {"piece page standard piece case 615"}, {"piece page standard piece case 616"},
                                {"piece page standard piece case 617"}, {"piece page standard piece case standard"}};
};
