// The rows of the equipment state: its step table and the step entries the
// table's words name (label rows; steps 5-7 share one, 8-9 another).
#pragma once
#include "game/guest.h"

struct SubSobiStateRows {
    // u32[11]: the entry of each step 0-10.
    Off sobi_steps{"SBMF_SobiState step table"};
    Off sobi_step0{"SBMF_SobiState step 0"};
    Off sobi_step1{"SBMF_SobiState step 1"};
    Off sobi_step2{"SBMF_SobiState step 2"};
    Off sobi_step3{"SBMF_SobiState step 3"};
    Off sobi_step4{"SBMF_SobiState step 4"};
    Off sobi_step5{"SBMF_SobiState step 5"};  // steps 5, 6 and 7, the warning box
    Off sobi_step8{"SBMF_SobiState step 8"};  // steps 8 and 9, the removal box
    Off sobi_step10{"SBMF_SobiState step 10"};
};
