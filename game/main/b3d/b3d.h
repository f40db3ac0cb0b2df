// The game's 3-D layer (second share): the atomic extension and its
// accessors, the debug print, the engine start-up and vblank count, and the
// battle data loaders.
#pragma once
#include "game/guest.h"
#include "game/main/core/game_calls.h"
#include "game/main/core/glb_data.h"

// B3DAtomicExt: 20 bytes inside every RpAtomic, at the offset the word
// B3DAtomicExtOffset holds (0 or less while the plugin is not attached).
struct B3DAtomicExt {
    static constexpr Field<u32> sortNext{0};
    static constexpr Field<u16> flags{4};
    static constexpr Field<u8> blend{6};
    static constexpr Field<float> radius{8};
    static constexpr Field<float> uOffset{12};
    static constexpr Field<float> vOffset{16};
};
constexpr Global<s32> B3DAtomicExtOffset{0x285E8C};

// Engine start-up.
constexpr Global<u32> B3DArenaSize{0x443124};
constexpr Global<u32> B3DDisplayRaster{0x285E6C};
constexpr Global<u32> B3DZRaster{0x285E70};
constexpr Global<u32> B3DVsyncCount{0x443130};
constexpr Global<u32> B3DField{0x3C98EC};
constexpr u32 B3D_ATTACH_MESSAGE = 0x3B6BA0;

// The 2-D draw prim pool and the texture pool.
constexpr Global<u32> B3D_PrimPool{0x4430E0}, B3D_TexturePool{0x4430D0}, B3D_CameraPool{0x4430DC};
constexpr Global<s32> B3D_PrimCount{0x443110}, B3D_TextureCount{0x443100};
constexpr u32 B3D_PRIM_SIZE = 156, B3D_TEXTURE_SIZE = 20, B3D_CAMERA_SIZE = 128;
constexpr u32 B3D_BLEND_TABLE = 0x3B3ED8, B3D_INDEX_LISTS = 0x3B6988, B3D_AXIS_SPRITE = 0x3B3EB8,
              B3D_AXIS_BATCH = 0x3B3E98;

// B3D2DPrim: the common header and the fields of kind 0; the other kinds'
// fields follow.
struct B3D2DPrim {
    static constexpr Field<u32> next{0};
    static constexpr Field<u32> sortNext{4};
    static constexpr Field<u16> flags{8};
    static constexpr Field<s16> id{10};
    static constexpr Field<s8> camera{12};
    static constexpr Field<u8> blend{13};
    static constexpr Field<u8> priority{14};
    static constexpr Field<u8> layer{15};
    static constexpr Field<float> depth{16};
    static constexpr Field<u8> linked{20};
    static constexpr u32 rgba = 24;
    // kind 0
    static constexpr Field<float> scrX{28}, scrY{32}, scrZ{36};
    static constexpr Field<s16> texture{40};
    static constexpr Field<u16> u{42}, v{44}, w{46}, h{48};
    static constexpr Field<s16> pivotX{50}, pivotY{52};
    static constexpr Field<float> scale{56}, angle{60}, x{64}, y{68}, z{72};
};
// Kind 1, the sprite batch.
struct B3D2DSpriteBatch {
    static constexpr Field<s16> texture{28};
    static constexpr Field<u16> u{30}, v{32}, w{34}, h{36};
    static constexpr Field<s16> pivotX{38}, pivotY{40};
    static constexpr Field<u16> count{42};
    static constexpr Field<float> scale{44}, angle{48};
    static constexpr Field<u32> xs{52}, ys{56}, zs{60};
};
// Kind 2, the quad.
struct B3D2DQuad {
    static constexpr u32 scrPos = 40;  // 4 x {x, y, z}
    static constexpr Field<u16> us{88}, vs{96};
    static constexpr Field<float> px{104}, py{120}, pz{136};
    static constexpr Field<s16> texture{152};
};
// Kind 3, the quad batch.
struct B3D2DQuadBatch {
    static constexpr Field<s16> texture{40};
    static constexpr Field<u16> us{42}, vs{50}, count{58};
    static constexpr Field<u32> xs{60}, ys{64}, zs{68};
};
// Kind 4, the line.
struct B3D2DLine {
    static constexpr u32 rgba = 24;    // 2 x {R, G, B, A}: end points 0 and 1
    static constexpr u32 scrPos = 32;  // 2 x {x, y, z}
    static constexpr Field<float> px{56}, py{64}, pz{72};  // [2]
};
// Kind 5, the line list: N lines sharing their two end-point colours.
struct B3D2DLineList {
    static constexpr u32 rgba = 24;                      // 2 x {R, G, B, A}
    static constexpr Field<u32> xs{32}, ys{36}, zs{40};  // f32 [2N] each, two entries a line
    static constexpr Field<u16> count{44};
};
// B3DTexture: a texture slot, 20 bytes.
struct B3DTexture {
    static constexpr Field<u8> kind{0};
    static constexpr Field<s8> releaseLayer{1};
    static constexpr Field<u8> spare{2};
    static constexpr Field<u8> cacheLocked{3};
    static constexpr Field<u16> width{4}, height{6};
    static constexpr Field<u32> raster{8};
    static constexpr Field<u32> zRaster{12};
    static constexpr Field<u32> texture{16};
};

// The depth buckets and the camera values the render pass copies.
constexpr Global<u32> B3D_BucketBase{0x4430EC};
constexpr Global<s32> B3D_BucketCount{0x44311C};
constexpr Global<float> B3D_CamK{0x44313C}, B3D_CamFar{0x44314C};

// B3DDmaData: a DMA-data slot, 60 bytes.
constexpr Global<u32> B3D_DmaPool{0x4430E8}, B3D_DmaHead{0x285E88};
constexpr Global<s32> B3D_DmaCount{0x443118};
constexpr u32 B3D_DMA_SIZE = 60, B3D_PSM_TABLE = 0x3B6BB8;
struct B3DDmaData {
    static constexpr Field<s16> number{0};
    static constexpr Field<u16> flags{2};
    static constexpr Field<s16> camera{4};
    static constexpr Field<u32> next{8};
    static constexpr Field<u32> preCB{12};
    static constexpr Field<u32> postCB{16};
    static constexpr Field<u32> pktKind{20};
    static constexpr Field<u32> pkt{24};
    static constexpr Field<s16> movieTexture{28};
    static constexpr Field<u32> grabTexture{28};
    static constexpr Field<u32> picture{32};
    static constexpr Field<s16> dstX{36}, dstY{38}, width{40}, height{42};
};
constexpr u16 B3D_DMA_LINKED = 0x8000;

// RpPDSPipeDescriptor, the record RpPDSRegisterPipe copies.
struct RpPDSPipeDescriptor {
    static constexpr Field<u32> pipeTemplate{0};
    static constexpr Field<u32> matPipeId{4};
    static constexpr Field<u32> pipeId{8};
    static constexpr Field<u32> kind{12};
    static constexpr Field<u32> pipeline{16};
};

// Model and delta-morph pools, the node and material key texts.
constexpr Global<u32> B3D_ModelPool{0x4430C4}, B3D_DMorphPool{0x4430CC};
constexpr u32 B3D_MODEL_SIZE = 124, B3D_NODE_KEYS = 0x3B6960, B3D_MATERIAL_KEY = 0x3B6A88;

// The background and camera loaders' state.
struct SLCState {
    static constexpr u32 BASE = 0x4EFB10;
    static constexpr Global<u32> bgTask{0x4EFB10};
    static constexpr Global<s32> bgEnd{0x4EFB14};
    static constexpr Global<s16> bgReqNo{0x4EFB18};
    static constexpr Global<s16> bgNo{0x4EFB1A};
    static constexpr Global<s8> bgScene{0x4EFB1C};
    static constexpr Global<u32> camTask{0x4EFB20};
    static constexpr Global<s32> camFileNo{0x4EFB24};
    static constexpr Global<s32> camEnd{0x4EFB28};
    static constexpr Global<s32> camAnmSlot{0x4EFB2C};
    static constexpr Global<s32> opCamera{0x4EFB30};
};
struct SLCBgWork {
    static constexpr Field<u16> fileNo{0};
    static constexpr Field<s8> state{4};
    static constexpr Field<s8> readReq{5};
    static constexpr Field<u8> mode{6};
};
struct SLCCamWork {
    static constexpr Field<s8> state{0};
    static constexpr Field<s8> readReq{1};
    static constexpr Field<u8> mode{2};
};
constexpr u32 SLC_BG_TABLE = 0x287BD0, SLC_BG_SLOT = 0, SLC_BG_DICT = 66, SLC_CAM_SLOT = 2, SLC_CAM_FILE_BASE = 730;

// The robot model loader's records.
constexpr u32 LDVREK_PARTS_INFO = 0x4EF790, LDVREK_PARTS_INFO_SIZE = 290;
struct LDVREKPartsInfo {
    static constexpr Field<u8> handFlags{0}, handEntry{1};
    static constexpr Field<u16> modelNo{2}, modelReadNo{34}, modelReqNo{66};
    static constexpr Field<u8> modelState{98};
    static constexpr Field<s8> modelReadReq{114};
    static constexpr Field<u16> texNo{130}, texReadNo{162}, texReqNo{194};
    static constexpr Field<u8> texState{226};
    static constexpr Field<u16> texSpare{242};
    static constexpr Field<s8> texReadReq{274};
};
struct LDVREKWork {
    static constexpr Field<u16> slotRequest{0}, unitWord{6};
    static constexpr Field<u8> stat{12}, loadMode{15}, reqFlags{18};
};
constexpr Global<u32> LDVREK_Task{0x287BCC}, LDVREK_Status{0x4EF780};
constexpr Global<u8> LDVREK_Cloned{0x4EF788}, LDVREK_Unused{0x4EFAF8}, LDVREK_LightMode{0x4EFB00},
    LDVREK_JointFlag{0x4EFB08};
constexpr u32 LDVREK_LIGHT_ROWS = 0x286608, LDVREK_ENEMY_LIGHT_ROWS = 0x286680, LDVREK_LIGHT_NODES = 0x286600,
              LDVREK_ENEMY_CLASS = 0x2873CC, LDVREK_ENEMY_BODY = 268, LDVREK_ENEMY_LIMIT = 270;

// The battle data loaders' globals and work records.
constexpr Global<u32> LDBN_Task{0x286068};
constexpr Global<s32> LDBN_ModelSlot{0x3C98AC};
constexpr Global<u32> LDBA_Task{0x28606C};
constexpr Global<u8> LDBA_Loaded{0x286070};
constexpr Global<u32> LDBE_Task{0x286074};
constexpr Global<u8> LDBE_Loaded{0x286078};
constexpr u32 LDBA_REMOVE_MESSAGE = 0x3B8850;
constexpr u16 LDBN_FILE = 983, LDBA_FILE = 15959, LDBE_FILE = 16684;

struct LoaderWork {
    static constexpr Field<u8> state{0};
    static constexpr Field<u8> request{1};
    static constexpr Field<s8> readReq{2};
};
struct LDBNWork {
    static constexpr Field<u16> state{0};
    static constexpr Field<u8> mode{2};
    static constexpr Field<s8> readReq{3};
};

// The pool table: twelve bases, then twelve counts, in the order scenes,
// models, animations, delta-morph animations, textures, dictionaries,
// lights, cameras, 2-D prims, particles, DMA data, depth buckets.
constexpr u32 B3D_POOLS = 0x4430C0, B3D_POOL_COUNTS = 0x4430F0, B3D_POOL_KINDS = 12;
constexpr u32 B3D_POOL_SLOT_SIZE[B3D_POOL_KINDS] = {4, 124, 4, 4, 20, 4, 64, 128, 156, 48, 60, 4};
constexpr Global<u32> B3D_ScenePool{0x4430C0}, B3D_AnimPool{0x4430C8}, B3D_DictPool{0x4430D4},
    B3D_LightPool{0x4430D8}, B3D_ParticlePool{0x4430E4};
constexpr Global<s32> B3D_SceneCount{0x4430F0}, B3D_ModelCount{0x4430F4}, B3D_AnimCount{0x4430F8},
    B3D_DMorphCount{0x4430FC}, B3D_DictCount{0x443104}, B3D_LightCount{0x443108}, B3D_CameraCount{0x44310C},
    B3D_ParticleCount{0x443114};
constexpr u32 B3D_LIGHT_SIZE = 64, B3D_PARTICLE_SIZE = 48;
// The lists of slots in use, in slot order.
constexpr Global<u32> B3D_ModelHead{0x285E74}, B3D_CameraHead{0x285E78}, B3D_LightHead{0x285E7C},
    B3D_PrimHead{0x285E80}, B3D_ParticleHead{0x285E84};
// The system words.
constexpr Global<u32> B3D_Stopped{0x285E68}, B3D_FrameRendered{0x443120}, B3D_FirstFrame{0x443128},
    B3D_VsyncInterval{0x44312C}, B3D_PrevVsync{0x443134}, B3D_PassCount{0x443138}, B3D_IntcId{0x443154};
// The depth values of the camera being drawn (K and far above).
constexpr Global<float> B3D_CamZNear{0x443140}, B3D_CamZFar{0x443144}, B3D_CamNear{0x443148},
    B3D_CamG{0x443150};

// B3DModel: a model slot, 124 bytes.
struct B3DModel {
    static constexpr Field<u32> next{0}, clump{4};
    static constexpr Field<s8> scene{8};
    static constexpr Field<s16> parentModel{10}, jointNode{12};
    static constexpr Field<u16> flags{14};
    static constexpr Field<u32> jointParentFrame{16}, rootMatrix{20}, savedHierarchyFlags{24};
    static constexpr Field<u32> hierarchy{28}, blend0{32}, blend1{36};
    static constexpr Field<s16> currentAnim{40}, nextAnim{42};
    static constexpr Field<float> t0{44}, t1{48}, t2{52}, t3{56};
    static constexpr Field<float> morphStart{60}, morphEnd{64}, morphTime{68}, morphSpeed{72}, morphLength{76};
    static constexpr Field<s16> dmorphAnim{80}, slot{82};
    static constexpr Field<u32> preRenderCB{84}, postRenderCB{88};
    // The game modules' own values, never touched by this layer.
    static constexpr Field<u16> gameArea{92};  // [16]
};
// B3DCamera: a camera slot, 128 bytes.
struct B3DCamera {
    static constexpr Field<u32> camera{0}, clump{4}, hierarchy{8}, next{12};
    static constexpr Field<s8> layer{16}, scene{17};
    static constexpr Field<s16> targetTexture{18};
    static constexpr Field<u32> rootMatrix{20}, preRenderCB{24}, postRenderCB{28};
    static constexpr Field<u16> flags{32};
    static constexpr Field<s16> anim{34};
    static constexpr Field<float> animStart{36}, animEnd{40}, animTime{44}, animSpeed{48};
    static constexpr Field<float> nearClip{52}, farClip{56}, viewWindowX{60}, viewWindowY{64}, viewOffsetX{68},
        viewOffsetY{72};
    static constexpr Field<u8> clearColor{76};  // R, G, B, A
    static constexpr u32 fogColor = 92;
    static constexpr Field<float> fogDistance{84}, spare88{88};
    static constexpr Field<s32> grabTexture{96};
};
// B3DLight: a light slot, 64 bytes.
struct B3DLight {
    static constexpr Field<u32> light{0}, next{4};
    static constexpr Field<s8> scene{8};
    static constexpr Field<u8> slot{9};
    static constexpr Field<u16> flags{10};
    static constexpr Field<float> radius{12}, coneAngle{16};
    static constexpr Field<u32> matrix{20};  // the light frame's modelling matrix, 0 for an ambient light
    static constexpr u32 color = 24;
    static constexpr Field<u32> callback{28};
};
// B3DParticle: a particle slot, 48 bytes.
struct B3DParticle {
    static constexpr Field<u32> clump{0}, next{4};
    static constexpr Field<u16> slot{8}, flags{10};
    static constexpr Field<s8> scene{12};
    static constexpr Field<u32> hierarchy{16}, blend0{20}, blend1{24};
    static constexpr Field<s16> currentAnim{28}, nextAnim{30};
    static constexpr Field<float> t0{32}, t1{36}, t2{40}, t3{44};
};


// The slot creators of the layer's first share whose guest addresses are
// not known are reached through the main executable's call table
// (game_calls.h), so that tests can put fakes in their place.

void B3D_Printf(EeCtx* c);
void B3D_StartEngine(EeCtx* c);
void B3D_AttachPlugins(EeCtx* c);
void B3D_VblankHandler(EeCtx* c);
void B3D_CalcPow2Size(EeCtx* c);

// The system, the pass and the camera draws (functions with guest
// addresses are reached by them).
void B3D_GetWorkSize(EeCtx* c);
void B3D_TermSystem(EeCtx* c);
void B3D_VsyncCntSet(EeCtx* c);
void B3D_GetVideoModeInfo(EeCtx* c);
void B3D_ShowRaster(EeCtx* c);
void B3D_GetVSyncInterval(EeCtx* c);
void B3D_StreamGetType(EeCtx* c);
void B3D_MetricsRender(EeCtx* c);
// Steps of B3D_Main: one camera's picture, and the preparation of the 2-D
// prims of the camera whose layer is `camera`.
void b3d_draw_camera(EeCtx* c, u32 camera_record);
void b3d_prepare_prims(EeCtx* c, s8 camera);

// Textures and texture dictionaries.
void B3D_MakeCameraTexture(EeCtx* c);
void B3D_MakeNullTexture(EeCtx* c);
void B3D_MakeSubRaster(EeCtx* c);
void B3D_UnlockTexture(EeCtx* c);
void B3D_TextureSetModelMaterial(EeCtx* c);
void B3D_TextureSetSceneMaterial(EeCtx* c);
void B3D_SetTextureDictionary(EeCtx* c);
void B3D_GetTextureDictionary(EeCtx* c);
void B3D_DelTextureDictionary(EeCtx* c);
// Scenes.
void B3D_SetScene(EeCtx* c);
void B3D_MakeSceneSpace(EeCtx* c);
void B3D_DelScene(EeCtx* c);
void B3D_GetScene(EeCtx* c);
void B3D_SceneReplaceTexture(EeCtx* c);
void B3D_SceneSetMaterialAlpha(EeCtx* c);
// Cameras.
void B3D_CreateCamera(EeCtx* c);
void B3D_CameraResetAnimPos(EeCtx* c);
void B3D_DelCamera(EeCtx* c);
void B3D_GrabScreen(EeCtx* c);
void B3D_WorldToScreenPos(EeCtx* c);
// Models (get, hierarchy, node frame and skin callback by their addresses).
void B3D_SetModel(EeCtx* c);
void B3D_CloneModel(EeCtx* c);
void B3D_DelModel(EeCtx* c);
void B3D_JointModel(EeCtx* c);
void B3D_RemoveChildModel(EeCtx* c);
void B3D_AddGeometry(EeCtx* c);
void B3D_RemoveGeometry(EeCtx* c);
void B3D_ModelResetMorphLink(EeCtx* c);
// Animations (the duration by its address) and lights.
void B3D_SetAnimation(EeCtx* c);
void B3D_DelAnimation(EeCtx* c);
void B3D_GetAnimation(EeCtx* c);
void B3D_SetDMorphAnim(EeCtx* c);
void B3D_DelDMorphAnim(EeCtx* c);
void B3D_MakeLight(EeCtx* c);
void B3D_DelLight(EeCtx* c);
void B3D_GetLight(EeCtx* c);
// Model nodes and materials (material alpha, colour in frame, texture,
// frame and geometry UV by their addresses).
void B3D_ModelSetNodeDisp(EeCtx* c);
void B3D_ModelSetNodeZMask(EeCtx* c);
void B3D_ModelSetNodeBlend(EeCtx* c);
void B3D_ModelSetNodeAlpha(EeCtx* c);
void B3D_ModelGetNodeBlend(EeCtx* c);
void B3D_ModelGetNodeAlpha(EeCtx* c);
void B3D_ModelGetLTM(EeCtx* c);
void B3D_ModelGetMatrix(EeCtx* c);
void B3D_ModelSetMatrix(EeCtx* c);
void B3D_ModelReplaceTexture(EeCtx* c);
void B3D_TransformModelTextureUV(EeCtx* c);
// Particle systems (get and emitter flags by their addresses).
void B3D_SetParticle(EeCtx* c);
void B3D_GetParticle(EeCtx* c);
void B3D_DelParticle(EeCtx* c);
void B3D_ParticleGetEmitterStandard(EeCtx* c);
void B3D_ParticleGetEmitterProperty(EeCtx* c);
void B3D_ParticleSetScale(EeCtx* c);
void B3D_ParticleSetNodeDisp(EeCtx* c);
void B3D_ParticleSetNodeZMask(EeCtx* c);
void B3D_ParticleSetNodeBlend(EeCtx* c);
// A memory stream for reading over data that starts with a chunk header;
// desc is the 8-byte {start, length} record it is opened with.
u32 b3d_open_memory_stream(EeCtx* c, u32 data, u32 desc);

void B3D_TranslateObject(EeCtx* c);
void B3D_RotateObject(EeCtx* c);
void B3D_ScaleObject(EeCtx* c);
void B3D_MatrixUpdate(EeCtx* c);
void B3D_QuatConvertToMatrix(EeCtx* c);

void LDBN_TaskStart(EeCtx* c);
void LDBN_TaskClose(EeCtx* c);
void LDBN_SetBone(EeCtx* c);
void LDBN_IsEnd(EeCtx* c);
void LDBA_Init(EeCtx* c);
void LDVREK_Init(EeCtx* c);  // resets the robot model loader's three slots (the boot calls it)
void LDBE_Init(EeCtx* c);
