// The rows of the front-line window: its module data, tables and strings (no
// offsets known).
#pragma once
#include "game/guest.h"

struct BwinFrontLineRows {
    // u32: the window's task record, 0 when the window does not exist.
    Off SNTZENEIW_TaskHandle{"SNTZENEIW_TaskHandle"};
    // u8[53]: the panel's part kinds, one per part (0 F4, 1 G4, 2 FT4).
    Off zenei_part_kinds{"front-line part kinds"};
    // WINUVRect entries (10 bytes) indexed by an FT4 part's UV index.
    Off zenei_uv{"front-line UV table"};
    // The panel's part records in part order per kind: WINF4Part (18 bytes),
    // WING4Part (30 bytes), WINFT4Part (16 bytes).
    Off zenei_f4{"front-line F4 parts"};
    Off zenei_g4{"front-line G4 parts"};
    Off zenei_ft4{"front-line FT4 parts"};
    // 12 entries of 4 bytes, first u16 the texture slot: entry m the party
    // member m's portrait, entry m + 6 the same member's portrait when down.
    Off zenei_portraits{"front-line portrait table"};
    // WINUVRect entries indexed by a pilot status code, and the texture
    // table (4-byte entries, first u16 the texture slot) their texture
    // index selects.
    Off zenei_status_uv{"front-line pilot status icon UV table"};
    Off zenei_status_tex{"front-line pilot status icon texture table"};
    // The same for the pilot condition icons, indexed by condition 0-2.
    Off zenei_cond_uv{"front-line pilot condition icon UV table"};
    Off zenei_cond_tex{"front-line pilot condition icon texture table"};
    // The same for the digits 0-9.
    Off zenei_digit_uv{"front-line digit UV table"};
    Off zenei_digit_tex{"front-line digit texture table"};
    // Zero-terminated words printed in place of the name for the pilot
    // conditions 0, 1 and 2.
    Off zenei_cond_word0{"front-line pilot condition word 0"};
    Off zenei_cond_word1{"front-line pilot condition word 1"};
    Off zenei_cond_word2{"front-line pilot condition word 2"};
    // "%s": the format a name or condition word is printed through, so that
    // the text itself is never read as a format.
    Off zenei_name_fmt{"front-line name format"};
};
