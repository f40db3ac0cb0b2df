// The rows of the player information row: its module data, tables and
// strings (no offsets known).
#pragma once
#include "game/guest.h"

struct BwinPlayerRowRows {
    // The format of the Vrek and pilot names (one string argument).
    Off SNTALLW_NameFormat{"SNTALLW name format"};
    // The labels in front of the HP and TP values.
    Off SNTALLW_HpLabel{"SNTALLW HP label"};
    Off SNTALLW_TpLabel{"SNTALLW TP label"};
    // The text between a value and its maximum.
    Off SNTALLW_Separator{"SNTALLW value separator"};
    // The label above the charge gauge's value.
    Off SNTALLW_ChargeLabel{"SNTALLW charge label"};
    // The formats of one pilot and one Vrek status mark (one string
    // argument each).
    Off SNTALLW_CharaMarkFormat{"SNTALLW pilot mark format"};
    Off SNTALLW_VrekMarkFormat{"SNTALLW Vrek mark format"};
    // u32[]: guest addresses of the mark texts, indexed by status code:
    // the pilot's marks and the Vrek's.
    Off SNTALLW_CharaMarkTbl{"SNTALLW pilot mark table"};
    Off SNTALLW_VrekMarkTbl{"SNTALLW Vrek mark table"};
};
