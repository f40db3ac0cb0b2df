// The rows of the memory-card check at start-up: its module data and texts;
// and the record of its task's work.
#pragma once
#include "game/guest.h"

// The check task's work: its step (0-8), the step entered once a window has
// finished opening or closing, the finished word, whether the first card was
// a console card short of space, and the message kind shown when no card
// will do (17 or 18).
struct McCheckWork {
    static constexpr Field<u32> step{0}, next{4}, finished{8}, firstLacked{12}, kind{16};
    static constexpr u32 SIZE = 20;
};

struct TitleCardCheckRows {
    // u32: the check task's record, 0 while no check runs.
    Off McCheckTaskHandle{"card check task pointer"};
    // u32: how far MCK_CheckCard has come with the card in hand: 0 select
    // the card, 1 read its information, 2 list its save directory. While the
    // listing answers that the card is busy (-4), the upper 24 bits count
    // those answers; the word is 0 again whenever the check answers.
    Off McCheckState{"card check state"};
    // u32 each: the card's type, free clusters and format flag as the card
    // information gives them.
    Off McCheckCardType{"card check card type"};
    Off McCheckFreeClusters{"card check free clusters"};
    Off McCheckFormatFlag{"card check format flag"};
    // 16 bytes of the image's data copied into the check's 16-byte buffer
    // before each listing.
    Off McCheckDirBlock{"card check directory block"};
    Off McCheckDirBuffer{"card check directory buffer"};
    // The save directory's name pattern (a text) and the listing's entry
    // table (room for 16 entries).
    Off McCheckDirPattern{"card check directory pattern"};
    Off McCheckDirTable{"card check directory table"};
    // Console lines printed when the card has no save directory: the free
    // clusters, then the clusters a save needs (each a format of one number).
    Off McCheckFreeFormat{"card check free clusters format"};
    Off McCheckNeedFormat{"card check clusters needed format"};
};
