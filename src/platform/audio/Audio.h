#pragma once
// The audio module, in one include: playing the clips of the assets module.
//   AudioSource, AudioMixer, HeadlessMixer, AudioSystem   playback (AudioSource.h)
//   registerAudioTypes              AudioSource for scenes (Registration.h)
//   registerAudioScenarioCommands   expect playing|audible|muted|volume|clip|played (AudioScenarioCommands.h)
// Clips, their synthesis and the sound table are assets (platform/assets: AudioClip.h, Synth.h,
// SoundTable.h); they are included here for the callers that play what they look up.
#include "platform/assets/AudioClip.h"
#include "platform/assets/SoundTable.h"
#include "platform/assets/Synth.h"
#include "platform/audio/AudioScenarioCommands.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Registration.h"
