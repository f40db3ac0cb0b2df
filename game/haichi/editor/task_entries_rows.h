// The rows of the editor task's entries and the overlay's assertion report.
//
// haichitask is one guest routine of 30,520 bytes that its state table and
// inner jump tables enter at 117 labels; each label has a size-0 row, in
// ascending address order (label 1 lowest). A label row is named
// "haichitask+0x<distance>" (lower-case hex, no leading zeros) once its
// offset is known, which the registration checks against haichitask's own
// offset; until then it is named by its number and stays out of the table.
#pragma once
#include "game/guest.h"

// Gives the entry points inside the editor task rows of their own, next to the tables that hold
// their addresses. Control passes in two stages: the state number picks a word of the state table
// and the label it names runs; some labels then pick the next label from an inner table by a row,
// a command, a kind or a cursor. Each inner table has its own lowest index, so the amount added or
// subtracted belongs to that table alone. The label rows go by number until their offsets are
// known, and haichitask_labels reaches them by that number.
struct HaichiTaskEntriesRows {
    // u32[55]: the label of each state 1 to 55, by state - 1.
    Off haichistates{"haichitask state table"};
    // The inner jump tables of the steps' choices, u32 label addresses like
    // the state table's words:
    // u32[22], label 14's, by the entry page's row + 1 (rows -1 to 20).
    Off pagejumps{"haichitask entry page row table"};
    // u32[20], label 22's, by the row under edit - 1 (rows 1 to 20): its write-back.
    Off writebackjumps{"haichitask write-back table"};
    // u32[10], label 23's, by the new character's kind (FMAP_ChkID): its default.
    Off kindjumps{"haichitask character kind table"};
    // u32[7], label 41's, by the entry command - 1 (commands 1 to 7).
    Off commandjumps{"haichitask entry command table"};
    // u32[16], label 53's, by the environment page's cursor - 1 (cursors 1 to 16).
    Off envjumps{"haichitask environment line table"};
    // u32[10], label 86's, by the placed filter page's row - 6 (rows 6 to 15).
    Off placedjumps{"haichitask placed filter byte table"};
    // u32[16], label 100's, by the screen filter page's row (rows 0 to 15).
    Off screenjumps{"haichitask screen filter byte table"};
    // Giving this row its final haichitask+0x name changes only the string. The member keeps its
    // number, so haichitask_labels and other uses of the member stay valid. The routine's 30,520
    // bytes are 0x7738 and an EE instruction takes four bytes, so a label's distance is a multiple
    // of 4 no greater than 0x7734.
    Off haichitask_l1{"haichitask label 1"};
    // The numbers follow the addresses, so a distance found for label 2 has to lie between those
    // of labels 1 and 3. A distance outside that gap belongs to a label with another number.
    Off haichitask_l2{"haichitask label 2"};
    Off haichitask_l3{"haichitask label 3"};
    Off haichitask_l4{"haichitask label 4"};
    Off haichitask_l5{"haichitask label 5"};
    Off haichitask_l6{"haichitask label 6"};
    Off haichitask_l7{"haichitask label 7"};
    Off haichitask_l8{"haichitask label 8"};
    Off haichitask_l9{"haichitask label 9"};
    // The number in a provisional name is a decimal count, not a distance. A row named
    // haichitask+0x10 would be the label 16 bytes into the routine, its fifth instruction, and has
    // nothing to do with label 10.
    Off haichitask_l10{"haichitask label 10"};
    Off haichitask_l11{"haichitask label 11"};
    Off haichitask_l12{"haichitask label 12"};
    Off haichitask_l13{"haichitask label 13"};
    // Indexes pagejumps with the row + 1 because the page's rows start at -1. Row -1 takes word 0,
    // row 0 takes word 1 and row 20 takes word 21, the last of the 22; row 21 would read past the
    // table.
    Off haichitask_l14{"haichitask label 14"};
    Off haichitask_l15{"haichitask label 15"};
    Off haichitask_l16{"haichitask label 16"};
    Off haichitask_l17{"haichitask label 17"};
    Off haichitask_l18{"haichitask label 18"};
    Off haichitask_l19{"haichitask label 19"};
    Off haichitask_l20{"haichitask label 20"};
    Off haichitask_l21{"haichitask label 21"};
    // Indexes writebackjumps with the row - 1, so row 1 takes word 0 and row 20 word 19. An index
    // made for pagejumps does not fit here: row 5 is word 6 there and word 4 here.
    Off haichitask_l22{"haichitask label 22"};
    // A label number is not a state number. The top menu's value 4 sets mode 23, and the label of
    // state 23 is whatever word 22 of haichistates names, not label 23 by its number. This label's
    // own table, kindjumps, has ten words, so only the indices 0 to 9 lie inside it.
    Off haichitask_l23{"haichitask label 23"};
    Off haichitask_l24{"haichitask label 24"};
    Off haichitask_l25{"haichitask label 25"};
    Off haichitask_l26{"haichitask label 26"};
    Off haichitask_l27{"haichitask label 27"};
    Off haichitask_l28{"haichitask label 28"};
    Off haichitask_l29{"haichitask label 29"};
    Off haichitask_l30{"haichitask label 30"};
    Off haichitask_l31{"haichitask label 31"};
    Off haichitask_l32{"haichitask label 32"};
    Off haichitask_l33{"haichitask label 33"};
    Off haichitask_l34{"haichitask label 34"};
    Off haichitask_l35{"haichitask label 35"};
    Off haichitask_l36{"haichitask label 36"};
    Off haichitask_l37{"haichitask label 37"};
    Off haichitask_l38{"haichitask label 38"};
    Off haichitask_l39{"haichitask label 39"};
    Off haichitask_l40{"haichitask label 40"};
    // Indexes commandjumps with the command - 1: command 1 reads byte 0 and command 7 byte 24 of
    // the 28. Command 0 has no word; its index of -1 is 4294967295 as a u32, so one unsigned
    // comparison with 7 covers both ends of the range.
    Off haichitask_l41{"haichitask label 41"};
    Off haichitask_l42{"haichitask label 42"};
    Off haichitask_l43{"haichitask label 43"};
    Off haichitask_l44{"haichitask label 44"};
    Off haichitask_l45{"haichitask label 45"};
    Off haichitask_l46{"haichitask label 46"};
    Off haichitask_l47{"haichitask label 47"};
    Off haichitask_l48{"haichitask label 48"};
    Off haichitask_l49{"haichitask label 49"};
    Off haichitask_l50{"haichitask label 50"};
    Off haichitask_l51{"haichitask label 51"};
    Off haichitask_l52{"haichitask label 52"};
    // Indexes envjumps with the cursor - 1: cursor 1 reads byte 0 and cursor 16 byte 60, the last
    // word of the 64 bytes. Cursor 0 has no word.
    Off haichitask_l53{"haichitask label 53"};
    Off haichitask_l54{"haichitask label 54"};
    Off haichitask_l55{"haichitask label 55"};
    // The state table's 55 words can name at most 55 different labels, so at least 62 of the 117
    // are entered only through the inner tables. Those tables hold 101 words together, which makes
    // 156 words for 117 labels: several words must share a label, and one label may serve several
    // rows or states.
    Off haichitask_l56{"haichitask label 56"};
    Off haichitask_l57{"haichitask label 57"};
    Off haichitask_l58{"haichitask label 58"};
    Off haichitask_l59{"haichitask label 59"};
    Off haichitask_l60{"haichitask label 60"};
    Off haichitask_l61{"haichitask label 61"};
    Off haichitask_l62{"haichitask label 62"};
    Off haichitask_l63{"haichitask label 63"};
    Off haichitask_l64{"haichitask label 64"};
    Off haichitask_l65{"haichitask label 65"};
    Off haichitask_l66{"haichitask label 66"};
    Off haichitask_l67{"haichitask label 67"};
    Off haichitask_l68{"haichitask label 68"};
    Off haichitask_l69{"haichitask label 69"};
    Off haichitask_l70{"haichitask label 70"};
    Off haichitask_l71{"haichitask label 71"};
    Off haichitask_l72{"haichitask label 72"};
    Off haichitask_l73{"haichitask label 73"};
    Off haichitask_l74{"haichitask label 74"};
    Off haichitask_l75{"haichitask label 75"};
    Off haichitask_l76{"haichitask label 76"};
    Off haichitask_l77{"haichitask label 77"};
    Off haichitask_l78{"haichitask label 78"};
    Off haichitask_l79{"haichitask label 79"};
    Off haichitask_l80{"haichitask label 80"};
    Off haichitask_l81{"haichitask label 81"};
    Off haichitask_l82{"haichitask label 82"};
    Off haichitask_l83{"haichitask label 83"};
    Off haichitask_l84{"haichitask label 84"};
    Off haichitask_l85{"haichitask label 85"};
    // Indexes placedjumps with the row - 6: row 6 takes word 0 and row 15 word 9, the last. Rows 0
    // to 5 have no word here, so they cannot go through this jump.
    Off haichitask_l86{"haichitask label 86"};
    Off haichitask_l87{"haichitask label 87"};
    Off haichitask_l88{"haichitask label 88"};
    Off haichitask_l89{"haichitask label 89"};
    Off haichitask_l90{"haichitask label 90"};
    Off haichitask_l91{"haichitask label 91"};
    Off haichitask_l92{"haichitask label 92"};
    Off haichitask_l93{"haichitask label 93"};
    Off haichitask_l94{"haichitask label 94"};
    Off haichitask_l95{"haichitask label 95"};
    Off haichitask_l96{"haichitask label 96"};
    Off haichitask_l97{"haichitask label 97"};
    Off haichitask_l98{"haichitask label 98"};
    Off haichitask_l99{"haichitask label 99"};
    // Indexes screenjumps with the row itself, since its rows start at 0: row 0 reads byte 0 and
    // row 15 byte 60. envjumps has 16 words too but counts from 1; its - 1 applied here would move
    // each choice to the line before.
    Off haichitask_l100{"haichitask label 100"};
    Off haichitask_l101{"haichitask label 101"};
    Off haichitask_l102{"haichitask label 102"};
    Off haichitask_l103{"haichitask label 103"};
    Off haichitask_l104{"haichitask label 104"};
    Off haichitask_l105{"haichitask label 105"};
    Off haichitask_l106{"haichitask label 106"};
    Off haichitask_l107{"haichitask label 107"};
    Off haichitask_l108{"haichitask label 108"};
    Off haichitask_l109{"haichitask label 109"};
    Off haichitask_l110{"haichitask label 110"};
    Off haichitask_l111{"haichitask label 111"};
    Off haichitask_l112{"haichitask label 112"};
    Off haichitask_l113{"haichitask label 113"};
    Off haichitask_l114{"haichitask label 114"};
    Off haichitask_l115{"haichitask label 115"};
    Off haichitask_l116{"haichitask label 116"};
    // The last label, at the highest address. A label added between two others renumbers those
    // after it, so the members, HAICHI_LABELS, the order of haichitask_labels and the label
    // numbers quoted at the inner tables have to change together.
    Off haichitask_l117{"haichitask label 117"};
    // The assertion report of the face-animation routines.
    Off localAssert{"localAssert"};
    // The order of the arguments matters: the two texts are passed as addresses before the int,
    // and a number in a text's place would be read as an address.
    Off assertformat{"localAssert format"};  // text: receives a text, a text and an int
    // The name is a text of its own in the image, apart from the format, so it needs its own
    // offset.
    Off assertfile{"localAssert source file"};  // text: the source file's name
};

// The label rows 1 to 117, by number - 1.
inline constexpr u32 HAICHI_LABELS = 117;
// Member pointers rather than offsets, so one list serves whichever table object it is applied to
// with .*, including a type derived from this struct. Label n is element n - 1: label 14 is
// element 13 and label 117 element 116, while n = 0 would wrap to a huge u32 index. The order must
// stay that of the numbers, because nothing in the types ties an element to its label. One
// initializer too many fails to compile, but one too few leaves a null member pointer at the end.
inline constexpr Off HaichiTaskEntriesRows::* haichitask_labels[HAICHI_LABELS] = {
    &HaichiTaskEntriesRows::haichitask_l1, &HaichiTaskEntriesRows::haichitask_l2,
    &HaichiTaskEntriesRows::haichitask_l3, &HaichiTaskEntriesRows::haichitask_l4,
    &HaichiTaskEntriesRows::haichitask_l5, &HaichiTaskEntriesRows::haichitask_l6,
    &HaichiTaskEntriesRows::haichitask_l7, &HaichiTaskEntriesRows::haichitask_l8,
    &HaichiTaskEntriesRows::haichitask_l9, &HaichiTaskEntriesRows::haichitask_l10,
    &HaichiTaskEntriesRows::haichitask_l11, &HaichiTaskEntriesRows::haichitask_l12,
    &HaichiTaskEntriesRows::haichitask_l13, &HaichiTaskEntriesRows::haichitask_l14,
    &HaichiTaskEntriesRows::haichitask_l15, &HaichiTaskEntriesRows::haichitask_l16,
    &HaichiTaskEntriesRows::haichitask_l17, &HaichiTaskEntriesRows::haichitask_l18,
    &HaichiTaskEntriesRows::haichitask_l19, &HaichiTaskEntriesRows::haichitask_l20,
    &HaichiTaskEntriesRows::haichitask_l21, &HaichiTaskEntriesRows::haichitask_l22,
    &HaichiTaskEntriesRows::haichitask_l23, &HaichiTaskEntriesRows::haichitask_l24,
    &HaichiTaskEntriesRows::haichitask_l25, &HaichiTaskEntriesRows::haichitask_l26,
    &HaichiTaskEntriesRows::haichitask_l27, &HaichiTaskEntriesRows::haichitask_l28,
    &HaichiTaskEntriesRows::haichitask_l29, &HaichiTaskEntriesRows::haichitask_l30,
    &HaichiTaskEntriesRows::haichitask_l31, &HaichiTaskEntriesRows::haichitask_l32,
    &HaichiTaskEntriesRows::haichitask_l33, &HaichiTaskEntriesRows::haichitask_l34,
    &HaichiTaskEntriesRows::haichitask_l35, &HaichiTaskEntriesRows::haichitask_l36,
    &HaichiTaskEntriesRows::haichitask_l37, &HaichiTaskEntriesRows::haichitask_l38,
    &HaichiTaskEntriesRows::haichitask_l39, &HaichiTaskEntriesRows::haichitask_l40,
    &HaichiTaskEntriesRows::haichitask_l41, &HaichiTaskEntriesRows::haichitask_l42,
    &HaichiTaskEntriesRows::haichitask_l43, &HaichiTaskEntriesRows::haichitask_l44,
    &HaichiTaskEntriesRows::haichitask_l45, &HaichiTaskEntriesRows::haichitask_l46,
    &HaichiTaskEntriesRows::haichitask_l47, &HaichiTaskEntriesRows::haichitask_l48,
    &HaichiTaskEntriesRows::haichitask_l49, &HaichiTaskEntriesRows::haichitask_l50,
    &HaichiTaskEntriesRows::haichitask_l51, &HaichiTaskEntriesRows::haichitask_l52,
    &HaichiTaskEntriesRows::haichitask_l53, &HaichiTaskEntriesRows::haichitask_l54,
    &HaichiTaskEntriesRows::haichitask_l55, &HaichiTaskEntriesRows::haichitask_l56,
    &HaichiTaskEntriesRows::haichitask_l57, &HaichiTaskEntriesRows::haichitask_l58,
    &HaichiTaskEntriesRows::haichitask_l59, &HaichiTaskEntriesRows::haichitask_l60,
    &HaichiTaskEntriesRows::haichitask_l61, &HaichiTaskEntriesRows::haichitask_l62,
    &HaichiTaskEntriesRows::haichitask_l63, &HaichiTaskEntriesRows::haichitask_l64,
    &HaichiTaskEntriesRows::haichitask_l65, &HaichiTaskEntriesRows::haichitask_l66,
    &HaichiTaskEntriesRows::haichitask_l67, &HaichiTaskEntriesRows::haichitask_l68,
    &HaichiTaskEntriesRows::haichitask_l69, &HaichiTaskEntriesRows::haichitask_l70,
    &HaichiTaskEntriesRows::haichitask_l71, &HaichiTaskEntriesRows::haichitask_l72,
    &HaichiTaskEntriesRows::haichitask_l73, &HaichiTaskEntriesRows::haichitask_l74,
    &HaichiTaskEntriesRows::haichitask_l75, &HaichiTaskEntriesRows::haichitask_l76,
    &HaichiTaskEntriesRows::haichitask_l77, &HaichiTaskEntriesRows::haichitask_l78,
    &HaichiTaskEntriesRows::haichitask_l79, &HaichiTaskEntriesRows::haichitask_l80,
    &HaichiTaskEntriesRows::haichitask_l81, &HaichiTaskEntriesRows::haichitask_l82,
    &HaichiTaskEntriesRows::haichitask_l83, &HaichiTaskEntriesRows::haichitask_l84,
    &HaichiTaskEntriesRows::haichitask_l85, &HaichiTaskEntriesRows::haichitask_l86,
    &HaichiTaskEntriesRows::haichitask_l87, &HaichiTaskEntriesRows::haichitask_l88,
    &HaichiTaskEntriesRows::haichitask_l89, &HaichiTaskEntriesRows::haichitask_l90,
    &HaichiTaskEntriesRows::haichitask_l91, &HaichiTaskEntriesRows::haichitask_l92,
    &HaichiTaskEntriesRows::haichitask_l93, &HaichiTaskEntriesRows::haichitask_l94,
    &HaichiTaskEntriesRows::haichitask_l95, &HaichiTaskEntriesRows::haichitask_l96,
    &HaichiTaskEntriesRows::haichitask_l97, &HaichiTaskEntriesRows::haichitask_l98,
    &HaichiTaskEntriesRows::haichitask_l99, &HaichiTaskEntriesRows::haichitask_l100,
    &HaichiTaskEntriesRows::haichitask_l101, &HaichiTaskEntriesRows::haichitask_l102,
    &HaichiTaskEntriesRows::haichitask_l103, &HaichiTaskEntriesRows::haichitask_l104,
    &HaichiTaskEntriesRows::haichitask_l105, &HaichiTaskEntriesRows::haichitask_l106,
    &HaichiTaskEntriesRows::haichitask_l107, &HaichiTaskEntriesRows::haichitask_l108,
    &HaichiTaskEntriesRows::haichitask_l109, &HaichiTaskEntriesRows::haichitask_l110,
    &HaichiTaskEntriesRows::haichitask_l111, &HaichiTaskEntriesRows::haichitask_l112,
    &HaichiTaskEntriesRows::haichitask_l113, &HaichiTaskEntriesRows::haichitask_l114,
    &HaichiTaskEntriesRows::haichitask_l115, &HaichiTaskEntriesRows::haichitask_l116,
    &HaichiTaskEntriesRows::haichitask_l117,
};
