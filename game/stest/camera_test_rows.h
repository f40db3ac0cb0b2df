// The rows of the camera test and the debug stops: its module data, tables, texts and
// call words. The camera table is the stage's SecCameraDef.
#pragma once
#include "game/guest.h"

struct StestCameraTestRows {
    // The camera module's current-camera variables that the file-id lookup sets.
    Off SecCurStateBytes{"SEC current camera state bytes"};  // u8[4]
    Off SecCurCameraNo{"SEC current camera number"};         // u16
    Off SecCurCameraFile{"SEC current camera file id"};      // s32
    // The battle event module's assertion stop: its format and source name.
    Off EventAssertFormat{"EVENT_LocalAssert format"};
    Off EventAssertSource{"EVENT_LocalAssert source file name"};
};
