// The message windows' layouts in the three map images that carry them,
// built from their offsets tables, and the registration of their function
// and label rows.
#include "game/dlls/dll_offsets.h"
#include "game/fmap/messages/msf_draw.h"
#include "game/fmap/messages/msf_form.h"
#include "game/fmap/messages/msf_frame.h"
#include "game/fmap/messages/msf_settings.h"
#include "game/fmap/messages/msf_task.h"
#include "game/fmap/messages/msf_text.h"
#include "game/fmap/messages/msf_window.h"

// Binds one set of message window code to three map images. Each layout joins an image's name and
// the address of its load base to its offsets table, and the static objects below pass that
// layout, with function rows instantiated for it, to the same image's registry. Nothing here
// refers to those objects by name: constructing them is their whole use. The layouts come first
// because the row templates take them as arguments.
constexpr MsfLayout fmap_msf{{"fmap", &dll_fmap_base}, fmap_offsets};
// The base is held by address, which keeps the layout a compile-time constant while code such as
// MSF_MsgLayout_body reads the current load base through it.
constexpr MsfLayout tmap_msf{{"tmap", &dll_tmap_base}, tmap_offsets};
constexpr MsfLayout bmap_msf{{"bmap", &dll_bmap_base}, bmap_offsets};

// Registry, layout and template argument must name the same image on each line. The three layouts
// share the type MsfLayout, so a layout from another image would still compile.
static DllLayoutRegistration fmap_msf_text_reg{&fmap_registry, "the message text engine", fmap_msf, msf_text_funcs<fmap_msf>};
static DllLayoutRegistration tmap_msf_text_reg{&tmap_registry, "the message text engine", tmap_msf, msf_text_funcs<tmap_msf>};
static DllLayoutRegistration bmap_msf_text_reg{&bmap_registry, "the message text engine", bmap_msf, msf_text_funcs<bmap_msf>};

static DllLayoutRegistration fmap_msf_window_reg{&fmap_registry, "the message window records", fmap_msf, msf_window_funcs<fmap_msf>};
static DllLayoutRegistration tmap_msf_window_reg{&tmap_registry, "the message window records", tmap_msf, msf_window_funcs<tmap_msf>};
static DllLayoutRegistration bmap_msf_window_reg{&bmap_registry, "the message window records", bmap_msf, msf_window_funcs<bmap_msf>};

static DllLayoutRegistration fmap_msf_settings_reg{&fmap_registry, "the message setters", fmap_msf, msf_settings_funcs<fmap_msf>};
static DllLayoutRegistration tmap_msf_settings_reg{&tmap_registry, "the message setters", tmap_msf, msf_settings_funcs<tmap_msf>};
static DllLayoutRegistration bmap_msf_settings_reg{&bmap_registry, "the message setters", bmap_msf, msf_settings_funcs<bmap_msf>};

static DllLayoutRegistration fmap_msf_task_reg{&fmap_registry, "the message task", fmap_msf, msf_task_funcs<fmap_msf>};
static DllLayoutRegistration tmap_msf_task_reg{&tmap_registry, "the message task", tmap_msf, msf_task_funcs<tmap_msf>};
static DllLayoutRegistration bmap_msf_task_reg{&bmap_registry, "the message task", bmap_msf, msf_task_funcs<bmap_msf>};

static DllLayoutRegistration fmap_msf_frame_reg{&fmap_registry, "the message frame and input steps", fmap_msf, msf_frame_funcs<fmap_msf>};
static DllLayoutRegistration tmap_msf_frame_reg{&tmap_registry, "the message frame and input steps", tmap_msf, msf_frame_funcs<tmap_msf>};
static DllLayoutRegistration bmap_msf_frame_reg{&bmap_registry, "the message frame and input steps", bmap_msf, msf_frame_funcs<bmap_msf>};

static DllLayoutRegistration fmap_msf_draw_reg{&fmap_registry, "the message drawing", fmap_msf, msf_draw_funcs<fmap_msf>};
static DllLayoutRegistration tmap_msf_draw_reg{&tmap_registry, "the message drawing", tmap_msf, msf_draw_funcs<tmap_msf>};
static DllLayoutRegistration bmap_msf_draw_reg{&bmap_registry, "the message drawing", bmap_msf, msf_draw_funcs<bmap_msf>};

// The form rows use the same layouts as the message rows, so an edit to one offsets table reaches
// seven registrations. A further image needs its own layout and a line in each of the seven
// groups.
static DllLayoutRegistration fmap_msf_form_reg{&fmap_registry, "the form layer", fmap_msf, msf_form_funcs<fmap_msf>};
static DllLayoutRegistration tmap_msf_form_reg{&tmap_registry, "the form layer", tmap_msf, msf_form_funcs<tmap_msf>};
static DllLayoutRegistration bmap_msf_form_reg{&bmap_registry, "the form layer", bmap_msf, msf_form_funcs<bmap_msf>};
