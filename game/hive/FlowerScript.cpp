// Flower patches: set-up, opening and regrowth.
#include "game/hive/FlowerScript.h"

#include <limits>

#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "game/core/GamePlay.h"
#include "game/core/NearestChoice.h"
#include "game/hive/FlowerPiece.h"

namespace game {

// Takes a patch through its cycle of harvest and regrowth. Initialize records the pieces and adds
// their FlowerPiece components, which SetLotuses then looks up, so it has to run first. OpenPlane
// goes straight to growing the pieces in, while WaitToReset runs the radial fill first and then
// joins the same ResetPositions routine. That routine frees the pieces, offers the patch again and
// wakes the bees.
void FlowerScript::Reflect(engine::Fields& f) {
    f("isAvailable", isAvailable);
    f("fillImage", fillImage);
    f("children", children);
    f("childrenInitialPositions", childrenInitialPositions);
    f("transparentFlowers", transparentFlowers);
    f("lotuses", lotuses);
    f("isLotus", isLotus);
}

void FlowerScript::Initialize() {
    // Both lists are filled in step, so one index finds a piece and its resting place even while
    // the piece hangs under another parent.
    children.clear();
    childrenInitialPositions.clear();
    for (engine::Transform& piece : transform().children()) {
        children.emplace_back(piece.gameObject());
        piece.gameObject().AddComponent<FlowerPiece>();
        childrenInitialPositions.push_back(piece.localPosition);
    }
    isAvailable = false;

    // The canvas and the see-through copies have one child per patch, at the patch's index.
    int k = transform().GetSiblingIndex();
    GamePlay* director = GamePlay::instance;
    engine::Transform* canvas = director ? director->canvas.get() : nullptr;
    if (canvas && k < canvas->childCount() && canvas->GetChild(k).childCount() > 0)
        fillImage = canvas->GetChild(k).GetChild(0).gameObject().GetComponent<engine::Image>();
    engine::Transform* copies = director ? director->tranparentFlowersParent.get() : nullptr;
    if (copies && k < copies->childCount()) transparentFlowers = copies->GetChild(k).gameObject();
}

void FlowerScript::SetLotuses() {
    isLotus = true;
    // Leaf and piece are paired by index: leaf 7 goes with piece 7. A slot without a grass child
    // stays null.
    lotuses.assign(kLotusLeaves, {});
    GamePlay* director = GamePlay::instance;
    engine::Transform* grass = director ? director->grassOfLotus.get() : nullptr;
    for (int index = 0; index < kLotusLeaves; ++index) {
        if (grass && index < grass->childCount())
            lotuses[static_cast<size_t>(index)] =
                grass->GetChild(index).gameObject().GetComponent<LotusLeaf>();
        // Skips only the pairing, so the remaining leaves are still collected for ResetLotuses
        // when the patch has fewer pieces than leaves.
        if (index >= transform().childCount()) continue;
        if (auto* piece = transform().GetChild(index).gameObject().GetComponent<FlowerPiece>()) {
            piece->isLotus = true;
            piece->lotusLeaf = lotuses[static_cast<size_t>(index)];
        }
    }
}

void FlowerScript::OpenPlane() { StartRoutine(ResetPositions()); }

void FlowerScript::WaitToReset() { StartRoutine(Wait()); }

// The limit is inclusive: 50 pieces take 30 s, 51 take 70 s.
float FlowerScript::RegrowSeconds(size_t pieces) { return pieces <= 50 ? 30.0f : 70.0f; }

// Index 20 wins over the other tests. For the rest, index 3 with 50 pieces gives 1.2, with 49
// pieces 1.0, and index 16 gives 1.0 at any size.
float FlowerScript::RegrowScale(int index, size_t pieces, const std::string& name) {
    if (index == 20) return 1.2f;
    return index < 16 && pieces >= 50 && name != "Lotus" ? 1.2f : 1.0f;
}

engine::Routine FlowerScript::Wait() {
    if (transparentFlowers) transparentFlowers->SetActive(true);
    // The background image of the fill sits on the fill's parent.
    engine::Ref<engine::Image> fill = fillImage;
    // Looked up afresh at each call, because the fill or its parent may be gone when the countdown
    // ends.
    auto background = [fill]() -> engine::Image* {
        engine::Transform* parent = fill ? fill->transform().parent() : nullptr;
        return parent ? parent->gameObject().GetComponent<engine::Image>() : nullptr;
    };
    if (engine::Image* bg = background()) bg->SetEnabled(true);
    if (fill) {
        engine::Ref<FlowerScript> self(this);
        engine::Tweens::Fill(*fill, 1, RegrowSeconds(children.size())).OnComplete([self, fill, background] {
            // Emptied here so that the next countdown has a full circle to fill.
            if (fill) fill->fillAmount = 0;
            if (engine::Image* bg = background()) bg->SetEnabled(false);
            if (self) self->StartRoutine(self->ResetPositions());
        });
    }
    // The one suspension point, which makes this function a coroutine. The regrowth itself is
    // carried on by the tween's callback.
    co_await engine::NextFrame{};
}

engine::Routine FlowerScript::ResetPositions() {
    isAvailable = false;
    float s = RegrowScale(transform().GetSiblingIndex(), children.size(), gameObject().name);
    for (size_t i = 0; i < children.size(); ++i) {
        engine::GameObject* piece = children[i].get();
        if (!piece) continue;
        engine::Transform& t = piece->transform();
        // A worker bee may still hold the piece.
        if (t.parent() != &transform()) t.SetParent(&transform(), true);
        piece->SetActive(true);
        t.SetLocalScale({0, 0, 0});
        t.SetLocalPosition(childrenInitialPositions[i]);
        t.SetLocalEulerAngles({0, 0, 20});
        engine::Tweens::LocalScale(t, {s, s, s}, 2);
    }
    if (transparentFlowers) transparentFlowers->SetActive(false);
    ResetLotuses();
    co_await engine::Seconds{2.2f};
    for (auto& piece : children) {
        if (!piece) continue;
        if (auto* p = piece->GetComponent<FlowerPiece>()) p->occupied = p->taken = false;
    }
    isAvailable = true;
    if (GamePlay::instance) GamePlay::instance->AwakeBees();
}

void FlowerScript::ResetLotuses() {
    if (!isLotus) return;
    for (auto& leaf : lotuses) {
        if (!leaf) continue;
        leaf->gameObject().SetActive(true);
        leaf->canCut = false;
        leaf->transform().SetLocalScale({0, 0, 0});
        engine::Tweens::LocalScale(leaf->transform(), {1, 1, 1}, 2);
    }
}

HIVE_COMPONENT(FlowerScript)

[[maybe_unused]] static const bool hiveFlowerPatchMaker = [] {
    IFlowerPatch::addTo = [](engine::GameObject& patch) -> IFlowerPatch& {
        return patch.AddComponent<FlowerScript>();
    };
    return true;
}();

FlowerPiece* FlowerScript::NearestFreePiece(engine::Vector3 from, float* distance) const {
    NearestChoice<FlowerPiece> nearest;
    for (auto& child : children) {
        auto* piece = child ? child->GetComponent<FlowerPiece>() : nullptr;
        // A piece is ruled out from the moment its harvest begins, since occupied is tested and
        // not taken.
        if (piece && !piece->occupied)
            nearest.Offer(piece, glm::distance(from, child->transform().position()));
    }
    if (distance) *distance = nearest.distance;
    return nearest.chosen;
}

void FlowerScript::FilePieces() {
    std::vector<engine::Vector3> spots;
    spots.reserve(children.size());
    pieceSpread_ = 0;
    const engine::Vector3 centre = transform().position();
    for (size_t i = 0; i < children.size(); ++i) {
        engine::Vector3 spot(std::numeric_limits<float>::quiet_NaN());
        // Where a free piece stands: its first place under the patch, to which regrowth returns it.
        if (i < childrenInitialPositions.size())
            spot = transform().TransformPoint(childrenInitialPositions[i]);
        else if (children[i])
            spot = children[i]->transform().position();
        spots.push_back(spot);
        if (float d = glm::distance(centre, spot); d > pieceSpread_) pieceSpread_ = d;
    }
    pieceGrid_.Build(spots, 0.3f);
}

FlowerPiece* FlowerScript::NearestFreePieceWithin(engine::Vector3 from, float reach, float* distance) {
    if (pieceGrid_.size() != children.size()) FilePieces();
    near_.clear();
    pieceGrid_.Near(from, reach, near_);
    NearestChoice<FlowerPiece> nearest;
    for (int i : near_) {
        auto& child = children[static_cast<size_t>(i)];
        auto* piece = child ? child->GetComponent<FlowerPiece>() : nullptr;
        if (!piece || piece->occupied) continue;
        const float d = glm::distance(from, child->transform().position());
        if (d < reach) nearest.Offer(piece, d);
    }
    if (distance) *distance = nearest.distance;
    return nearest.chosen;
}

float FlowerScript::PieceSpread() {
    if (pieceGrid_.size() != children.size()) FilePieces();
    return pieceSpread_;
}

}  // namespace game
