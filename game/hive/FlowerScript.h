// A flower patch: its pieces, whether it is offered to harvesters, and its regrowth once every
// piece has been taken (a radial fill on the world canvas, then the pieces grow back).
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "game/core/IFlowerPatch.h"
#include "game/core/NearGrid.h"
#include "game/hive/LotusLeaf.h"

namespace game {

class FlowerPiece;

class FlowerScript : public engine::Component, public IFlowerPatch {
public:
    static constexpr int kLotusLeaves = 100;

    bool isAvailable = false;  // has pieces no harvester has claimed yet
    engine::Ref<engine::Image> fillImage;
    std::vector<engine::Ref<engine::GameObject>> children;
    std::vector<engine::Vector3> childrenInitialPositions;
    engine::Ref<engine::GameObject> transparentFlowers;
    std::vector<engine::Ref<LotusLeaf>> lotuses;
    bool isLotus = false;

    void Reflect(engine::Fields& f) override;

    void Initialize() override;
    void SetLotuses() override;
    // The ground was bought: the pieces grow in.
    void OpenPlane();
    // The last piece was taken: the regrowth countdown starts.
    void WaitToReset();
    void ResetLotuses();
    // The nearest piece no harvester holds, by the nearest-choice rule; null when none is in reach.
    FlowerPiece* NearestFreePiece(engine::Vector3 from, float* distance = nullptr) const;
    // The same choice among the pieces closer than reach: the piece NearestFreePiece gives when
    // that one is closer than reach, else null. Measures only the pieces near from, since a free
    // piece stands where the patch first had it.
    FlowerPiece* NearestFreePieceWithin(engine::Vector3 from, float reach, float* distance = nullptr);
    // The farthest a free piece stands from the patch's position.
    float PieceSpread();

    engine::Routine Wait();
    engine::Routine ResetPositions();

    // Regrowth countdown in seconds for a patch of this many pieces.
    static float RegrowSeconds(size_t pieces);
    // Scale the pieces grow back to for a patch at this index, size and name.
    static float RegrowScale(int index, size_t pieces, const std::string& name);

private:
    // Files the pieces where they stand when free, once per list of children.
    void FilePieces();

    NearGrid pieceGrid_;
    float pieceSpread_ = 0;
    std::vector<int> near_;  // scratch of the search
};

}  // namespace game
