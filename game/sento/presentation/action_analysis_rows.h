// The rows of the turn analysis: its functions (their offsets in
// game/dlls/dll_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentAnalysisRows {
    Off SES_EnshutsuDataAnalysis{"SES_EnshutsuDataAnalysis"};
    Off SES_EnshutsuDataAnalysis_A6C{"SES_EnshutsuDataAnalysis+0xA6C"};
    Off SES_EnshutsuDataAnalysis_AA4{"SES_EnshutsuDataAnalysis+0xAA4"};
    Off SES_EnshutsuDataAnalysis_AD0{"SES_EnshutsuDataAnalysis+0xAD0"};
    Off SES_EnshutsuDataAnalysis_B18{"SES_EnshutsuDataAnalysis+0xB18"};
    Off SES_EnshutsuDataAnalysis_B20{"SES_EnshutsuDataAnalysis+0xB20"};
    Off SES_EnshutsuDataAnalysis_B28{"SES_EnshutsuDataAnalysis+0xB28"};
    Off SES_EnshutsuDataAnalysis_B30{"SES_EnshutsuDataAnalysis+0xB30"};
    Off SES_EnshutsuDataAnalysis_B38{"SES_EnshutsuDataAnalysis+0xB38"};
    Off SES_EnshutsuDataAnalysis_B40{"SES_EnshutsuDataAnalysis+0xB40"};
    Off SES_EnshutsuDataAnalysis_B48{"SES_EnshutsuDataAnalysis+0xB48"};
    Off SES_EnshutsuDataAnalysis_B50{"SES_EnshutsuDataAnalysis+0xB50"};
    Off SES_EnshutsuDataAnalysis_B58{"SES_EnshutsuDataAnalysis+0xB58"};
    Off SES_EnshutsuDataAnalysis_B60{"SES_EnshutsuDataAnalysis+0xB60"};
    Off SES_EnshutsuDataAnalysis_B68{"SES_EnshutsuDataAnalysis+0xB68"};
    Off SES_EnshutsuDataAnalysis_B70{"SES_EnshutsuDataAnalysis+0xB70"};
    Off SES_EnshutsuDataAnalysis_C8C{"SES_EnshutsuDataAnalysis+0xC8C"};
    Off SES_EnshutsuDataAnalysis_C94{"SES_EnshutsuDataAnalysis+0xC94"};
    Off SES_EnshutsuDataAnalysis_C9C{"SES_EnshutsuDataAnalysis+0xC9C"};
    Off SES_EnshutsuDataAnalysis_CA4{"SES_EnshutsuDataAnalysis+0xCA4"};
    Off SES_EnshutsuDataAnalysis_CAC{"SES_EnshutsuDataAnalysis+0xCAC"};
    Off SES_EnshutsuDataAnalysis_CB4{"SES_EnshutsuDataAnalysis+0xCB4"};
    Off SES_EnshutsuDataAnalysis_CBC{"SES_EnshutsuDataAnalysis+0xCBC"};
};
