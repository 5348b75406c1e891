// The test world of the honey road.
#include "GameWorld.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hive/BeeController.h"

namespace game_tests {

using engine::GameObject;
using engine::Vector3;

using testing_support::Widget;

namespace {

GameObject& Child(testing_support::TestWorld& w, const std::string& name, GameObject& parent,
                  Vector3 at = {0, 0, 0}) {
    GameObject& g = w.Create(name, &parent.transform());
    g.transform().SetLocalPosition(at);
    return g;
}

}  // namespace

GameWorld::GameWorld() {
    world.SuspendLifecycle();

    // The director and the interface manager come first, as in the game scene.
    director = &Create("Director");
    ui = &director->AddComponent<game::UIManager>();
    game = &director->AddComponent<game::GamePlay>();

    GameObject& templates = Create("(templates)");
    templates.SetActive(false);
    jarTemplate = &Child(*this, "Jar", templates);
    GameObject& bee = Child(*this, "WorkerBee", templates);
    bee.AddComponent<game::BeeController>();

    // Interface: resource counters, progress ring and full-load label on an overlay canvas.
    hud = &Create("Hud");
    hud->AddComponent<engine::Canvas>();
    hud->AddComponent<engine::RectTransform>();
    GameObject& resources = Widget(*this, "Resources", *hud);
    resources.AddComponent<engine::Image>();
    for (const char* name : {"Coins", "Bees", "Lotus", "Wood"}) {
        GameObject& counter = Widget(*this, name, resources);
        counter.AddComponent<engine::Image>();
        Widget(*this, "Text", counter).AddComponent<engine::Text>();
    }
    ring = &Widget(*this, "Reload", *hud);
    Widget(*this, "Fill", *ring).AddComponent<engine::Image>().fillAmount = 0;
    ring->SetActive(false);
    maxText = &Widget(*this, "MaxText", *hud);
    maxText->AddComponent<engine::Text>().text = "MAX";
    maxText->SetActive(false);

    GameObject& sounds = Create("Sounds");
    sound = &sounds.AddComponent<game::SoundController>();
    for (int i = 0; i < 7; ++i) sounds.AddComponent<engine::AudioSource>().clip = "sound" + std::to_string(i);

    // Seven hives, each with a pile of 25 slots in a 5 x 5 grid beside it; slot 12 is the centre.
    GameObject& worldRoot = Create("World");
    hives = &Child(*this, "Hives", worldRoot);
    piles = &Child(*this, "Piles", worldRoot);
    queens = &Child(*this, "Queens", worldRoot);
    for (int i = 0; i < 7; ++i) {
        Child(*this, "Hive" + std::to_string(i), *hives, HivePosition(i));
        GameObject& pile =
            Child(*this, "Pile" + std::to_string(i), *piles, HivePosition(i) + Vector3(2, 0, 0));
        for (int s = 0; s < game::GamePlay::kSlotsPerLayer; ++s)
            Child(*this, "Slot" + std::to_string(s), pile,
                  {static_cast<float>(s % 5 - 2) * 0.15f, 0, static_cast<float>(s / 5 - 2) * 0.15f});
        GameObject& queen =
            Child(*this, "Queen" + std::to_string(i), *queens, HivePosition(i) + Vector3(-2, 0, 0));
        Child(*this, "Model", queen);
        Child(*this, "Crown", queen);
        Child(*this, "Bees", Child(*this, "Nest", queen));
    }
    flowers = &Child(*this, "Flowers", worldRoot);
    GameObject& worldCanvas = Child(*this, "WorldCanvas", worldRoot);
    worldCanvas.AddComponent<engine::Canvas>().SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    canvas_ = &worldCanvas;
    copies_ = &Child(*this, "Transparent", worldRoot);
    GameObject& jars = Child(*this, "Jars", worldRoot);

    // The player: model (body, bag, cells) and the box the jars fly into.
    player = &Create("Player");
    player->tag = "Player";
    GameObject& model = Child(*this, "Model", *player);
    model.AddComponent<engine::Animator>();
    Child(*this, "Body", model);
    Child(*this, "Bag", model).transform().SetLocalScale({0, 0, 0});
    GameObject& cells = Child(*this, "Cells", model);
    for (int k = 0; k < kCells; ++k) {
        GameObject& cell =
            Child(*this, "Cell" + std::to_string(k), cells, {0, 0.05f * static_cast<float>(k), 0});
        Child(*this, "Comb", cell).AddComponent<engine::MeshRenderer>().colors = {engine::Color{1, 1, 1, 1}};
        cell.SetActive(false);
    }
    GameObject& box = Child(*this, "Box", *player, {0, 0.2f, -0.2f});
    motion = &player->AddComponent<game::PlayerMotionController>();
    motion->maxText = maxText->GetComponent<engine::RectTransform>();
    motion->reload = ring->GetComponent<engine::RectTransform>();

    ui->resources = resources;
    game->honey = jarTemplate;
    game->bee = &bee;
    game->flowerParent = flowers->transform();
    game->canvas = worldCanvas.transform();
    game->tranparentFlowersParent = copies_->transform();
    game->orderedHoneysParent = piles->transform();
    game->beeHiveParent = hives->transform();
    game->queensParent = queens->transform();
    game->honeyParent = jars.transform();
    game->boxHolder = box.transform();
    game->player = player->transform();
}

// A test that ends without Begin leaves the lifecycle suspended by the constructor, so it is
// resumed here. After Begin this has already happened and is not repeated.
GameWorld::~GameWorld() {
    if (!begun_) world.ResumeLifecycle();
}

// Adds one object under each of the three parents, so patch, canvas fill and see-through copy
// share a child index. Adding to one of these parents elsewhere would break that match. A given
// name replaces just the patch's default name; fill and copy keep the index in theirs.
GameObject& GameWorld::AddPatch(Vector3 centre, const std::vector<Vector3>& pieces, const std::string& name) {
    // Read before the patch is created, so the first patch gets index 0 and the name Ground0.
    int index = flowers->transform().childCount();
    GameObject& patch =
        Child(*this, name.empty() ? "Ground" + std::to_string(index) : name, *flowers, centre);
    for (size_t i = 0; i < pieces.size(); ++i) {
        GameObject& piece = Child(*this, "Flower" + std::to_string(i), patch, pieces[i]);
        // The third colour is the one a harvested cell takes on, and the harvest test compares
        // with its values.
        piece.AddComponent<engine::MeshRenderer>().colors = {
            {0.2f, 0.6f, 0.2f, 1}, {0.3f, 0.7f, 0.3f, 1}, {0.9f, 0.3f, 0.5f, 1}};
    }
    GameObject& backdrop = Child(*this, "Fill" + std::to_string(index), *canvas_, centre);
    backdrop.AddComponent<engine::RectTransform>();
    backdrop.AddComponent<engine::Image>().SetEnabled(false);
    GameObject& fill = Child(*this, "Radial", backdrop);
    fill.AddComponent<engine::RectTransform>();
    fill.AddComponent<engine::Image>().fillAmount = 0;
    Child(*this, "Copy" + std::to_string(index), *copies_, centre).SetActive(false);
    return patch;
}

void GameWorld::AddFarPatches(int count) {
    for (int i = 0; i < count; ++i) AddPatch({100.0f + static_cast<float>(i), 0, 100}, 1);
}

// Spreads the pieces evenly over a full turn: four pieces land at angles of 0, 90, 180 and 270
// degrees. With zero pieces the loop body, and so the division, does not run.
GameObject& GameWorld::AddPatch(Vector3 centre, int pieces, const std::string& name) {
    std::vector<Vector3> at;
    for (int i = 0; i < pieces; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(pieces);
        at.push_back({0.2f * std::cos(a), 0, 0.2f * std::sin(a)});
    }
    return AddPatch(centre, at, name);
}

// Repeated calls do nothing, which lets a test open several patches although each Open calls this
// first.
void GameWorld::Begin() {
    if (begun_) return;
    begun_ = true;
    world.ResumeLifecycle();
}

void GameWorld::Open(int patch) {
    Begin();
    GameObject& ground = flowers->transform().GetChild(patch).gameObject();
    ground.SetActive(true);
    // AddPatch puts no FlowerScript on the ground, so this unchecked lookup relies on the
    // component being there once Begin and SetActive have run.
    ground.GetComponent<game::FlowerScript>()->isAvailable = true;
}

Vector3 GameWorld::StandPoint(int pile) const {
    return piles->transform().GetChild(pile).GetChild(12).position();
}

void GameWorld::PlacePlayer(Vector3 p) { player->transform().SetPosition(p); }

int GameWorld::SoundsPlayed(int index) const {
    int n = 0;
    for (auto& p : services.audio->played)
        if (p.clip == "sound" + std::to_string(index)) ++n;
    return n;
}

// The snapshot is taken before recording starts, so it is the state to which the first recorded
// commit applies. Clearing the list drops commits from an earlier recording, which would otherwise
// be replayed on top of it.
void GameWorld::RecordCommits() {
    auto all = services.prefs->All();
    beforeCommits_ = Stored(all.begin(), all.end());
    services.prefs->commits.clear();
    services.prefs->recordCommits = true;
}

// Replays the commits one by one, so n commits give n + 1 states. From {Money: 10}, the commits
// {Money: 11} and {Bees: 1} give {10}, then {11}, then {11, Bees: 1}.
std::vector<GameWorld::Stored> GameWorld::CrashStates() const {
    std::vector<Stored> states{beforeCommits_};
    for (auto& commit : services.prefs->commits) {
        // A copy of the latest state, so that overwriting keys leaves the earlier entry as it was.
        Stored next = states.back();
        for (auto& [key, value] : commit) next[key] = value;
        states.push_back(std::move(next));
    }
    return states;
}

engine::Transform& GameWorld::Cell(int k) const {
    return player->transform().GetChild(0).GetChild(2).GetChild(k);
}

}  // namespace game_tests
