// The showcase: a small island with hives, flowers, bees and an interface, built in code for the
// render benchmark.
#pragma once

namespace engine {
class World;
}

namespace showcase {

// Builds the showcase into the world: island, hives with honey piles, flower patches, trees and
// logs, the bear, plots with price labels, a gate wall, bees and wasps, water with lotus leaves,
// the camera at the gameplay view and an overlay with counters, buttons and meters.
void BuildShowcase(engine::World& world);

}  // namespace showcase
