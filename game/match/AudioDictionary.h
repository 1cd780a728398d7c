#pragma once
// Keyed clips: a general table of clips by name.

#include "engine/audio/AudioClip.h"
#include "game/match/EditableDictionary.h"

#include <memory>
#include <string>

namespace game {

class AudioDictionary : public EditableDictionary<std::string, std::shared_ptr<engine::AudioClip>> {};

} // namespace game
