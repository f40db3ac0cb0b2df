// The rows of the editor lookup tables: the label, name, map, direction and
// character tables of the overlay's data, the pointers that reach two of
// them, the default label, the number format and the two menu lists whose
// positions setlistcursor sets.
#pragma once
#include "game/guest.h"

struct HaichiLookupsRows {
    Off defaultlabel{"default label"};              // text given for a number no label row carries
    Off labelnumfmt{"label number format"};         // sscanf format of a label read as a number
    Off nametblptr{"map name table pointer"};       // u32: the 8-byte rows {text, s16 map number}
    Off maplist{"map list"};                        // s16 map numbers ended by -1
    Off dirangles{"direction angles"};              // f32[8]
    Off dirlabelptr{"direction label table pointer"};  // u32: 8-byte rows, text address first
    Off charlisttbl{"character list table"};        // {s16 character id, s16 list number}, ended by id -1
    Off labellistrows{"label list rows"};           // the first menu list: {text, s16 label number}
    Off charlistrows{"character list rows"};        // the second menu list: {text, s16 list number}
    Off labellisttop{"label list top row"};         // s16
    Off labellistcursor{"label list cursor"};       // s16
    Off charlisttop{"character list top row"};      // s16
    Off charlistcursor{"character list cursor"};    // s16
};
