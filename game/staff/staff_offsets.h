// The staff roll image's offsets table (see game/sento/sento_offsets.h for
// what a table holds). The image carries only its own code, whose
// functions' offsets are known.
#pragma once
#include "game/staff/staff_rows.h"

struct StaffOffsets : StaffRows {};

inline constexpr StaffOffsets staff_offsets = [] {
    StaffOffsets t;
    {
        StaffFuncRows& r = t;
        r.STAFF_StartStaffroll.off = 0x000100;
        r.STAFF_StaffrollIsEnd.off = 0x000170;
        r.STAFF_StaffrollTask.off = 0x000180;
        r.STAFF_MakeScrollImages.off = 0x000558;
        r.STAFF_MakeFirstFadeImage.off = 0x000940;
        r.STAFF_ReleaseImages.off = 0x000A48;
        r.STAFF_ScrollImages.off = 0x000AB0;
        r.STAFF_CrossFadeImages.off = 0x000EE0;
        r.STAFF_MakeFadeImage.off = 0x0010D8;
        r.STAFF_StartScrollLoad.off = 0x001200;
        r.STAFF_ScrollLoadIsEnd.off = 0x001270;
        r.STAFF_ScrollLoadTask.off = 0x001280;
        r.STAFF_StartFadeLoad.off = 0x001320;
        r.STAFF_FadeLoadIsEnd.off = 0x001390;
        r.STAFF_FadeLoadTask.off = 0x0013A0;
        r.STAFF_StartBlackFade.off = 0x001440;
        r.STAFF_BlackFadeTask.off = 0x001550;
        r.STAFF_BlackFadeIsEnd.off = 0x0015E8;
        r.STAFF_EndBlackFade.off = 0x001608;
    }
    return t;
}();
