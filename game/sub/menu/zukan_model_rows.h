// The rows of the encyclopedia unit model view: its module data, tables and call words
// (no offsets known).
#pragma once
#include "game/guest.h"

struct SubZukanModelRows {
    Off zukan_view_state{"encyclopedia view state"};      // s32 0-7
    Off zukan_model_entry{"encyclopedia model entry"};    // s32
    Off zukan_viewer_camera{"encyclopedia viewer camera"};  // s32, from initVrekModel
    Off zukan_model_handle{"encyclopedia model handle"};  // s32 (s16 used)
    Off zukan_model_pos{"encyclopedia model position"};   // f32 [3]
    Off zukan_model_rot{"encyclopedia model rotation"};   // f32 [3], radians
    // The motion loader.
    Off zukan_loader_entry{"encyclopedia loader entry"};    // s32
    Off zukan_loader_state{"encyclopedia loader state"};    // s32: 0 idle, 1 reading
    Off zukan_read_request{"encyclopedia read request"};    // s8, -1 none
    Off zukan_motion_file{"encyclopedia motion file"};      // u16, 0xFFFF none
    Off zukan_presets{"encyclopedia camera presets"};       // ZukanCameraPreset []
    Off zukan_motion_kinds{"encyclopedia motion kind table"};  // u16 [12], piece kinds 5-16
    Off zukan_special_index{"encyclopedia special unit index table"};  // u8 [], body part - 268
    Off zukan_special_files{"encyclopedia special unit motion files"};  // u16 []
    Off zukan_model_entry_error{"encyclopedia model entry error format"};
    Off zukan_raster_error{"encyclopedia render target error text"};
    // The view's state table and its eight steps.
    Off zukan_view_table{"ZUKAN_ModelView state table"};  // u32 [8]
    Off zukan_view_0{"ZUKAN_ModelView state 0"};
    Off zukan_view_1{"ZUKAN_ModelView state 1"};
    Off zukan_view_2{"ZUKAN_ModelView state 2"};
    Off zukan_view_3{"ZUKAN_ModelView state 3"};
    Off zukan_view_4{"ZUKAN_ModelView state 4"};
    Off zukan_view_5{"ZUKAN_ModelView state 5"};
    Off zukan_view_6{"ZUKAN_ModelView state 6"};
    Off zukan_view_7{"ZUKAN_ModelView state 7"};
    // The unit-model viewer of the map module, bound by the loader.
    Off zukan_init_vrek_jal{"jal initVrekModel"};
    Off zukan_open_vrek_jal{"jal openVrekModel"};
    Off zukan_wait_vrek_jal{"jal waitVrekModel"};
    Off zukan_set_vrek_jal{"jal setVrekModel"};
    Off zukan_close_vrek_jal{"jal closeVrekModel"};
    Off zukan_end_vrek_jal{"jal endVrekModel"};
};
