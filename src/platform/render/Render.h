#pragma once
// The render module, in one include:
//   Screen, ViewRect, CameraView, Camera    window, viewport and the orthographic camera (Camera.h)
//   SpriteRenderer                          world sprites (SpriteRenderer.h)
//   DrawList, DrawItem, DrawKind, placeBox  what a back end draws, in order (DrawList.h)
//   DrawsInPlace                            components that draw where their object stands (DrawsInPlace.h)
//   TextAlign, FillMethod                   how items are filled and texts aligned (DrawStyle.h)
//   Affine2, localAffine, worldAffine       2D maps of the hierarchy (Affine2.h)
//   hierarchyKey                            the hierarchy's drawing order (Order.h)
//   registerRenderTypes                     Camera and SpriteRenderer for scenes (Registration.h)
#include "platform/render/Affine2.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawStyle.h"
#include "platform/render/DrawsInPlace.h"
#include "platform/render/Order.h"
#include "platform/render/Registration.h"
#include "platform/render/SpriteRenderer.h"
