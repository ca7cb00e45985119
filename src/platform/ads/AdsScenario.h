#pragma once
// Scenario commands of the advertising SDK (headless runs finish the advert on screen with them):
//   ad close           closes the full-screen advert on screen (a video closed so gives no reward)
//   ad reward          watches the video on screen to its reward; it then closes
//   ad click [banner]  taps the full-screen advert (or the banner)
//   expect ad none|interstitial|video     what covers the screen
//   expect ad banner top|bottom|none      the banner on screen
// The `ad` commands run one frame afterwards, so the advert's events have reached the game when
// the next line runs.
namespace tl {
class ScenarioRunner;
/// Adds `ad` and `expect ad` to a runner.
void registerAdSdkScenarioCommands(ScenarioRunner& runner);
}  // namespace tl
