// The rows of the effect slots, their id sets and the effect step: its
// functions (their offsets in game/sento/sento_offsets.h), its module data,
// tables and call words.
#pragma once
#include "game/guest.h"

struct StageEffectSlotRows {
    Off SEF_Init{"SEF_Init"};
    Off SEF_FuncRgst{"SEF_FuncRgst"};
    Off SEF_FuncRgst2{"SEF_FuncRgst2"};
    Off SEF_FuncDelete{"SEF_FuncDelete"};
    Off SEF_GetStat{"SEF_GetStat"};
    Off SEF_GetWorkPtr{"SEF_GetWorkPtr"};
    Off SEF_Main{"SEF_Main"};
    Off SEF_ModelSlotUse{"SEF_ModelSlotUse"};
    Off SEF_ModelSlotFree{"SEF_ModelSlotFree"};
    Off SEF_ModelSlotSearch{"SEF_ModelSlotSearch"};
    Off SEF_AnimSlotUse{"SEF_AnimSlotUse"};
    Off SEF_AnimSlotFree{"SEF_AnimSlotFree"};
    Off SEF_AnimSlotSearch{"SEF_AnimSlotSearch"};
    Off SEF_TexDictSlotUse{"SEF_TexDictSlotUse"};
    Off SEF_TexDictSlotFree{"SEF_TexDictSlotFree"};
    Off SEF_TexDictSlotSearch{"SEF_TexDictSlotSearch"};
    Off SEF_PtclSlotUse{"SEF_PtclSlotUse"};
    Off SEF_PtclSlotFree{"SEF_PtclSlotFree"};
    Off SEF_PtclSlotSearch{"SEF_PtclSlotSearch"};
    // The number of registered effects (u8): raised by a registration,
    // lowered when an effect ends or is deleted, 0 after SEF_Init.
    Off SefEffectCount{"SefEffectCount"};
    // The id sets of the effects' B3D slots, four u32 words each (bit b of
    // word w = id base + 32w + b in use): models from 115, animations from
    // 73, texture dictionaries from 276, particle systems from 0.
    Off SefModelIdSet{"SefModelIdSet"};
    Off SefAnimIdSet{"SefAnimIdSet"};
    Off SefTexDictIdSet{"SefTexDictIdSet"};
    Off SefPtclIdSet{"SefPtclIdSet"};
    // The effect system's work areas that SEF_Init zeroes besides the three
    // run tables (5400, 4200, 4200, 4000, 3000 and 4200 bytes; their users
    // lie outside the effect code), in the order SEF_Init fills them.
    Off SefWorkArea5400{"effect work area of 5400 bytes"};
    Off SefWorkArea4200A{"first effect work area of 4200 bytes"};
    Off SefWorkArea4200B{"second effect work area of 4200 bytes"};
    Off SefWorkArea4000{"effect work area of 4000 bytes"};
    Off SefWorkArea3000{"effect work area of 3000 bytes"};
    Off SefWorkArea4200C{"third effect work area of 4200 bytes"};
    // The message texts of the fatal stops: deleting slot 255 (no slot), and
    // asking for the work of a free slot.
    Off SefDeleteNoSlotMessage{"effect deletion of no slot message"};
    Off SefWorkPtrFreeMessage{"work of a free effect slot message"};
};
