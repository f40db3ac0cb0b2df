// The message windows' layouts in the seven images that carry them,
// built from their offsets tables, and the registration of their function
// and label rows.
#include "game/bmap/bmap_offsets.h"
#include "game/fmap/fmap_offsets.h"
#include "game/fmap/messages/msf_draw.h"
#include "game/fmap/messages/msf_form.h"
#include "game/fmap/messages/msf_frame.h"
#include "game/fmap/messages/msf_settings.h"
#include "game/fmap/messages/msf_task.h"
#include "game/fmap/messages/msf_text.h"
#include "game/fmap/messages/msf_window.h"
#include "game/haichi/haichi_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/tmap/tmap_offsets.h"

// The field-map image's copy is a variable, constant-initialised from the
// image's table, as the image's other areas are: the offsets its table does
// not give (most of the text engine's) are a layout's to give, and the
// bodies of those rows enter the image's table once they have them.
constinit MsfLayout fmap_msf{{"fmap", &dll_fmap_base}, fmap_offsets};
constinit MsfLayout tmap_msf{{"tmap", &dll_tmap_base}, tmap_offsets};
constexpr MsfLayout bmap_msf{{"bmap", &dll_bmap_base}, bmap_offsets};
constexpr MsfLayout haichi_msf{{"haichi", &dll_haichi_base}, haichi_offsets};
constinit MsfLayout sento_msf{{"sento", &dll_sento_base}, sento_offsets};
constexpr MsfLayout stest_msf{{"stest", &dll_stest_base}, stest_offsets};
constinit MsfLayout sub_msf{{"sub", &dll_sub_base}, sub_offsets};

MAP_IMAGES_REGISTER(msf_text, "the message text engine", msf_text_funcs, msf);
MAP_IMAGES_REGISTER(msf_window, "the message window records", msf_window_funcs, msf);
MAP_IMAGES_REGISTER(msf_settings, "the message setters", msf_settings_funcs, msf);
MAP_IMAGES_REGISTER(msf_task, "the message task", msf_task_funcs, msf);
MAP_IMAGES_REGISTER(msf_frame, "the message frame and input steps", msf_frame_funcs, msf);
MAP_IMAGES_REGISTER(msf_draw, "the message drawing", msf_draw_funcs, msf);
MAP_IMAGES_REGISTER(msf_form, "the form layer", msf_form_funcs, msf);
