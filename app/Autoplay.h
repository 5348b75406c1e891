// A headless run played by the player bot (app/autoplay/AutoPlayer): until a world is open, for
// a time, or until the bot is stuck.
#pragma once

#include <string>
#include <vector>

#include "app/ServicesSetup.h"
#include "app/autoplay/AutoPlayer.h"

namespace app {

// What one bot run saw, sampled as it played: the material of the balance report.
struct AutoplayRecord {
    struct Sample {
        double time;  // game seconds
        int coins, wood, lotus;
    };
    std::string style;
    unsigned seed = 0;
    bool stuck = false;
    std::string stuckAt;  // where and what, when stuck
    double gameSeconds = 0, wallSeconds = 0;
    std::vector<double> worldTimes;  // game seconds to open world 1, 2, ...
    std::vector<AutoPlayer::Purchase> purchases;
    std::vector<Sample> samples;  // one a game minute
    double idleSeconds = 0;
    int rewardedTaken = 0, arenaStarted = 0, arenaWon = 0, arenaLost = 0;
    int adBreaks = 0, adBreaksBeforeWorld1 = -1, interstitials = 0, rewardedShown = 0, audioAds = 0;
    int waspRaids = 0, beesStunned = 0;
    struct Wait {
        double start, seconds;
        int world;
        float x, z;
    };
    std::vector<Wait> longestWaits;  // the longest stretches with nothing bought
};

// Plays the loaded game scene with the bot until options.untilWorld is open or
// options.untilMinutes of game time have passed, stepping the world at options.frameTime.
// Returns 0, or 1 when the bot was stuck for five minutes of game time (the message says where
// it stood and what it tried); fills record when given.
int PlayAutoplay(engine::World& world, engine::SceneLoader& loader, RuntimeServices& services,
                 const Options& options, AutoplayRecord* record = nullptr);

}  // namespace app
