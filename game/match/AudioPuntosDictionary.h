#pragma once
// Keyed clips: the referee's score announcements by text key ("30-15", "deuce").

#include "engine/audio/AudioClip.h"
#include "game/match/EditableDictionary.h"

#include <memory>
#include <string>

namespace game {

class AudioPuntosDictionary : public EditableDictionary<std::string, std::shared_ptr<engine::AudioClip>> {};

} // namespace game
