// The bodies of the placement editor's task, files, lookups and views, one
// per game function, and the function rows of each file's functions.
#pragma once
#include "game/haichi/editor/haichi_layout.h"

// The placement editor task (editor_task.cpp): the entry, the task's body
// from its start (30,520 bytes) and at each of its 117 labels, and the
// overlay's assertion report.
void FMAP_haichi_body(EeCtx* c, const HaichiLayout& L);
// Entry at the task's start, which is a separate case from the label entries and not a label 0:
// haichitask_enter counts from 1. The body returns void and takes no game arguments, so whatever
// it receives from or hands back to the game's code has to travel through c, and addresses come
// from L.
void haichitask_body(EeCtx* c, const HaichiLayout& L);
// The body entered at label n (1 to 117): the frame and registers are
// those the jumping code left.
void haichitask_enter(EeCtx* c, const HaichiLayout& L, u32 label);
// Turns a label number into a function of its own. The table below needs bodies of the plain form
// (c, L), which leaves no room for a third argument, so the number is fixed at compile time
// instead: haichitask_label_body<40> is a two-argument function that enters the task at label 40.
template <u32 N>
void haichitask_label_body(EeCtx* c, const HaichiLayout& L) {
    // N has to be a label haichitask_enter knows, 1 to 117. The rows of editor_task_funcs use
    // exactly that range, once each.
    haichitask_enter(c, L, N);
}
// An ordinary function that shares the task's table, not a further label of the task. Its row
// therefore closes the table with SIZE_UNKNOWN, where the label rows before it carry 0.
void localAssert_body(EeCtx* c, const HaichiLayout& L);
// Length in bytes of the whole task, from its start through its last label. Only the haichitask
// row uses it; the labels lie inside this span, so counting a length for them too would cover the
// same bytes twice.
constexpr u32 HAICHITASK_SIZE = 30520;
// Pairs each address slot of the layout with a size and the C++ body that stands for it, 120 rows
// in all: the entry, the task, 117 labels and the assertion report. L is a template argument, so
// it must be an object with static storage, and each layout gets its own table built at compile
// time. The number in a label's slot and the one in its body must agree, as in haichitask_l40 with
// label_body<40>: a mismatched pair still compiles, but a jump to label 40 would then resume at
// another point with the wrong registers. A new label needs both a slot in HaichiLayout and a row
// here.
template <const HaichiLayout& L>
constexpr LayoutFunc editor_task_funcs[] = {
    {&L.FMAP_haichi, SIZE_UNKNOWN, layout_entry<L, FMAP_haichi_body>},
    {&L.haichitask, HAICHITASK_SIZE, layout_entry<L, haichitask_body>},
    {&L.haichitask_l1, 0, layout_entry<L, haichitask_label_body<1>>},
    {&L.haichitask_l2, 0, layout_entry<L, haichitask_label_body<2>>},
    {&L.haichitask_l3, 0, layout_entry<L, haichitask_label_body<3>>},
    {&L.haichitask_l4, 0, layout_entry<L, haichitask_label_body<4>>},
    {&L.haichitask_l5, 0, layout_entry<L, haichitask_label_body<5>>},
    {&L.haichitask_l6, 0, layout_entry<L, haichitask_label_body<6>>},
    {&L.haichitask_l7, 0, layout_entry<L, haichitask_label_body<7>>},
    {&L.haichitask_l8, 0, layout_entry<L, haichitask_label_body<8>>},
    {&L.haichitask_l9, 0, layout_entry<L, haichitask_label_body<9>>},
    {&L.haichitask_l10, 0, layout_entry<L, haichitask_label_body<10>>},
    {&L.haichitask_l11, 0, layout_entry<L, haichitask_label_body<11>>},
    {&L.haichitask_l12, 0, layout_entry<L, haichitask_label_body<12>>},
    {&L.haichitask_l13, 0, layout_entry<L, haichitask_label_body<13>>},
    {&L.haichitask_l14, 0, layout_entry<L, haichitask_label_body<14>>},
    {&L.haichitask_l15, 0, layout_entry<L, haichitask_label_body<15>>},
    {&L.haichitask_l16, 0, layout_entry<L, haichitask_label_body<16>>},
    {&L.haichitask_l17, 0, layout_entry<L, haichitask_label_body<17>>},
    {&L.haichitask_l18, 0, layout_entry<L, haichitask_label_body<18>>},
    {&L.haichitask_l19, 0, layout_entry<L, haichitask_label_body<19>>},
    {&L.haichitask_l20, 0, layout_entry<L, haichitask_label_body<20>>},
    {&L.haichitask_l21, 0, layout_entry<L, haichitask_label_body<21>>},
    {&L.haichitask_l22, 0, layout_entry<L, haichitask_label_body<22>>},
    {&L.haichitask_l23, 0, layout_entry<L, haichitask_label_body<23>>},
    {&L.haichitask_l24, 0, layout_entry<L, haichitask_label_body<24>>},
    {&L.haichitask_l25, 0, layout_entry<L, haichitask_label_body<25>>},
    {&L.haichitask_l26, 0, layout_entry<L, haichitask_label_body<26>>},
    {&L.haichitask_l27, 0, layout_entry<L, haichitask_label_body<27>>},
    {&L.haichitask_l28, 0, layout_entry<L, haichitask_label_body<28>>},
    {&L.haichitask_l29, 0, layout_entry<L, haichitask_label_body<29>>},
    {&L.haichitask_l30, 0, layout_entry<L, haichitask_label_body<30>>},
    {&L.haichitask_l31, 0, layout_entry<L, haichitask_label_body<31>>},
    {&L.haichitask_l32, 0, layout_entry<L, haichitask_label_body<32>>},
    {&L.haichitask_l33, 0, layout_entry<L, haichitask_label_body<33>>},
    {&L.haichitask_l34, 0, layout_entry<L, haichitask_label_body<34>>},
    {&L.haichitask_l35, 0, layout_entry<L, haichitask_label_body<35>>},
    {&L.haichitask_l36, 0, layout_entry<L, haichitask_label_body<36>>},
    {&L.haichitask_l37, 0, layout_entry<L, haichitask_label_body<37>>},
    {&L.haichitask_l38, 0, layout_entry<L, haichitask_label_body<38>>},
    {&L.haichitask_l39, 0, layout_entry<L, haichitask_label_body<39>>},
    {&L.haichitask_l40, 0, layout_entry<L, haichitask_label_body<40>>},
    {&L.haichitask_l41, 0, layout_entry<L, haichitask_label_body<41>>},
    {&L.haichitask_l42, 0, layout_entry<L, haichitask_label_body<42>>},
    {&L.haichitask_l43, 0, layout_entry<L, haichitask_label_body<43>>},
    {&L.haichitask_l44, 0, layout_entry<L, haichitask_label_body<44>>},
    {&L.haichitask_l45, 0, layout_entry<L, haichitask_label_body<45>>},
    {&L.haichitask_l46, 0, layout_entry<L, haichitask_label_body<46>>},
    {&L.haichitask_l47, 0, layout_entry<L, haichitask_label_body<47>>},
    {&L.haichitask_l48, 0, layout_entry<L, haichitask_label_body<48>>},
    {&L.haichitask_l49, 0, layout_entry<L, haichitask_label_body<49>>},
    {&L.haichitask_l50, 0, layout_entry<L, haichitask_label_body<50>>},
    {&L.haichitask_l51, 0, layout_entry<L, haichitask_label_body<51>>},
    {&L.haichitask_l52, 0, layout_entry<L, haichitask_label_body<52>>},
    {&L.haichitask_l53, 0, layout_entry<L, haichitask_label_body<53>>},
    {&L.haichitask_l54, 0, layout_entry<L, haichitask_label_body<54>>},
    {&L.haichitask_l55, 0, layout_entry<L, haichitask_label_body<55>>},
    {&L.haichitask_l56, 0, layout_entry<L, haichitask_label_body<56>>},
    {&L.haichitask_l57, 0, layout_entry<L, haichitask_label_body<57>>},
    {&L.haichitask_l58, 0, layout_entry<L, haichitask_label_body<58>>},
    {&L.haichitask_l59, 0, layout_entry<L, haichitask_label_body<59>>},
    {&L.haichitask_l60, 0, layout_entry<L, haichitask_label_body<60>>},
    {&L.haichitask_l61, 0, layout_entry<L, haichitask_label_body<61>>},
    {&L.haichitask_l62, 0, layout_entry<L, haichitask_label_body<62>>},
    {&L.haichitask_l63, 0, layout_entry<L, haichitask_label_body<63>>},
    {&L.haichitask_l64, 0, layout_entry<L, haichitask_label_body<64>>},
    {&L.haichitask_l65, 0, layout_entry<L, haichitask_label_body<65>>},
    {&L.haichitask_l66, 0, layout_entry<L, haichitask_label_body<66>>},
    {&L.haichitask_l67, 0, layout_entry<L, haichitask_label_body<67>>},
    {&L.haichitask_l68, 0, layout_entry<L, haichitask_label_body<68>>},
    {&L.haichitask_l69, 0, layout_entry<L, haichitask_label_body<69>>},
    {&L.haichitask_l70, 0, layout_entry<L, haichitask_label_body<70>>},
    {&L.haichitask_l71, 0, layout_entry<L, haichitask_label_body<71>>},
    {&L.haichitask_l72, 0, layout_entry<L, haichitask_label_body<72>>},
    {&L.haichitask_l73, 0, layout_entry<L, haichitask_label_body<73>>},
    {&L.haichitask_l74, 0, layout_entry<L, haichitask_label_body<74>>},
    {&L.haichitask_l75, 0, layout_entry<L, haichitask_label_body<75>>},
    {&L.haichitask_l76, 0, layout_entry<L, haichitask_label_body<76>>},
    {&L.haichitask_l77, 0, layout_entry<L, haichitask_label_body<77>>},
    {&L.haichitask_l78, 0, layout_entry<L, haichitask_label_body<78>>},
    {&L.haichitask_l79, 0, layout_entry<L, haichitask_label_body<79>>},
    {&L.haichitask_l80, 0, layout_entry<L, haichitask_label_body<80>>},
    {&L.haichitask_l81, 0, layout_entry<L, haichitask_label_body<81>>},
    {&L.haichitask_l82, 0, layout_entry<L, haichitask_label_body<82>>},
    {&L.haichitask_l83, 0, layout_entry<L, haichitask_label_body<83>>},
    {&L.haichitask_l84, 0, layout_entry<L, haichitask_label_body<84>>},
    {&L.haichitask_l85, 0, layout_entry<L, haichitask_label_body<85>>},
    {&L.haichitask_l86, 0, layout_entry<L, haichitask_label_body<86>>},
    {&L.haichitask_l87, 0, layout_entry<L, haichitask_label_body<87>>},
    {&L.haichitask_l88, 0, layout_entry<L, haichitask_label_body<88>>},
    {&L.haichitask_l89, 0, layout_entry<L, haichitask_label_body<89>>},
    {&L.haichitask_l90, 0, layout_entry<L, haichitask_label_body<90>>},
    {&L.haichitask_l91, 0, layout_entry<L, haichitask_label_body<91>>},
    {&L.haichitask_l92, 0, layout_entry<L, haichitask_label_body<92>>},
    {&L.haichitask_l93, 0, layout_entry<L, haichitask_label_body<93>>},
    {&L.haichitask_l94, 0, layout_entry<L, haichitask_label_body<94>>},
    {&L.haichitask_l95, 0, layout_entry<L, haichitask_label_body<95>>},
    {&L.haichitask_l96, 0, layout_entry<L, haichitask_label_body<96>>},
    {&L.haichitask_l97, 0, layout_entry<L, haichitask_label_body<97>>},
    {&L.haichitask_l98, 0, layout_entry<L, haichitask_label_body<98>>},
    {&L.haichitask_l99, 0, layout_entry<L, haichitask_label_body<99>>},
    {&L.haichitask_l100, 0, layout_entry<L, haichitask_label_body<100>>},
    {&L.haichitask_l101, 0, layout_entry<L, haichitask_label_body<101>>},
    {&L.haichitask_l102, 0, layout_entry<L, haichitask_label_body<102>>},
    {&L.haichitask_l103, 0, layout_entry<L, haichitask_label_body<103>>},
    {&L.haichitask_l104, 0, layout_entry<L, haichitask_label_body<104>>},
    {&L.haichitask_l105, 0, layout_entry<L, haichitask_label_body<105>>},
    {&L.haichitask_l106, 0, layout_entry<L, haichitask_label_body<106>>},
    {&L.haichitask_l107, 0, layout_entry<L, haichitask_label_body<107>>},
    {&L.haichitask_l108, 0, layout_entry<L, haichitask_label_body<108>>},
    {&L.haichitask_l109, 0, layout_entry<L, haichitask_label_body<109>>},
    {&L.haichitask_l110, 0, layout_entry<L, haichitask_label_body<110>>},
    {&L.haichitask_l111, 0, layout_entry<L, haichitask_label_body<111>>},
    {&L.haichitask_l112, 0, layout_entry<L, haichitask_label_body<112>>},
    {&L.haichitask_l113, 0, layout_entry<L, haichitask_label_body<113>>},
    {&L.haichitask_l114, 0, layout_entry<L, haichitask_label_body<114>>},
    {&L.haichitask_l115, 0, layout_entry<L, haichitask_label_body<115>>},
    {&L.haichitask_l116, 0, layout_entry<L, haichitask_label_body<116>>},
    {&L.haichitask_l117, 0, layout_entry<L, haichitask_label_body<117>>},
    {&L.localAssert, SIZE_UNKNOWN, layout_entry<L, localAssert_body>},
};

// The light-filter file (lfilter_file.cpp).
void writelfilterfile_body(EeCtx* c, const HaichiLayout& L);
// Has the same form as the writer, with no file name or buffer among its parameters, so the two
// differ in type by nothing but their names. Swapping them in the table below would compile and
// turn a load into a save.
void readlfilterfile_body(EeCtx* c, const HaichiLayout& L);
// One table for each source file, so a file's bodies are registered together. As a template it is
// instantiated only where it is used with a layout; including this header for the declarations
// alone does not require the bodies to be linked.
template <const HaichiLayout& L>
constexpr LayoutFunc lfilter_file_funcs[] = {
    {&L.writelfilterfile, SIZE_UNKNOWN, layout_entry<L, writelfilterfile_body>},
    {&L.readlfilterfile, SIZE_UNKNOWN, layout_entry<L, readlfilterfile_body>},
};

// The editor lookup tables (lookups.cpp).
void getnum2label_body(EeCtx* c, const HaichiLayout& L);
// The lookups are called from the pages through their layout slots with haichi_call, whose
// template argument says how to read the result. The bodies themselves return void, so a result
// must be left in c where that call finds it.
void getlabel2num_body(EeCtx* c, const HaichiLayout& L);
void getnum2fname_body(EeCtx* c, const HaichiLayout& L);
void getnum2idx_body(EeCtx* c, const HaichiLayout& L);
void getidx2num_body(EeCtx* c, const HaichiLayout& L);
// The pages pass one component of an entry's rot and read back a 16-bit index.
// haichi_show_entry_head reads it as s16 for value object 8 (component 1), and as u16 narrowed to
// s16 for the cursor of object 9 (component 0), so an index has to fit in 16 bits to reach the
// page unchanged.
void getflt2index_body(EeCtx* c, const HaichiLayout& L);
void getflt2label_body(EeCtx* c, const HaichiLayout& L);
void ipow_body(EeCtx* c, const HaichiLayout& L);
void setlistcursor_body(EeCtx* c, const HaichiLayout& L);
// Nine rows, one for each lookup declared above. All the bodies share one type, so the compiler
// cannot tell when a slot is paired with another lookup's body; slot and body must be matched by
// name. Adding a lookup takes an Off row in HaichiFuncRows, a declaration above and a row here.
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
// Takes only c and L like the file bodies, so the filter to be shown is not a C++ parameter and
// has to be reached through one of those two.
void viewlfilter_body(EeCtx* c, const HaichiLayout& L);
// Both rows give SIZE_UNKNOWN and not 0, because 0 is used in this header for labels that lie
// inside another function, while these two are functions in their own right.
template <const HaichiLayout& L>
constexpr LayoutFunc lfilter_view_funcs[] = {
    {&L.getlfilterparam, SIZE_UNKNOWN, layout_entry<L, getlfilterparam_body>},
    {&L.viewlfilter, SIZE_UNKNOWN, layout_entry<L, viewlfilter_body>},
};
