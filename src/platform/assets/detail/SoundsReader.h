#pragma once
// Internal (not a public header): the reader of sounds.json. It lives with the other asset readers
// because only they may use the JSON library; the SoundTable beside the SpriteTable calls it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Synth.h"

namespace tl::soundsreader {

/// Reads every entry of a sounds table. Good entries go to `out`; each fault becomes one line of
/// `errors` naming the file, the sound id and the field; an entry with a fault is left out.
void read(std::string_view json, std::string_view fileName, std::vector<SoundDef>& out,
          std::vector<std::string>& errors);

}  // namespace tl::soundsreader
