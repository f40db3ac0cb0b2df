// The event system of the main executable: the packed event variables and
// the operands of scripts (evt_hensu.cpp), and the script machine with its
// per-frame driver (evt_interp.cpp). All state is at fixed guest addresses,
// where the map and battle modules read and write it.
#pragma once
#include "game/guest.h"

// ---- Interpreter and driver state ----
constexpr Global<u32> EvtScriptTop{0x3CAB8C};    // guest address of the running script
constexpr Global<s32> EvtScriptPos{0x3CAB90};    // offset of the next script byte
constexpr Global<s32> EvtYieldCnt{0x3C98D0};     // non-zero ends the run of EvtMain
constexpr Global<u32> EvtHensuDefTbl{0x3CAB88};  // the variable definition table
constexpr Global<u32> EvtHensuBuf{0x3C98D4};     // the event-variable words
constexpr Global<u32> EvtFuncPtr{0x3C98D8};      // the module's event-command function
constexpr Global<u32> EvtExVarFuncPtr{0x3C98DC}; // the extended-data address function
constexpr Global<u8> EVTHI_State{0x3C98CC};      // 0 run, 1 wait, 2 wait then end, 3 sleep, 4 sleep then end
constexpr Global<u8> EVTHI_SleepFlag{0x3CAB80};
constexpr Global<s32> EVTHI_SleepCnt{0x3CAB84};

// EVTHI_WaitTbl: 18 entries of 8 bytes that the modules fill.
constexpr u32 EVTHI_WaitTbl = 0x516930;
constexpr u32 EVTHI_WAIT_ENTRIES = 18;
struct EVTHI_WaitEntry {
    static constexpr Field<u32> word{0x0};   // the filling module's own word
    static constexpr Field<u8> state{0x4};   // EVT_WAIT_FREE, _RUN, _END
};
constexpr u8 EVT_WAIT_FREE = 0, EVT_WAIT_RUN = 1, EVT_WAIT_END = 2;

// The game's data tables the interpreter dispatches through.
constexpr u32 EvtCmdTbl = 0x3B3620;      // 128 handler addresses, by command number
constexpr u32 EVT_CMD_COUNT = 0x80;
constexpr u32 EVTHI_StateTbl = 0x3B35D0; // 5 state entry points, by EVTHI_State
constexpr u32 EvtUndefMsg = 0x3B35F0;    // the undefined-command message (the command number)

// The command handlers: the words of EvtCmdTbl. Which numbers reach which
// handler is the table's business; the raw memory handlers and the
// function-call handler tell their forms apart by the number itself.
constexpr u32 EVT_H_YIELD = 0x106EAC;
constexpr u32 EVT_H_JUMP = 0x106EC0;
constexpr u32 EVT_H_JUMP_IF = 0x106ECC;
constexpr u32 EVT_H_CMP_EQ = 0x106F1C;
constexpr u32 EVT_H_CMP_GE = 0x106FC8;
constexpr u32 EVT_H_CMP_GT = 0x107078;
constexpr u32 EVT_H_CMP_NE = 0x107128;
constexpr u32 EVT_H_FUNC = 0x1071D4;  // numbers 0x1E + k pass k arguments
constexpr u32 EVT_H_SET = 0x10726C;
constexpr u32 EVT_H_ADD = 0x1072D4;
constexpr u32 EVT_H_SUB = 0x107328;
constexpr u32 EVT_H_MUL = 0x10737C;
constexpr u32 EVT_H_DIV = 0x1073E8;
constexpr u32 EVT_H_MOD = 0x107464;
constexpr u32 EVT_H_INC = 0x1074E0;
constexpr u32 EVT_H_DEC = 0x107518;
constexpr u32 EVT_H_POKE = 0x107570;      // 0x46/0x47 byte, 0x48/0x49 halfword, else word
constexpr u32 EVT_H_POKE_OFS = 0x107614;  // 0x4C/0x4D byte, 0x4E/0x4F halfword, else word
constexpr u32 EVT_H_PEEK = 0x1076EC;      // 0x5A byte, 0x5B halfword, else word
constexpr u32 EVT_H_PEEK_OFS = 0x10779C;  // 0x5E byte, 0x5F halfword, else word
constexpr u32 EVT_H_END = 0x1078A4;
constexpr u32 EVT_H_UNDEF = 0x1078AC;
constexpr u32 EVT_ARG_WORDS = 8;  // the argument area of the function-call command

// The driver's states: the words of EVTHI_StateTbl, in the order of the states.
constexpr u32 EVTHI_S_RUN = 0x106BF4;
constexpr u32 EVTHI_S_WAIT = 0x106C60;
constexpr u32 EVTHI_S_WAIT_END = 0x106C84;
constexpr u32 EVTHI_S_SLEEP = 0x106C98;
constexpr u32 EVTHI_S_SLEEP_END = 0x106CC4;
constexpr u32 EVTHI_STATE_ENTRIES[5] = {EVTHI_S_RUN, EVTHI_S_WAIT, EVTHI_S_WAIT_END, EVTHI_S_SLEEP,
                                        EVTHI_S_SLEEP_END};

// ---- Variables and operands ----

// EVT_HensuDef, 6 bytes at table + 6 x n.
struct EVT_HensuDef {
    static constexpr Field<u16> attr{0x0};  // width - 1 (0-4), position or count - 1, kind (13-14), array (15)
    static constexpr u32 word_ofs = 0x2;    // u32 word index, 2-byte aligned, read byte by byte
};

// EVT_HaichiInfo, 8 bytes, written by GetHaichiInfo.
struct EVT_HaichiInfo {
    static constexpr Field<u32> word{0x0};
    static constexpr Field<u8> width{0x4};  // 1 to 32
    static constexpr Field<u8> pos{0x5};    // bit position (scalar) or element count (array)
    static constexpr Field<s8> kind{0x6};
};

// EVT_Operand, 20 bytes, written by GetData.
struct EVT_Operand {
    static constexpr Field<u32> number{0x0};  // variable number or immediate
    static constexpr Field<s32> index{0x4};   // element index (arrays)
    static constexpr Field<s32> value{0x8};   // the resolved value
    static constexpr Field<u32> type{0xC};    // EVT_T_SCALAR, _ARRAY, _IMM
    static constexpr Field<u32> itype{0x10};  // the index part's type (arrays)
    static constexpr u32 SIZE = 20;
};
constexpr u32 EVT_T_SCALAR = 0, EVT_T_ARRAY = 1, EVT_T_IMM = 2;

void GetHaichiInfo(EeCtx* c);   // (info, n)
void EvtGetHensu(EeCtx* c);     // (n) -> value
void EvtSetHensu(EeCtx* c);     // (n, value)
void EvtGetHairetsu(EeCtx* c);  // (n, index) -> value
void EvtSetHairetsu(EeCtx* c);  // (n, index, value)
void GetKakucho(EeCtx* c);      // (n) -> kind
void GetDataType(EeCtx* c);     // (n) -> 0, 1 or 2
void GetValue(EeCtx* c);        // (offset, &raw, &type) -> bytes
void GetData(EeCtx* c);         // (offset, &operand) -> bytes
void GetRealData(EeCtx* c);     // (offset, n, &value)
void SetValue(EeCtx* c);        // (n, value)
void ExpValue(EeCtx* c);        // (value, kind) -> 64-bit value
void DaishoHikaku(EeCtx* c);    // (value 1, kind 1, value 2, kind 2) -> 0 equal, 1 greater, 2 less

// ---- Interpreter and driver ----
void EvtInit(EeCtx* c);           // (definition table, variable words)
void EvtSet_EvtFunc(EeCtx* c);    // (function)
void EvtSet_ExVarFunc(EeCtx* c);  // (function)
void EvtStart(EeCtx* c);          // (script)
void EvtMain(EeCtx* c);           // -> 0 yielded, 1 ended
void EVTHI_GetEventAdr(EeCtx* c); // (block, n) -> script
void EVTHI_StartEvent(EeCtx* c);  // (block, n)
void EVTHI_RestartEvent(EeCtx* c);// (block, n)
void EVTHI_EventMain(EeCtx* c);   // -> 1 when the event is over
void EVTHI_SetSleepCnt(EeCtx* c); // (frames) -> 0
void EVTHI_CheckWaitRun(EeCtx* c);// -> 1 while an entry runs
void EVTHI_CheckWaitEnd(EeCtx* c);// -> 1 when none runs; finished entries are freed
