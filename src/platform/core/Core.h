#pragma once
// The engine core, in one include:
//   Object, Ref<T>, MissingReference     identity and weak references (Object.h)
//   SceneObject, Transform, Component     the object model (SceneObject.h, Transform.h, Component.h)
//   ClassInfo, Registry, sendMessage      reflection (ClassInfo.h)
//   SceneEvent                            scene-bound events (SceneEvent.h)
//   who, isSet, hasEntry, entry           checks of scene-set fields, one log line each (SceneData.h)
//   Routine, wait, nextFrame              timed sequences (Routine.h)
//   Engine, System, Phase                 the context and frame loop (Engine.h)
//   SceneManager, AsyncOperation          scene loads (SceneManager.h)
//   Time, Random, Log, guarded            time, random numbers, logging, fault containment
//   AnimationReceiver                     what drawables take from an animator (AnimationReceiver.h)
//   FreshOnCopy<T>                        run-time state that a copied component starts afresh
//   prefetchRead, prefetchWrite           cache hints for hot loops (Prefetch.h)
#include "platform/core/AnimationReceiver.h"
#include "platform/core/Arg.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneData.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
