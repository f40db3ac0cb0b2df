// The functions of the staff image built here, one row each, and the
// functions of the image's other code they reach.
#pragma once
#include "game/guest.h"

struct StaffFuncRows {
    // The staff roll (staff_roll.cpp)
    Off STAFF_StartStaffroll{"STAFF_StartStaffroll"};
    Off STAFF_StaffrollIsEnd{"STAFF_StaffrollIsEnd"};
    Off STAFF_StaffrollTask{"STAFF_StaffrollTask"};
    Off STAFF_MakeScrollImages{"STAFF_MakeScrollImages"};
    Off STAFF_MakeFirstFadeImage{"STAFF_MakeFirstFadeImage"};
    Off STAFF_ReleaseImages{"STAFF_ReleaseImages"};
    Off STAFF_ScrollImages{"STAFF_ScrollImages"};
    Off STAFF_CrossFadeImages{"STAFF_CrossFadeImages"};
    Off STAFF_MakeFadeImage{"STAFF_MakeFadeImage"};
    Off STAFF_StartScrollLoad{"STAFF_StartScrollLoad"};
    Off STAFF_ScrollLoadIsEnd{"STAFF_ScrollLoadIsEnd"};
    Off STAFF_ScrollLoadTask{"STAFF_ScrollLoadTask"};
    Off STAFF_StartFadeLoad{"STAFF_StartFadeLoad"};
    Off STAFF_FadeLoadIsEnd{"STAFF_FadeLoadIsEnd"};
    Off STAFF_FadeLoadTask{"STAFF_FadeLoadTask"};
    Off STAFF_StartBlackFade{"STAFF_StartBlackFade"};
    Off STAFF_BlackFadeTask{"STAFF_BlackFadeTask"};
    Off STAFF_BlackFadeIsEnd{"STAFF_BlackFadeIsEnd"};
    Off STAFF_EndBlackFade{"STAFF_EndBlackFade"};
};

