#pragma once
// The framework's common layer, in one include:
//   Event.h        IEvent, Event: multicast callback lists (subscribe, unsubscribe, one-shot)
//   ServiceRef.h   ServiceRef<I>: a shared service object or a watched component, by interface
//   TypeNames.h    simple and dotted class names, lower-cased identifiers
//   Factory.h      IFactory, FactoryBase, DefaultFactoryBase, ClassEntry, TypeRegistry
//   Singleton.h    Singleton<S>, TemplateSource
//   Conditions.h   conditions, comparisons, bitwise and arithmetic operators
//   Extentions.h   EnumExtentions, ActionExtentions, EventExtentions, CollectionExtentions,
//                  BuilderExtentions
#include "framework/common/Conditions.h"
#include "framework/common/Event.h"
#include "framework/common/Extentions.h"
#include "framework/common/Factory.h"
#include "framework/common/ServiceRef.h"
#include "framework/common/Singleton.h"
#include "framework/common/TypeNames.h"
