#pragma once
// Keyed clips: the referee's clip for each call.

#include "engine/audio/AudioClip.h"
#include "game/match/EditableDictionary.h"

#include "game/match/RefereeAction.h"

#include <memory>

namespace game {

class AudioActionDictionary : public EditableDictionary<RefereeAction, std::shared_ptr<engine::AudioClip>> {};

} // namespace game
