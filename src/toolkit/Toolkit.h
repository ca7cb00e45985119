#pragma once
// The interaction and animation toolkit, in one include:
//   ExtensionMethods      tweens, positions, pointer, UI groups, sprites, random orders (ExtensionMethods.h)
//   CustomButton, Pulsate, ButtonNew, CustomDrag, CustomDragHandler, ArrowAnimate, Floating
//                         pointer components (PointerComponents.h)
//   parseDecimalInt       numbers in object names (Names.h)
//   registerToolkitTypes  registration of the component types (Registration.h)
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"
#include "toolkit/PointerComponents.h"
#include "toolkit/Registration.h"
