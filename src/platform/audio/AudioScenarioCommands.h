#pragma once
// Scenario commands of the audio module (PATH names an object with an AudioSource):
//   expect playing PATH true|false       the source's clip or a one-shot is sounding (not paused)
//   expect audible PATH true|false       playing, not muted and at a volume above 0
//   expect muted PATH true|false         the source's mute flag
//   expect volume PATH VALUE             the source's volume within 0.01
//   expect clip PATH ID|none             the id of the source's clip
//   expect played PATH ID [times N]      the headless mixer recorded the source starting clip ID
//                                        (a play or a one-shot) at least once, or exactly N times
//   forget played                        the headless mixer forgets what it recorded (long runs)
namespace tl {
class ScenarioRunner;
/// Adds the audio expectations to a runner.
void registerAudioScenarioCommands(ScenarioRunner& runner);
}  // namespace tl
