// The rows of the presentation step sequencer with its action-handler list
// and the units' refresh at play start: its functions (no offsets known),
// its statics and tables.
#pragma once
#include "game/guest.h"

struct PlaybackSequencerRows {
    Off SES_PlayMain{"SES_PlayMain"};

    // The handler pool: 100 records (SesHandlerRec, 28 bytes, by index).
    Off SesHandlerTbl{"SesHandlerTbl"};
    // The first live record in run order, the first free record (u8, 255
    // none) and the free list's successors (u8[100], by record).
    Off SesHandlerHead{"SesHandlerHead"};
    Off SesHandlerFreeHead{"SesHandlerFreeHead"};
    Off SesHandlerFreeNext{"SesHandlerFreeNext"};
    // The live records (u8).
    Off SesHandlerCount{"SesHandlerCount"};
    // The frames added to every new handler's start frame (u8), and the one
    // of the two kinds that follow a kind-4 or kind-5 step (u8). Set by the
    // action routines.
    Off SesHandlerTimeBase{"SesHandlerTimeBase"};
    Off SesHandlerTimeBaseB{"SesHandlerTimeBaseB"};
    // Five bytes of presentation state the sequencer clears at every start
    // (u8 each), read by the action routines.
    Off SesPlayStartByte0{"sequencer start byte 0"};
    Off SesPlayStartByte1{"sequencer start byte 1"};
    Off SesPlayStartByte2{"sequencer start byte 2"};
    Off SesPlayStartByte3{"sequencer start byte 3"};
    Off SesPlayStartByte4{"sequencer start byte 4"};

    // The image's constant tables, by step kind: 6-byte rows {u8 +0 the
    // kind's first handler definition (the next row's +0 ends them), u8 +2
    // chain flag, u16 +4 start frame}; a u16 parameter per kind; and the
    // action routine of each handler definition (u32 guest address).
    Off SesStepKindTbl{"SesStepKindTbl"};
    // The step kinds those tables hold (the kind table has one row more, the
    // last kind's end): a step of a kind past them reads as empty.
    Off SesStepKindRows{"SesStepKindTbl rows"};
    Off SesStepKindParam{"SesStepKindParam"};
    Off SesHandlerFuncTbl{"SesHandlerFuncTbl"};

    // Nonzero while the play start leaves the hand weapons as they are (u8).
    Off SesWeaponDispLock{"SesWeaponDispLock"};
};
