// The playback engine's records and tables that several of its parts read.
// None has a known offset.
#pragma once
#include "game/guest.h"

struct PlaybackSharedRows {
    // The light-filter prim laid over the screen (s32, -1 none): the scene
    // set-up makes it, the scene task's end phase unlinks it.
    Off SesLFilterPrim{"SesLFilterPrim"};
    // Each unit's common model slot and its texture dictionary slot (u32[11],
    // by unit), made from the common data pack.
    Off SesUnitCommonModelSlot{"SesUnitCommonModelSlot"};
    Off SesUnitCommonTexDictSlot{"SesUnitCommonTexDictSlot"};
    // Each unit's motion-model state (SesUnitMotionModelRec, 3 bytes x 11).
    Off SesUnitMotionModelTbl{"SesUnitMotionModelTbl"};
    // The motion models of a body: per model type, the body pack entry of
    // motion model n (0 = none); one table for the types below 268 (row =
    // type), one for 268 and up (row = type - 268) with its row count.
    Off SesMotionModelTbl{"SesMotionModelTbl"};
    Off SesMotionModelTbl268{"SesMotionModelTbl types 268 up"};
    Off SesMotionModelTbl268Rows{"SesMotionModelTbl types 268 up rows"};
    // The node of a unit's model at which motion model n is joined (u8[3]).
    Off SesMotionJointNode{"SesMotionJointNode"};
    // The four common texture slots (u32[4]).
    Off SesCommonTexSlot{"SesCommonTexSlot"};
    // The load list's state beside SesLoadFileList (the file numbers), 200
    // entries each, by list entry: s8 status (0 not queued, 2 reading, 1
    // loaded, 3 refused) and s8 read request (0xFF none).
    Off SesLoadFileStat{"SesLoadFileStat"};
    Off SesLoadReqNo{"SesLoadReqNo"};
    // The units' file tables, 4-byte rows {s16 model file, s16
    // texture-dictionary file}: by part item number; by part item - 351 (the
    // extra parts, -1 model none); by weapon item - 412 (equipment position
    // 3 from item 435: + 417). The two tables indexed by an item's distance
    // have their row counts as rows of their own.
    Off SesPartsFileTbl{"SesPartsFileTbl"};
    Off SesExtraPartsFileTbl{"SesExtraPartsFileTbl"};
    Off SesExtraPartsFileRows{"SesExtraPartsFileTbl rows"};
    Off SesWeaponFileTbl{"SesWeaponFileTbl"};
    Off SesWeaponFileRows{"SesWeaponFileTbl rows"};
};
