// The window toolkit's layouts in the five images that carry it, built from
// their offsets tables, and the registration of their function rows.
#include "game/common/window_kit/win_common.h"
#include "game/emov/emov_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/title/title_offsets.h"

constinit WinLayout sento_win{{"sento", &dll_sento_base}, sento_offsets};
constinit WinLayout sub_win{{"sub", &dll_sub_base}, sub_offsets};
constinit WinLayout title_win{{"title", &dll_title_base}, title_offsets};
constexpr WinLayout emov_win{{"emov", &dll_emov_base}, emov_offsets};
constexpr WinLayout stest_win{{"stest", &dll_stest_base}, stest_offsets};

static DllLayoutRegistration sento_win_reg{&sento_registry, "the window toolkit", sento_win, win_funcs<sento_win>};
static DllLayoutRegistration sub_win_reg{&sub_registry, "the window toolkit", sub_win, win_funcs<sub_win>};
static DllLayoutRegistration title_win_reg{&title_registry, "the window toolkit", title_win, win_funcs<title_win>};
static DllLayoutRegistration emov_win_reg{&emov_registry, "the window toolkit", emov_win, win_funcs<emov_win>};
static DllLayoutRegistration stest_win_reg{&stest_registry, "the window toolkit", stest_win, win_funcs<stest_win>};
