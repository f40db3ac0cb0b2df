// The layout the map main state machine's bodies read, its copies in the
// images that carry the code, and the registration of a body file's
// function table in them: the field, town and third map images carry it
// all; the battle image carries the sub-menu and ending picture loaders too.
// The town image's own code has a layout of its own (town_layout.h); of it
// this one names only the town routines the map menu calls.
#pragma once
#include "game/common/save/save_rows.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/map_menu/map_menu_rows.h"
#include "game/fmap/map_states/map_state_rows.h"
#include "game/fmap/map_states/town_call_rows.h"

// Their own rows, the map menu's they reach, the save and load code's and
// those of the other map modules of the same image, all from the image's
// one offsets table.
struct MapStateLayout : DllLayout, MapStateRows, MapMenuRows, TownCallRows, SaveRows, EventRows, MsfRows, MeffectRows,
                        SeffRows, FieldRows, NpcRows, MapScreenRows, MapMainRows {};

// The three map images' layouts are variables, constant-initialised from
// the images' tables, so that a test fixture can give their unknown rows
// offsets of its own for the length of a test; the code only reads them.
extern MapStateLayout fmap_map_state, tmap_map_state, bmap_map_state;
extern MapStateLayout sento_map_state;

// Registers one body file's function table, a variable template over the
// layout, in the three map images:
//     MAP_STATE_REGISTER(map_walk, "the walk state", map_walk_funcs);
#define MAP_STATE_REGISTER(tag, text, funcs)                                   \
    static DllLayoutRegistration tag##_regs[] = {                              \
        {&fmap_registry, text, fmap_map_state, funcs<fmap_map_state>},         \
        {&tmap_registry, text, tmap_map_state, funcs<tmap_map_state>},         \
        {&bmap_registry, text, bmap_map_state, funcs<bmap_map_state>},         \
    }
// The same in the three map images and the battle image (the sub-menu and
// ending picture loaders):
#define MAP_STATE_SENTO_REGISTER(tag, text, funcs)                             \
    static DllLayoutRegistration tag##_regs[] = {                              \
        {&fmap_registry, text, fmap_map_state, funcs<fmap_map_state>},         \
        {&tmap_registry, text, tmap_map_state, funcs<tmap_map_state>},         \
        {&bmap_registry, text, bmap_map_state, funcs<bmap_map_state>},         \
        {&sento_registry, text, sento_map_state, funcs<sento_map_state>},      \
    }
