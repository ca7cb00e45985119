#pragma once
// The assets module, in one include:
//   AssetPaths, AssetPathError     the assets root and safe resolution of data paths (AssetPaths.h)
//   Sprite, SpriteDef and kinds    sprite handles and definitions, FieldTraits<Sprite> (Sprite.h)
//   SpriteTable, readPngSize       sprites.json by id, PNG header sizes (SpriteTable.h)
// The reader of sounds.json lives here too (the JSON library stays in the asset readers); its
// table is tl::SoundTable in the audio module.
#include "platform/assets/AssetPaths.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteTable.h"
