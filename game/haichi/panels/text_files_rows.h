// The rows of the placement text file and the per-map table with its text
// file: the format texts of the image's data that name, head, write and read
// the two files, the four flag texts of the placement lines, and the map
// name table with its default name. The host file calls go through the
// light-filter file's call words (jal_sceOpen ... jal_sceClose).
#pragma once
#include "game/guest.h"

struct HaichiTextFilesRows {
    // The map name look-ups (the text files' other functions are the
    // editor's rows: writehaichitxt ... readmaptbltxt).
    Off getnum2mapname{"getnum2mapname"};
    Off getmapname2num{"getmapname2num"};
    // The placement text file, one per map.
    Off htnamefmt{"placement file-name format"};    // sprintf format taking the map's name part
    Off htheaderfmt{"placement file header format"};  // sprintf format taking the name part
    Off htpart1fmt{"placement line first-part format"};   // sixteen values: kind to rot z
    Off htpart2fmt{"placement line second-part format"};  // extra, posofs x, y, z, the index; ends the line
    Off htcondset{"placement cond flag set text"};       // bit 15 of cond set: reads back as 1
    Off htcondclear{"placement cond flag clear text"};   // reads back as another number
    Off htstatusset{"placement status flag set text"};
    Off htstatusclear{"placement status flag clear text"};
    Off htnumfmt{"placement number read format"};    // sscanf into a 32-bit value
    Off htfloatfmt{"placement float read format"};   // sscanf into a float
    Off htlabelfmt{"placement label read format"};   // sscanf of a label text whole into 64 bytes
    // The per-map table's text file, one for all maps.
    Off mtnamefmt{"map table file-name format"};     // sprintf format with no values
    Off mtheaderfmt{"map table file header format"};
    Off mtlinefmt{"map table line format"};          // eighteen values: the map name first
    Off mtnamereadfmt{"map table name read format"};  // sscanf of a map name whole into 64 bytes
    Off mtnumfmt{"map table number read format"};    // sscanf into a 32-bit value
    // mapnametbl: 8-byte rows {u32 name text, s16 map number}, ended by a
    // row whose text is 0; its default name and the format a name that no
    // row carries is read as a number with.
    Off mapnametbl{"map name table"};
    Off defaultmapname{"default map name"};
    Off mapnamenumfmt{"map name number format"};     // sscanf into an s16
};
