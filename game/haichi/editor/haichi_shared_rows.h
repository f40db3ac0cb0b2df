// The editor words that more than one file of the placement editor (and
// its panels and files) reads: the task's work pointer and start word, the
// placement, per-map, label and light-filter tables, the marker element,
// the pad words and the panels' title and choice words.
#pragma once
#include "game/guest.h"

struct HaichiSharedRows {
    Off haichiwork{"haichiwork"};              // u32: the HaichiWork of haichitask
    Off haichistartword{"haichi start word"};  // u32: 0 once the prims are set up
    Off haichitbl{"haichitbl"};                // the placement table: header and 256 entries
    Off haichimarker{"haichimarker"};          // the editor's marker element
    Off maptbl{"maptbl"};                      // the per-map table
    Off labeltbl{"labeltbl"};                  // the 60-row label table
    Off lfiltertbl{"light-filter table"};      // 7 rows of LFilterFileRec
    Off lfiltermask{"light-filter slot mask"};  // u32: bit i, row i holds a filter
    Off padtrgword{"padtrgword"};              // u16: buttons newly pressed this frame
    Off padrepword{"padrepword"};              // u16: directions repeating while held
    Off pagestepword{"pagestepword"};          // u16: L1 steps the label list five pages
    Off parampanels{"parampanels"};            // u32[13]: the panel of each parameter
    Off titlerows{"titlerows"};                // u32: the parameter list's title row table
    Off titlecursor{"titlecursor"};            // s16
    Off titlenumber{"titlenumber"};            // s32
    Off choicerows{"choicerows"};              // u32: row table naming a parameter's choices
    Off listtitlerows{"listtitlerows"};        // u32: the placement list's title row table
    Off listtitleidx{"listtitleidx"};          // s16
    Off markpadword1{"markpadword1"};          // u16: R1 resets the marker display
    Off markpadword2{"markpadword2"};          // u16: Select toggles the selection
    Off markresetflag{"markresetflag"};
    Off markselflag{"markselflag"};
    Off markskipflag{"markskipflag"};
    Off markenable{"markenable"};
};
