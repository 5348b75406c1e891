// The built-in showcase: a small island with hives, flowers, bees and an interface, built in
// code, shown when the requested scene has no file yet and drawn by the render benchmark.
#pragma once

namespace engine {
class World;
}

namespace app {

// Builds the showcase into the world: island, hives with honey piles, flower patches, trees and
// logs, the bear, plots with price labels, a gate wall, bees and wasps, water with lotus leaves,
// the camera at the gameplay view and an overlay with counters, buttons and meters.
void BuildShowcase(engine::World& world);

}  // namespace app
