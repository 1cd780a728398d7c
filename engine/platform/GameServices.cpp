/*
 * Holds the one active client in a function-local static, which is built on first use and stays
 * empty until setActive.
 */
#include "engine/platform/GameServices.h"

namespace engine {

namespace {
std::shared_ptr<GameServices>& activeServices() {
    static std::shared_ptr<GameServices> services;
    return services;
}
} // namespace

GameServices* GameServices::active() { return activeServices().get(); }

void GameServices::setActive(std::shared_ptr<GameServices> services) {
    activeServices() = std::move(services);
}

} // namespace engine
