#pragma once
// The interaction and animation toolkit, in one include:
//   ExtensionMethods      tweens, positions, pointer, UI groups, sprites, random orders (ExtensionMethods.h)
//   CustomButton, Pulsate, ButtonNew, CustomDrag, CustomDragHandler, ArrowAnimate, Floating
//                         pointer components (PointerComponents.h)
//   IdleHint, HintStep, HintCheck, Wobble
//                         hints that come back when the child is stuck; a shake for things that
//                         cannot be taken yet (Hints.h)
//   parseDecimalInt       numbers in object names (Names.h)
//   registerToolkitTypes  registration of the component types (Registration.h)
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Hints.h"
#include "toolkit/Names.h"
#include "toolkit/PointerComponents.h"
#include "toolkit/Registration.h"
