#pragma once
// A real referee in a bare runtime: no match screen, ball, camera or crowd, so its calls
// and scores can be driven directly and nothing else reacts. Two roster entries are the
// players, the game context's client is a signed-in recording fake, and every call the
// referee takes is recorded. Its announcement table holds every key the match scene has,
// each clip named after its key, so the clip waiting on its first source shows what is
// about to be said.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "assets/audio/VoiceKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/match/Referee.h"
#include "tests/game/career/support/CareerFixture.h"

namespace game::testing {

class LoneRefereeFixture : public CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        services = &initialiseWithFake();
        p1 = Global::player1 = Global::getParticipant(0);
        p2 = Global::player2 = Global::getParticipant(7);
        runtime = std::make_unique<engine::Runtime>();
        freshReferee();
    }

    // A new referee at the start of a match (table rows each take one).
    void freshReferee() {
        auto& object = runtime->createObject("Referee");
        referee = &object.addComponent<Referee>();
        voice = &object.addComponent<engine::AudioSource>();
        object.addComponent<engine::AudioSource>();
        for (const auto& line : VoiceKeys::scores) {
            referee->puntosDic.keys.emplace_back(line.key);
            referee->puntosDic.values.push_back(engine::AudioClip::silent(std::string(line.key), 1.0f));
        }
        referee->puntosDic.ready = true;
        referee->puntosDic.onAfterDeserialize();
        referee->startNewMatch();
        calls.clear();
        referee->onCallTaken = [this](const RefereeCallInfo& c) { calls.push_back(c); };
    }

    void TearDown() override {
        runtime.reset();
        CareerFixture::TearDown();
    }

    Participant* other(Participant* p) const { return p == p1 ? p2 : p1; }

    // One character per call, as the rally rules would make it:
    //   '1' the opponent's shot goes out (a point for the user)
    //   '2' the user's shot goes out (a point for the opponent)
    //   'a' an ace by the user (the opponent fails to return a good serve)
    //   'd' a rally the user wins by a double bounce on the opponent's side
    //   'f' a fault by the server, 'l' a let by the server
    void play(std::string_view script) {
        for (char c : script) {
            switch (c) {
            case '1': referee->takeAction(RefereeAction::Out, p2, false); break;
            case '2': referee->takeAction(RefereeAction::Out, p1, false); break;
            case 'a': referee->takeAction(RefereeAction::In, p2, true); break;
            case 'd': referee->takeAction(RefereeAction::In, p2, false); break;
            case 'f': referee->takeAction(RefereeAction::Fault, referee->servePlayer, false); break;
            case 'l': referee->takeAction(RefereeAction::Let, referee->servePlayer, false); break;
            default: ADD_FAILURE() << "unknown script character " << c;
            }
        }
    }

    // The announcement waiting to be said on the first source ("" when none).
    std::string pendingAnnouncement() const {
        return voice->waitingToStart() && voice->clip ? voice->clip->name : std::string();
    }

    std::unique_ptr<engine::Runtime> runtime;
    Referee* referee = nullptr;
    engine::AudioSource* voice = nullptr;
    Participant* p1 = nullptr;
    Participant* p2 = nullptr;
    FakeGameServices* services = nullptr;
    std::vector<RefereeCallInfo> calls;
};

} // namespace game::testing
