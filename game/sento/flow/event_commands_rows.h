// The rows of the battle event commands: its module data, tables and call words (no
// offsets known).
#pragma once
#include "game/guest.h"

struct SflowEventCommandRows {
    // 103 label words: the case of EVENT_funcS for command numbers 23-125.
    Off EVENT_funcS_table{"EVENT_funcS command table"};
    // The cases of EVENT_funcS, the words its table holds (their distances
    // into the function are not known).
    Off EVENT_funcS_none{"EVENT_funcS case: no command"};
    Off EVENT_funcS_sound_play{"EVENT_funcS case: play sound"};
    Off EVENT_funcS_sound_stop{"EVENT_funcS case: stop sound"};
    Off EVENT_funcS_message{"EVENT_funcS case: show message"};
    Off EVENT_funcS_sound_wait{"EVENT_funcS case: wait for sound"};
    Off EVENT_funcS_map_change{"EVENT_funcS case: map-change request"};
    Off EVENT_funcS_flag_set{"EVENT_funcS case: set flag"};
    Off EVENT_funcS_flag_clear{"EVENT_funcS case: clear flag"};
    Off EVENT_funcS_enemy_hp{"EVENT_funcS case: enemy HP"};
    Off EVENT_funcS_skip_pose{"EVENT_funcS case: skip victory pose"};
    Off EVENT_funcS_member_present{"EVENT_funcS case: party member present"};
    Off EVENT_funcS_enemy_present{"EVENT_funcS case: enemy kind present"};
    Off EVENT_funcS_pilot_level{"EVENT_funcS case: pilot level"};
    // The format of the wait-for-sound command's debug line (its argument).
    Off EVENT_funcS_sound_wait_text{"EVENT_funcS wait-for-sound debug text"};
};
