#pragma once
// Scene-data steps the activities share beyond the engine's checks (platform/core/SceneData.h):
//   sceneSound(c, reported)        SettingsManager::Instance, or null with one line the first time
//   animatorOf(c, obj, field)      obj's Animator, or null with one line naming the field
//   switchAnimator(c, obj, on, f)  enables or freezes obj's Animator (one line when it has none)
//   playState(c, obj, state, f)    shows obj, enables its Animator, plays `state` from its start
#include <string_view>

class SettingsManager;
namespace tl {
class Animator;
class Component;
class SceneObject;
}  // namespace tl

namespace activitydetail {

/// The scene's settings manager, or null. The first miss writes "<Class> <path>: no
/// SettingsManager in the scene; its sounds are skipped" and sets `reported`, so later misses of
/// the same component are silent.
SettingsManager* sceneSound(const tl::Component& c, bool& reported);

/// obj's Animator, or null with the line "<Class> <path>: <field> has no Animator".
tl::Animator* animatorOf(const tl::Component& c, tl::SceneObject& obj, std::string_view field);

/// Enables (on) or freezes (off) obj's Animator; without one, one line and nothing else.
void switchAnimator(const tl::Component& c, tl::SceneObject& obj, bool on, std::string_view field);

/// Shows obj, enables its Animator and plays `state` from its start on the first layer. Without an
/// Animator obj is only shown, with one line.
void playState(const tl::Component& c, tl::SceneObject& obj, std::string_view state, std::string_view field);

}  // namespace activitydetail
