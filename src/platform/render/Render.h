#pragma once
// The render module, in one include:
//   Screen, ViewRect, CameraView, Camera    window, viewport and the orthographic camera (Camera.h)
//   SpriteRenderer                          world sprites (SpriteRenderer.h)
//   DrawList, DrawItem, DrawKind            what a back end draws, in order (DrawList.h)
//   hierarchyKey                            the hierarchy's drawing order (Order.h)
//   registerRenderTypes                     Camera and SpriteRenderer for scenes (Registration.h)
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Order.h"
#include "platform/render/Registration.h"
#include "platform/render/SpriteRenderer.h"
