// The work record of the sub-menu image's base window frame task. The
// sub-menu's own windows and the town's windows fill it right after
// `BaseWindowOpen` returns it; the frame task draws border, body, title,
// scroll bar and cursor bar from it every frame.
#pragma once
#include "game/guest.h"

struct BaseWindowWork {
    static constexpr u32 SIZE = 80, PRIMS = 12;
    static constexpr Field<u8> closeReq{0};  // other than 0: the frame unlinks its prims and ends
    static constexpr Field<u8> bright{1};    // percent, scales red, green and blue
    static constexpr Field<u8> alpha{2};     // percent, scales the alpha
    static constexpr Field<u8> disp{3};      // 0 hides every piece
    static constexpr Field<s16> x{4}, y{6};
    static constexpr Field<u16> w{8}, h{10};
    static constexpr Field<u8> barOn{12};
    static constexpr Field<s16> barX{14}, barY{16};  // from the frame's corner
    static constexpr Field<u16> barW{18}, barH{20};
    static constexpr Field<u8> barBright{22};  // percent of the bar's alpha
    static constexpr Field<u8> scrollOn{23};
    static constexpr Field<float> thumbLen{24}, thumbPos{28};
    static constexpr Field<s16> scrollTop{32}, trackLen{34};  // from the frame's y
    static constexpr Field<u32> pri{36};    // low byte added to each piece's order
    static constexpr Field<u8> title{40};   // 0: the frame has the title pieces
    static constexpr Field<u32> camera{44};  // low byte: the camera slot whose 2-D layer draws it
    static constexpr Field<u16> firstPrim{48};
    static constexpr Field<u8> scrollPieces{50}, barPiece{51}, buildReq{52};
    static constexpr Field<s16> prims{54};  // [12]: -1 a piece not used
};
