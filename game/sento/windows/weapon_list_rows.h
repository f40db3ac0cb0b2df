// The rows of the weapon list and the shared frame of the four battle lists:
// its module data, tables and strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinWeaponListRows {
    // The list icons: 4-byte entries indexed by icon, the first u16 of each
    // the texture slot put into an icon prim; an item whose record gives icon
    // number n shows entry 12 + n. The weapon and item lists read it.
    Off SELLIST_IconTexTbl{"list icon texture table"};
    // u16[3]: the part icon number of each of the unit's three part slots.
    Off SELLIST_PartIconNoTbl{"part icon numbers"};
    // u32 per part icon number: the entry of the list icon texture table
    // that the part icon shows.
    Off SELLIST_PartIconIdxTbl{"part icon index table"};
    // The format every list prints an entry's name with (one text argument).
    Off SELLIST_NameFmt{"list name format"};
    // The weapon list's column headings: name, attack value, charge need.
    Off SELLIST_BukiHeadName{"weapon list name heading"};
    Off SELLIST_BukiHeadPower{"weapon list attack heading"};
    Off SELLIST_BukiHeadCharge{"weapon list charge heading"};
};
