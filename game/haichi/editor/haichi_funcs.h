// The bodies of the placement editor's task, files, lookups and views, one
// per game function, and the function rows of each file's functions.
#pragma once
#include "game/haichi/editor/haichi_layout.h"

// The placement editor task (editor_task.cpp).
void FMAP_haichi_body(EeCtx* c, const HaichiLayout& L);
void haichitask_body(EeCtx* c, const HaichiLayout& L);
template <const HaichiLayout& L>
constexpr LayoutFunc editor_task_funcs[] = {
    {&L.FMAP_haichi, SIZE_UNKNOWN, layout_entry<L, FMAP_haichi_body>},
    {&L.haichitask, SIZE_UNKNOWN, layout_entry<L, haichitask_body>},
};

// The light-filter file (lfilter_file.cpp).
void writelfilterfile_body(EeCtx* c, const HaichiLayout& L);
void readlfilterfile_body(EeCtx* c, const HaichiLayout& L);
template <const HaichiLayout& L>
constexpr LayoutFunc lfilter_file_funcs[] = {
    {&L.writelfilterfile, SIZE_UNKNOWN, layout_entry<L, writelfilterfile_body>},
    {&L.readlfilterfile, SIZE_UNKNOWN, layout_entry<L, readlfilterfile_body>},
};

// The editor lookup tables (lookups.cpp).
void getnum2label_body(EeCtx* c, const HaichiLayout& L);
void getlabel2num_body(EeCtx* c, const HaichiLayout& L);
void getnum2fname_body(EeCtx* c, const HaichiLayout& L);
void getnum2idx_body(EeCtx* c, const HaichiLayout& L);
void getidx2num_body(EeCtx* c, const HaichiLayout& L);
void getflt2index_body(EeCtx* c, const HaichiLayout& L);
void getflt2label_body(EeCtx* c, const HaichiLayout& L);
void ipow_body(EeCtx* c, const HaichiLayout& L);
void setlistcursor_body(EeCtx* c, const HaichiLayout& L);
template <const HaichiLayout& L>
constexpr LayoutFunc lookups_funcs[] = {
    {&L.getnum2label, SIZE_UNKNOWN, layout_entry<L, getnum2label_body>},
    {&L.getlabel2num, SIZE_UNKNOWN, layout_entry<L, getlabel2num_body>},
    {&L.getnum2fname, SIZE_UNKNOWN, layout_entry<L, getnum2fname_body>},
    {&L.getnum2idx, SIZE_UNKNOWN, layout_entry<L, getnum2idx_body>},
    {&L.getidx2num, SIZE_UNKNOWN, layout_entry<L, getidx2num_body>},
    {&L.getflt2index, SIZE_UNKNOWN, layout_entry<L, getflt2index_body>},
    {&L.getflt2label, SIZE_UNKNOWN, layout_entry<L, getflt2label_body>},
    {&L.ipow, SIZE_UNKNOWN, layout_entry<L, ipow_body>},
    {&L.setlistcursor, SIZE_UNKNOWN, layout_entry<L, setlistcursor_body>},
};

// The map-data references and lists: the editor links and unlinks list
// elements with the field code's insertmref and removemref
// (game/fmap/npc/effect_refs.cpp), which the image carries once.

// The light-filter page values and view (lfilter_view.cpp).
void getlfilterparam_body(EeCtx* c, const HaichiLayout& L);
void viewlfilter_body(EeCtx* c, const HaichiLayout& L);
template <const HaichiLayout& L>
constexpr LayoutFunc lfilter_view_funcs[] = {
    {&L.getlfilterparam, SIZE_UNKNOWN, layout_entry<L, getlfilterparam_body>},
    {&L.viewlfilter, SIZE_UNKNOWN, layout_entry<L, viewlfilter_body>},
};
