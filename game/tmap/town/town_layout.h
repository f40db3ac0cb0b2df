// The layout the town image's own code reads (the town rules, its windows
// and lists, the unit-model part steps and builder), its copies in the
// images that carry that code, and the registration of a body file's
// function table in them. The town image carries it all; the third map
// image carries the town's menu window alone.
#pragma once
#include "game/tmap/town/town_rows.h"

struct TownLayout : DllLayout, TownRows {};

// The layouts are variables, constant-initialised from the images' tables,
// so that a test fixture can give their unknown rows offsets of its own
// for the length of a test; the code only reads them.
extern TownLayout tmap_town, bmap_town;

// Registers one body file's function table, a variable template over the
// layout, in the town image:
//     TOWN_REGISTER(town_price, "the town prices", town_price_funcs);
#define TOWN_REGISTER(tag, text, funcs)                      \
    static DllLayoutRegistration tag##_regs[] = {            \
        {&tmap_registry, text, tmap_town, funcs<tmap_town>}, \
    }
// The town's menu window, which the third map image carries as well:
#define TOWN_GMENU_REGISTER(tag, text, funcs)                \
    static DllLayoutRegistration tag##_regs[] = {            \
        {&tmap_registry, text, tmap_town, funcs<tmap_town>}, \
        {&bmap_registry, text, bmap_town, funcs<bmap_town>}, \
    }
