#pragma once
// The assets module, in one include: everything the game names by id, and where it comes from.
//   AssetPaths, AssetPathError     the assets root and safe resolution of data paths (AssetPaths.h)
//   AssetTable<Table, Entry>       what the sprite and sound tables share: loading, ids, errors
//                                  (AssetTable.h)
//   Sprite, SpriteDef and kinds    sprite handles and definitions, FieldTraits<Sprite> (Sprite.h)
//   SpriteTable, readPngSize       sprites.json by id, PNG header sizes (SpriteTable.h)
//   AudioClip, ClipData, kSampleRate   rendered PCM (int16 mono, 44100 Hz), FieldTraits<AudioClip>
//                                  (AudioClip.h)
//   EffectParams, MusicParams, SoundDef, renderSound, parseNotes   sound synthesis (Synth.h)
//   SoundTable                     sounds.json by id, rendered once (SoundTable.h)
//   VoiceBank                      the dialogue's spoken lines by text (VoiceBank.h)
//   parseWav, readWav              16-bit PCM WAV files into clips (WavFile.h)
// The readers of both files (the only users of the JSON library here) are internal (detail/).
#include "platform/assets/AssetPaths.h"
#include "platform/assets/AssetTable.h"
#include "platform/assets/AudioClip.h"
#include "platform/assets/SoundTable.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteTable.h"
#include "platform/assets/Synth.h"
#include "platform/assets/VoiceBank.h"
#include "platform/assets/WavFile.h"
