/*
 * Builds the process-wide context in a fixed order and answers lookups on the roster.
 * ensureInitialised fills the catalogues first and loads the save data last, so a restored
 * tournament can find its entrants. The roster is kept twice, as owning pointers and as a plain
 * view in the same order, so an index means the same table row in both. Unlike the roster, which
 * is built once, the levels are replaced by new objects whenever initLevels runs.
 */
#include "game/match/Global.h"

#include "engine/audio/AudioSource.h"

#include "engine/platform/GameServices.h"
#include "game/career/DataStore.h"
#include "game/career/OrvoScores.h"
#include "game/career/RosterTable.h"
#include "game/career/Tournament.h"
#include "game/career/VenueTable.h"
#include "game/match/Participant.h"
#include "game/presentation/Level.h"

namespace game {

namespace {

std::array<std::string, 5> venueNames() {
    std::array<std::string, 5> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = VenueTable::tournamentNames()[i];
    return names;
}

// Owns the roster entries; never shrinks, so the pointers handed out stay valid.
std::vector<std::unique_ptr<Participant>>& rosterStorage() {
    static std::vector<std::unique_ptr<Participant>> storage;
    return storage;
}

std::vector<Participant*>& rosterView() {
    static std::vector<Participant*> view;
    return view;
}

nlohmann::ordered_json aliasOrNull(const Participant* p) {
    return p ? nlohmann::ordered_json(p->alias) : nlohmann::ordered_json(nullptr);
}

} // namespace

Participant* Global::player1 = nullptr;
Participant* Global::player2 = nullptr;
int Global::level = 1;
// Runs during static initialisation, which is fine because the venue table is a constant inside a
// function and does not depend on the order in which source files are initialised.
std::array<std::string, 5> Global::tournamentNames = venueNames();
std::shared_ptr<Tournament> Global::tournament;
std::vector<std::shared_ptr<Level>> Global::levels;
// Destroying the pointer needs the complete OrvoScores type, so its header has to stay included
// here; Global.h only declares the class.
std::unique_ptr<OrvoScores> Global::mScores;
engine::Ref<engine::AudioSource> Global::musicaLoop;
bool Global::s_initialised = false;

const std::vector<Participant*>& Global::participants() { return rosterView(); }

void Global::ensureInitialised() {
    if (s_initialised) return;
    // Set first: the save data's restore builds a Tournament, which asks for the context again.
    s_initialised = true;
    level = 1;
    tournamentNames = venueNames();
    mScores = std::make_unique<OrvoScores>();
    initParticipants();
    initLevels();
    DataStore::Load();
}

void Global::initParticipants() {
    auto& storage = rosterStorage();
    // The entries survive resetForTests, so a second start-up must keep them; adding the rows
    // again would duplicate every alias and shift no pointer to the new copies.
    if (!storage.empty()) return;
    storage.reserve(RosterTable::SIZE);
    for (const auto& row : RosterTable::rows()) {
        storage.push_back(std::make_unique<Participant>(
            std::string(row.alias), std::string(row.name), row.speed, row.acc, row.risk, row.force,
            row.famousIndex, std::string(row.country), std::string(row.sexo)));
    }
    auto& view = rosterView();
    view.reserve(storage.size());
    for (auto& p : storage) view.push_back(p.get());
}

void Global::initLevels() {
    std::vector<std::shared_ptr<Level>> list;
    list.reserve(VenueTable::SIZE);
    for (const auto& row : VenueTable::rows()) {
        list.push_back(std::make_shared<Level>(std::string(row.name), std::string(row.material),
                                               std::string(row.props), std::string(row.skin)));
    }
    // The list is filled in table order, so venue n is levels[n - 1]. Anyone still holding a Level
    // from an earlier list keeps that object alive through its shared_ptr.
    levels = std::move(list);
}

Participant* Global::getParticipant(int a_participantId) {
    // A negative id becomes a huge unsigned value in the cast, so at() rejects it just as it does
    // one past the end.
    return rosterView().at(static_cast<std::size_t>(a_participantId));
}

Participant* Global::getParticipant(std::string_view a_alias) {
    for (Participant* p : rosterView())
        if (p->alias == a_alias) return p;
    return nullptr;
}

int Global::getParticipantIndex(std::string_view a_alias) {
    const auto& view = rosterView();
    for (std::size_t i = 0; i < view.size(); ++i)
        if (view[i]->alias == a_alias) return static_cast<int>(i);
    // The result alone cannot tell an unknown alias from the first entry; use getParticipant,
    // which returns null, where that matters.
    return 0;
}

// Clears only the marks a tournament leaves on the shared entries. player1 and player2 keep
// pointing where they did.
void Global::resetParticipants() {
    for (Participant* p : rosterView()) {
        p->kickedOutInRound = Participant::NOT_KICKED;
        p->isUser = false;
    }
}

nlohmann::ordered_json Global::dumpState() {
    nlohmann::ordered_json state;
    state["player1"] = aliasOrNull(player1);
    state["player2"] = aliasOrNull(player2);
    state["level"] = level;
    state["tournament"] = tournament ? tournament->dumpState() : nlohmann::ordered_json(nullptr);
    return state;
}

void Global::resetForTests() {
    player1 = nullptr;
    player2 = nullptr;
    level = 1;
    tournamentNames = venueNames();
    tournament.reset();
    levels.clear();
    mScores.reset();
    musicaLoop.reset();
    engine::GameServices::setActive(nullptr);
    resetParticipants();
    // Cleared so that the next ensureInitialised runs in full and rebuilds the levels and mScores,
    // which are empty until then.
    s_initialised = false;
}

} // namespace game
