// The text engine's layouts in the three map modules that carry it, and
// their function-table rows. No offset of these images is known yet: every
// row is unknown, stays out of the modules' tables, and a body that reads
// one stops naming the module and the row.
#include "game/fmap/messages/msf_text.h"
#include "game/fmap/messages/msf_draw.h"
#include "game/fmap/messages/msf_form.h"
#include "game/fmap/messages/msf_frame.h"
#include "game/fmap/messages/msf_settings.h"
#include "game/fmap/messages/msf_task.h"
#include "game/fmap/messages/msf_window.h"

namespace {
constexpr MsfTextOffsets UNKNOWN_OFFSETS{
    OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN,
    OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN,
    OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN,
    OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN, OFF_UNKNOWN};
}

const MsfTextLayout fmap_msf_text = msf_text_layout("fmap", &dll_fmap_base, UNKNOWN_OFFSETS);
const MsfTextLayout tmap_msf_text = msf_text_layout("tmap", &dll_tmap_base, UNKNOWN_OFFSETS);
const MsfTextLayout bmap_msf_text = msf_text_layout("bmap", &dll_bmap_base, UNKNOWN_OFFSETS);

MSF_TEXT_ENTRIES(FMAP, fmap_msf_text);
MSF_TEXT_ENTRIES(TMAP, tmap_msf_text);
MSF_TEXT_ENTRIES(BMAP, bmap_msf_text);

static DllLayoutRegistration fmap_msf_text_reg{&fmap_registry, FMAP_msf_text_rows, MSF_TEXT_ROW_COUNT};
static DllLayoutRegistration tmap_msf_text_reg{&tmap_registry, TMAP_msf_text_rows, MSF_TEXT_ROW_COUNT};
static DllLayoutRegistration bmap_msf_text_reg{&bmap_registry, BMAP_msf_text_rows, MSF_TEXT_ROW_COUNT};

namespace {
constexpr u32 U = OFF_UNKNOWN;
constexpr MsfWindowOffsets UNKNOWN_WINDOW_OFFSETS{U, U, U, U, U, U, U, U, U, U, U, U, U, U, U, U,
                                                  U, U, U, U, U, U, U, U, U, U, U, U, U, U, U};
}  // namespace

const MsfWindowLayout fmap_msf_window = msf_window_layout("fmap", &dll_fmap_base, UNKNOWN_WINDOW_OFFSETS);
const MsfWindowLayout tmap_msf_window = msf_window_layout("tmap", &dll_tmap_base, UNKNOWN_WINDOW_OFFSETS);
const MsfWindowLayout bmap_msf_window = msf_window_layout("bmap", &dll_bmap_base, UNKNOWN_WINDOW_OFFSETS);

MSF_WINDOW_ENTRIES(FMAP, fmap_msf_window);
MSF_WINDOW_ENTRIES(TMAP, tmap_msf_window);
MSF_WINDOW_ENTRIES(BMAP, bmap_msf_window);

static DllLayoutRegistration fmap_msf_window_reg{&fmap_registry, FMAP_msf_window_rows, MSF_WINDOW_ROW_COUNT};
static DllLayoutRegistration tmap_msf_window_reg{&tmap_registry, TMAP_msf_window_rows, MSF_WINDOW_ROW_COUNT};
static DllLayoutRegistration bmap_msf_window_reg{&bmap_registry, BMAP_msf_window_rows, MSF_WINDOW_ROW_COUNT};

namespace {
constexpr MsfSettingsOffsets UNKNOWN_SETTINGS_OFFSETS{U, U, U, U, U, U, U, U, U, U, U, U, U, U, U,
                                                      U, U, U, U, U, U, U, U, U, U, U, U, U, U, U};
}  // namespace

const MsfSettingsLayout fmap_msf_settings = msf_settings_layout("fmap", &dll_fmap_base, UNKNOWN_SETTINGS_OFFSETS);
const MsfSettingsLayout tmap_msf_settings = msf_settings_layout("tmap", &dll_tmap_base, UNKNOWN_SETTINGS_OFFSETS);
const MsfSettingsLayout bmap_msf_settings = msf_settings_layout("bmap", &dll_bmap_base, UNKNOWN_SETTINGS_OFFSETS);

static DllLayoutRegistration fmap_msf_settings_reg{&fmap_registry, MsfSettingsRows<fmap_msf_settings>::rows,
                                                   MSF_SETTINGS_ROW_COUNT};
static DllLayoutRegistration tmap_msf_settings_reg{&tmap_registry, MsfSettingsRows<tmap_msf_settings>::rows,
                                                   MSF_SETTINGS_ROW_COUNT};
static DllLayoutRegistration bmap_msf_settings_reg{&bmap_registry, MsfSettingsRows<bmap_msf_settings>::rows,
                                                   MSF_SETTINGS_ROW_COUNT};

namespace {
constexpr MsfTaskOffsets UNKNOWN_TASK_OFFSETS{U, U, U, U, U, U, U, U, U, U, U, U};
}  // namespace

const MsfTaskLayout fmap_msf_task = msf_task_layout("fmap", &dll_fmap_base, UNKNOWN_TASK_OFFSETS);
const MsfTaskLayout tmap_msf_task = msf_task_layout("tmap", &dll_tmap_base, UNKNOWN_TASK_OFFSETS);
const MsfTaskLayout bmap_msf_task = msf_task_layout("bmap", &dll_bmap_base, UNKNOWN_TASK_OFFSETS);

static DllLayoutRegistration fmap_msf_task_reg{&fmap_registry, MsfTaskRows<fmap_msf_task>::rows, MSF_TASK_ROW_COUNT};
static DllLayoutRegistration tmap_msf_task_reg{&tmap_registry, MsfTaskRows<tmap_msf_task>::rows, MSF_TASK_ROW_COUNT};
static DllLayoutRegistration bmap_msf_task_reg{&bmap_registry, MsfTaskRows<bmap_msf_task>::rows, MSF_TASK_ROW_COUNT};

namespace {
constexpr MsfFrameOffsets UNKNOWN_FRAME_OFFSETS{U, U, U, U, U, U, U, U, U, U, U, U, U};
}  // namespace

const MsfFrameLayout fmap_msf_frame = msf_frame_layout("fmap", &dll_fmap_base, UNKNOWN_FRAME_OFFSETS);
const MsfFrameLayout tmap_msf_frame = msf_frame_layout("tmap", &dll_tmap_base, UNKNOWN_FRAME_OFFSETS);
const MsfFrameLayout bmap_msf_frame = msf_frame_layout("bmap", &dll_bmap_base, UNKNOWN_FRAME_OFFSETS);

static DllLayoutRegistration fmap_msf_frame_reg{&fmap_registry, MsfFrameRows<fmap_msf_frame>::rows, MSF_FRAME_ROW_COUNT};
static DllLayoutRegistration tmap_msf_frame_reg{&tmap_registry, MsfFrameRows<tmap_msf_frame>::rows, MSF_FRAME_ROW_COUNT};
static DllLayoutRegistration bmap_msf_frame_reg{&bmap_registry, MsfFrameRows<bmap_msf_frame>::rows, MSF_FRAME_ROW_COUNT};

namespace {
constexpr MsfDrawOffsets UNKNOWN_DRAW_OFFSETS{U, U, U, U, U, U, U, U, U};
}  // namespace

const MsfDrawLayout fmap_msf_draw = msf_draw_layout("fmap", &dll_fmap_base, UNKNOWN_DRAW_OFFSETS);
const MsfDrawLayout tmap_msf_draw = msf_draw_layout("tmap", &dll_tmap_base, UNKNOWN_DRAW_OFFSETS);
const MsfDrawLayout bmap_msf_draw = msf_draw_layout("bmap", &dll_bmap_base, UNKNOWN_DRAW_OFFSETS);

static DllLayoutRegistration fmap_msf_draw_reg{&fmap_registry, MsfDrawRows<fmap_msf_draw>::rows, MSF_DRAW_ROW_COUNT};
static DllLayoutRegistration tmap_msf_draw_reg{&tmap_registry, MsfDrawRows<tmap_msf_draw>::rows, MSF_DRAW_ROW_COUNT};
static DllLayoutRegistration bmap_msf_draw_reg{&bmap_registry, MsfDrawRows<bmap_msf_draw>::rows, MSF_DRAW_ROW_COUNT};

namespace {
constexpr MsfFormOffsets UNKNOWN_FORM_OFFSETS{U, U, U, U, U, U, U, U, U, U, U};
}  // namespace

const MsfFormLayout fmap_msf_form = msf_form_layout("fmap", &dll_fmap_base, UNKNOWN_FORM_OFFSETS);
const MsfFormLayout tmap_msf_form = msf_form_layout("tmap", &dll_tmap_base, UNKNOWN_FORM_OFFSETS);
const MsfFormLayout bmap_msf_form = msf_form_layout("bmap", &dll_bmap_base, UNKNOWN_FORM_OFFSETS);

static DllLayoutRegistration fmap_msf_form_reg{&fmap_registry, MsfFormRows<fmap_msf_form>::rows, MSF_FORM_ROW_COUNT};
static DllLayoutRegistration tmap_msf_form_reg{&tmap_registry, MsfFormRows<tmap_msf_form>::rows, MSF_FORM_ROW_COUNT};
static DllLayoutRegistration bmap_msf_form_reg{&bmap_registry, MsfFormRows<bmap_msf_form>::rows, MSF_FORM_ROW_COUNT};
