// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The button guide.
struct SosaGuideRows {
    Off SosaGuide_Open{"SosaGuide_Open"};
    Off SosaGuide_Task{"SosaGuide_Task"};
    Off SosaGuide_Close{"SosaGuide_Close"};
    // Module variables: the guide's task and its frame.
    Off SosaGuide_TaskRec{"SosaGuide_TaskRec"};
    Off SosaGuide_FrameRec{"SosaGuide_FrameRec"};
    // The town's priorities and the guide's first prim as the guide reads
    // them, and its two lines.
    Off SosaGuide_WindowPriority{"SosaGuide_WindowPriority"};
    Off SosaGuide_TextPriority{"SosaGuide_TextPriority"};
    Off SosaGuide_FramePriority{"SosaGuide_FramePriority"};
    Off SosaGuide_FirstPrim{"SosaGuide_FirstPrim"};
    Off SosaGuide_Text1{"SosaGuide_Text1"};
    Off SosaGuide_Text2{"SosaGuide_Text2"};
    // Call word.
    Off SosaGuide_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in SosaGuide_Open"};
};
