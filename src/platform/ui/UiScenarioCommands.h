#pragma once
// Scenario commands of the UI module:
//   tap PATH|X,Y|@N                        press and release on the object's centre, or at a world
//                                          point (2 frames)
//   drag PATH|X,Y|@N to PATH|X,Y|@N [then PATH|X,Y|@N ...] [steps N] [hold]
//                                          press, N moves (default 10) to each point in turn
//                                          without lifting (rubbing back and forth), release;
//                                          one frame each; X,Y is a world point. With `hold` the
//                                          finger stays down (to look at a dragged object)
//   release                                lifts the finger a `drag ... hold` left down (one frame)
//   slider PATH|@N VALUE                   drags the slider's handle until its normalized value
//                                          is VALUE (0..1); fails when it did not get there
//   @N (random play)                       a pick: the N-th, counting from 0 and modulo their
//                                          number, of the active objects that take pointer input
//                                          (for slider: of the active sliders), in object order;
//                                          with none to pick, the command gives no input but
//                                          runs the same frames, and holds
//   key back                               the back key (one frame)
//   gui "TEXT"                             presses the Gui button of that text on the next pass
//                                          (a space in TEXT also matches a line break)
//   expect alpha PATH VALUE                effectiveAlpha of the object within 0.01
//   expect text PATH "TEXT"                the object's Text label shows exactly TEXT
//   expect sprite PATH ID|none|off         the sprite its UI image (else its world sprite) shows;
//                                          off while that image or sprite is switched off
// Input goes through the EventSystem like a finger's: a tap on an object covered by another
// pointer target hits the top one.
namespace tl {

class ScenarioRunner;

/// Adds the UI commands to a runner.
void registerUiScenarioCommands(ScenarioRunner& runner);

}  // namespace tl
