#pragma once
// The audio module, in one include:
//   AudioClip, ClipData, kSampleRate   rendered PCM (int16 mono, 44100 Hz), FieldTraits<AudioClip>
//   (AudioClip.h) Synth: EffectParams, MusicParams, renderEffect, renderMusic, parseNotes   sound synthesis
//   (Synth.h) SoundTable                          sounds.json by id, rendered once (SoundTable.h)
//   VoiceBank                          the dialogue's spoken lines by text (VoiceBank.h)
//   parseWav, readWav                  16-bit PCM WAV files into clips (WavFile.h)
//   AudioSource, AudioMixer, HeadlessMixer, AudioSystem   playback (AudioSource.h, included separately)
//   registerAudioScenarioCommands   expect playing|audible|muted|volume|clip|played (AudioScenarioCommands.h)
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundTable.h"
#include "platform/audio/Synth.h"
#include "platform/audio/VoiceBank.h"
#include "platform/audio/WavFile.h"
