// The window common code's layouts in the five modules that carry it, and
// their function-table rows. No offset of these images is known yet: every
// row is unknown, stays out of the modules' tables, and a body that reads
// one stops naming the module and the row.
#include "game/common/window_kit/win_common.h"

const WinLayout sento_win = win_layout("sento", &dll_sento_base, WinOffsets{});
const WinLayout sub_win = win_layout("sub", &dll_sub_base, WinOffsets{});
const WinLayout title_win = win_layout("title", &dll_title_base, WinOffsets{});
const WinLayout emov_win = win_layout("emov", &dll_emov_base, WinOffsets{});
const WinLayout stest_win = win_layout("stest", &dll_stest_base, WinOffsets{});

WIN_ENTRIES(sento_win_copy, sento_win)
WIN_ENTRIES(sub_win_copy, sub_win)
WIN_ENTRIES(title_win_copy, title_win)
WIN_ENTRIES(emov_win_copy, emov_win)
WIN_ENTRIES(stest_win_copy, stest_win)

static DllLayoutRegistration sento_win_reg{&sento_registry, sento_win_copy::win_rows, WIN_ROW_COUNT};
static DllLayoutRegistration sub_win_reg{&sub_registry, sub_win_copy::win_rows, WIN_ROW_COUNT};
static DllLayoutRegistration title_win_reg{&title_registry, title_win_copy::win_rows, WIN_ROW_COUNT};
static DllLayoutRegistration emov_win_reg{&emov_registry, emov_win_copy::win_rows, WIN_ROW_COUNT};
static DllLayoutRegistration stest_win_reg{&stest_registry, stest_win_copy::win_rows, WIN_ROW_COUNT};
