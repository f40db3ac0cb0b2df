// The records of the memory-card access: the socket parameters the tasks
// fill and the three words of the card information they test, at the
// places the image's card library keeps them.
#pragma once
#include "game/guest.h"
#include "runtime/iop/memcard.h"

struct McSocketPrm {
    static constexpr Field<u32> words{0};  // [4]: 2, 2, 0, 0
    static constexpr Field<u8> flag{16};   // 0
};
struct McInfo {
    static constexpr Field<u32> type{MC2_INFO_TYPE};            // 1 or 2
    static constexpr Field<u32> formatted{MC2_INFO_FORMATTED};  // 1
    static constexpr Field<u32> free{MC2_INFO_FREE};            // free capacity, 1,024-byte units
};
