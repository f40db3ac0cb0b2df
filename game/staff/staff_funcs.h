// The bodies of the staff image's code here, one per game function, and the
// function rows of each file's functions at their offsets and sizes.
#pragma once
#include "game/staff/staff_layout.h"

// The staff roll (staff_roll.cpp).
void STAFF_StartStaffroll_body(EeCtx* c, const StaffLayout& L);
// Returns 1 while StaffrollHandle is 0; the task clears that handle just after deleting itself,
// once the next map and step are set.
void STAFF_StaffrollIsEnd_body(EeCtx* c, const StaffLayout& L);
void STAFF_StaffrollTask_body(EeCtx* c, const StaffLayout& L);
// Builds its textures from table entries 0 to 2, so all three reads must have ended; the task
// calls it in state 5.
void STAFF_MakeScrollImages_body(EeCtx* c, const StaffLayout& L);
void STAFF_MakeFirstFadeImage_body(EeCtx* c, const StaffLayout& L);
void STAFF_ReleaseImages_body(EeCtx* c, const StaffLayout& L);
void STAFF_ScrollImages_body(EeCtx* c, const StaffLayout& L);
// Takes the roll's work address. Going from 255 to 0 in steps of 10 takes 26 frames (25 steps
// leave 5), well inside the 111 between requests.
void STAFF_CrossFadeImages_body(EeCtx* c, const StaffLayout& L);
void STAFF_MakeFadeImage_body(EeCtx* c, const StaffLayout& L);
// An entry of -1 registers no task and leaves the handle alone; callers wait for the previous load
// first, so it is 0 and the end check passes at once.
void STAFF_StartScrollLoad_body(EeCtx* c, const StaffLayout& L);
void STAFF_ScrollLoadIsEnd_body(EeCtx* c, const StaffLayout& L);
void STAFF_ScrollLoadTask_body(EeCtx* c, const StaffLayout& L);
void STAFF_StartFadeLoad_body(EeCtx* c, const StaffLayout& L);
void STAFF_FadeLoadIsEnd_body(EeCtx* c, const StaffLayout& L);
void STAFF_FadeLoadTask_body(EeCtx* c, const StaffLayout& L);
void STAFF_StartBlackFade_body(EeCtx* c, const StaffLayout& L);
void STAFF_BlackFadeTask_body(EeCtx* c, const StaffLayout& L);
// Reads the done flag through the task's work, so it may be called only between the start and end
// calls, while the handle names a live task.
void STAFF_BlackFadeIsEnd_body(EeCtx* c, const StaffLayout& L);
// A finished fade task stays registered and idle until this deletes it.
void STAFF_EndBlackFade_body(EeCtx* c, const StaffLayout& L);
// Sizes are in bytes and must agree with the offsets table: STAFF_StartStaffroll at 0x100 with 108
// bytes ends at 0x16C, below the next function at 0x170.
template <const StaffLayout& L>
constexpr LayoutFunc staff_roll_funcs[] = {
    {&L.STAFF_StartStaffroll, 108, layout_entry<L, STAFF_StartStaffroll_body>},
    {&L.STAFF_StaffrollIsEnd, 16, layout_entry<L, STAFF_StaffrollIsEnd_body>},
    {&L.STAFF_StaffrollTask, 980, layout_entry<L, STAFF_StaffrollTask_body>},
    {&L.STAFF_MakeScrollImages, 996, layout_entry<L, STAFF_MakeScrollImages_body>},
    {&L.STAFF_MakeFirstFadeImage, 264, layout_entry<L, STAFF_MakeFirstFadeImage_body>},
    {&L.STAFF_ReleaseImages, 100, layout_entry<L, STAFF_ReleaseImages_body>},
    {&L.STAFF_ScrollImages, 1068, layout_entry<L, STAFF_ScrollImages_body>},
    {&L.STAFF_CrossFadeImages, 504, layout_entry<L, STAFF_CrossFadeImages_body>},
    {&L.STAFF_MakeFadeImage, 292, layout_entry<L, STAFF_MakeFadeImage_body>},
    {&L.STAFF_StartScrollLoad, 112, layout_entry<L, STAFF_StartScrollLoad_body>},
    {&L.STAFF_ScrollLoadIsEnd, 16, layout_entry<L, STAFF_ScrollLoadIsEnd_body>},
    {&L.STAFF_ScrollLoadTask, 156, layout_entry<L, STAFF_ScrollLoadTask_body>},
    {&L.STAFF_StartFadeLoad, 112, layout_entry<L, STAFF_StartFadeLoad_body>},
    {&L.STAFF_FadeLoadIsEnd, 16, layout_entry<L, STAFF_FadeLoadIsEnd_body>},
    {&L.STAFF_FadeLoadTask, 156, layout_entry<L, STAFF_FadeLoadTask_body>},
    {&L.STAFF_StartBlackFade, 268, layout_entry<L, STAFF_StartBlackFade_body>},
    {&L.STAFF_BlackFadeTask, 152, layout_entry<L, STAFF_BlackFadeTask_body>},
    {&L.STAFF_BlackFadeIsEnd, 28, layout_entry<L, STAFF_BlackFadeIsEnd_body>},
    {&L.STAFF_EndBlackFade, 52, layout_entry<L, STAFF_EndBlackFade_body>},
};

