#pragma once
// The kitchen chain, in one include:
//   KitchenSetUp.h   KitchenSetUp: the kitchen room; after its cleaning, the arrows to the cooking
//                    tasks; after both, the girl's meal and the end (IsHallCleanup)
//   Salad.h          KitchenManger (four vegetables cut with the knife) and KitchenDishMake (the
//                    salad plated in fourteen steps; kitchenId)
//   JuiceMaker.h     JuiceMaker: seven items into the mixer, the mixing, the juice poured
//                    (isDishMake); back to the kitchen, or to the menu when played alone
//   Registration.h   registerKitchenTypes
#include "activities/kitchen/JuiceMaker.h"
#include "activities/kitchen/KitchenSetUp.h"
#include "activities/kitchen/Registration.h"
#include "activities/kitchen/Salad.h"
