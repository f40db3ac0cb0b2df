// The rows of the test battle loading: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestBattleLoadRows {
    Off StstLoadStep{"test load step"};        // u32: 0-9
    Off StstLoadingText{"test loading text"};
    // The system-menu file loader of the image.
    Off SMENU_LoadInit{"SMENU_LoadInit"};
    Off SMENU_LoadStart{"SMENU_LoadStart"};
    Off SMENU_IsEndLoad{"SMENU_IsEndLoad"};
};
