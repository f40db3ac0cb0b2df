// The rows of the battle presentation control, which the battle and battle
// test images carry: the records and tables several of its parts share, the
// functions of the playback engine and the other battle modules it calls,
// and each part's rows.
#pragma once
#include "game/sento/presentation/conversion_rows.h"
#include "game/sento/presentation/cursors_rows.h"
#include "game/sento/presentation/load_tasks_rows.h"
#include "game/sento/presentation/motion_analysis_rows.h"
#include "game/sento/presentation/presentations_rows.h"
#include "game/sento/presentation/scene_control_rows.h"
#include "game/sento/presentation/action_analysis_rows.h"
#include "game/sento/presentation/unit_models_rows.h"
#include "game/sento/presentation/manager_rows.h"
#include "game/sento/presentation/presentation_tasks_rows.h"
#include "game/sento/presentation/swap_conversion_rows.h"
#include "game/sento/presentation/present_shared_rows.h"

struct SentoPresentRows : PresentSharedRows, PresentCallRows, PresentManagerRows, PresentTaskRows, PresentSwapRows, PresentSceneRows, PresentLoadRows, PresentModelRows, PresentAnalysisRows, PresentDataRows, PresentConversionRows, PresentCursorRows, PresentMotionRows {};
