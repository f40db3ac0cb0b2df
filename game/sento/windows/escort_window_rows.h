// The rows of the escort window: its module data, tables and strings (no
// offsets known).
#pragma once
#include "game/guest.h"

struct BwinEscortWindowRows {
    // u32: the window's task record, 0 when there is none.
    Off SNTKOEIW_handle{"escort window handle"};
    // u8[7]: the part kinds (0 flat, 1 gouraud, 2 flat textured); entries
    // 0-3 the frame's parts, 4-6 the parts of every slot group.
    Off SNTKOEIW_kinds{"escort window part kinds"};
    // WINUVRect[]: the texture rectangles, indexed by a flat textured
    // part's UV index.
    Off SNTKOEIW_uv{"escort window UV table"};
    // WINF4Part[], WING4Part[], WINFT4Part[]: the part tables, indexed by
    // the count of the parts of that kind so far (a slot group's gouraud
    // parts from record 2, its flat textured parts from record 1).
    Off SNTKOEIW_f4{"escort window flat parts"};
    Off SNTKOEIW_g4{"escort window gouraud parts"};
    Off SNTKOEIW_ft4{"escort window flat textured parts"};
    // WINUVRect[10]: the charge digits' pictures, indexed by the digit.
    Off SNTKOEIW_digits{"escort window digit UV table"};
    // u8[]: the red, green and blue of the charge digits, indexed by the
    // charge shown (0 to the unit's maximum charge).
    Off SNTKOEIW_red{"escort window charge reds"};
    Off SNTKOEIW_green{"escort window charge greens"};
    Off SNTKOEIW_blue{"escort window charge blues"};
    // char[]: the label printed beside each escort's name.
    Off SNTKOEIW_label{"escort window label"};
    // char[3]: "%s", the format that prints a pilot's name as plain text.
    Off SNTKOEIW_name_format{"escort window name format"};
    // u8: the camera slot of the slot groups' flat textured prims.
    Off SNTKOEIW_ft4_camera{"escort window textured parts' camera"};
};
