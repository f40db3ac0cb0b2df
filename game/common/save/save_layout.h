// The layout the save and load code's bodies read, its copies in the five
// images that carry the code (the field, town and third map images, the
// title image and the ending-movie image), and the registration of a body
// file's function table in them.
#pragma once
#include "game/common/save/save_rows.h"
#include "runtime/ee/dll.h"

// Their own rows, from the image's one offsets table. What the code calls
// in other modules (the window toolkit, the information window, the
// packing routines where the image does not carry them) it reaches through
// call words, rows of its own areas.
struct SaveLayout : DllLayout, SaveRows {};

// The field-map, town, ending-movie and title images' layouts are variables,
// constant-initialised from the images' tables, so that a test fixture can
// give their rows offsets of its own for the length of a test; the code
// only reads them.
extern SaveLayout fmap_save, emov_save, title_save, tmap_save;
extern const SaveLayout bmap_save;

// Registers one body file's function table, a variable template over the
// layout, in the five images:
//     SAVE_REGISTER(save_files, "the save files", save_files_funcs);
#define SAVE_REGISTER(tag, text, funcs)                                        \
    static DllLayoutRegistration tag##_regs[] = {                              \
        {&fmap_registry, text, fmap_save, funcs<fmap_save>},                   \
        {&tmap_registry, text, tmap_save, funcs<tmap_save>},                   \
        {&bmap_registry, text, bmap_save, funcs<bmap_save>},                   \
        {&title_registry, text, title_save, funcs<title_save>},                \
        {&emov_registry, text, emov_save, funcs<emov_save>},                   \
    }
// The packing routines: in the town, third map, title and ending-movie
// images; the field-map image reaches them through call words. (The fixture
// registers them in the field-map image too, to run them there.)
#define SAVE_PACK_REGISTER(tag, text, funcs)                                   \
    static DllLayoutRegistration tag##_regs[] = {                              \
        {&tmap_registry, text, tmap_save, funcs<tmap_save>},                   \
        {&bmap_registry, text, bmap_save, funcs<bmap_save>},                   \
        {&title_registry, text, title_save, funcs<title_save>},                \
        {&emov_registry, text, emov_save, funcs<emov_save>},                   \
    }
