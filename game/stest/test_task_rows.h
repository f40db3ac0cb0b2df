// The rows of the battle test task: its module data, tables, texts and
// call words.
#pragma once
#include "game/guest.h"

struct StestTaskRows {
    Off StstTaskRec{"test task record"};          // u32: the task's SYS_TaskRec, 0 once it has ended
    Off StstEndFlag{"test end flag"};             // u8: 1 once the test mode has ended
    Off StstPilotBackup{"test pilot backup"};     // 720 bytes: pilot records 0-5 before a battle
    Off StstSetupBackup{"test battle set-up backup"};  // 14 bytes: GlbBattleSetup before a battle
    Off StstMenuWords{"test menu settings words"};     // u32[2], 0 when the task starts
};
