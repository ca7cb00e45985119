#pragma once
// The cleaning activities, in one include:
//   CleaningManager.h    CleaningManager: a room's tidy-up by groups, then its tools one at a time
//                        (sequence or icon mode); the kitchen's flag; the wall clock
//   CleanToolControl.h   CleanToolControl: one tool that rubs, fills, knocks off under physics,
//                        picks up on release or washes with shampoo; tools chain by OnComplete
//   DustbinCleanup.h     DustbinCleanup: rubbish into bins found by name, the lid, the fridge form
//   DragToolSetup.h      DragToolSetup: pieces put back onto their targets, end buttons
//   Registration.h       registerCleaningTypes
#include "activities/cleaning/CleanToolControl.h"
#include "activities/cleaning/CleaningManager.h"
#include "activities/cleaning/DragToolSetup.h"
#include "activities/cleaning/DustbinCleanup.h"
#include "activities/cleaning/Registration.h"
