#pragma once
// Keyed clips: a clip per score step.

#include "engine/audio/AudioClip.h"
#include "game/match/EditableDictionary.h"

#include "game/match/Score.h"

#include <memory>

namespace game {

class AudioScoreDictionary : public EditableDictionary<Score, std::shared_ptr<engine::AudioClip>> {};

} // namespace game
