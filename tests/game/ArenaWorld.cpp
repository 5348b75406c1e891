// The arena test world.
#include "ArenaWorld.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/arena/PlaceController.h"

namespace game_tests {

using engine::GameObject;
using engine::Vector3;

using testing_support::Make;
using testing_support::Widget;

namespace {

void Trigger(GameObject& g, float radius) {
    auto& c = g.AddComponent<engine::SphereCollider>();
    c.SetIsTrigger(true);
    c.SetRadius(radius);
}

}  // namespace

// Builds the object trees first and wires the components at the end, because the controllers take
// pointers to objects that must already exist. hud, motion and player come from the GameWorld
// base. Several lookups go by child index, so the order in which siblings are made matters. The
// constructor does not call Begin itself.
ArenaWorld::ArenaWorld(int placeCount, int flowerCount, std::vector<engine::Color> colours) {
    // The label the player and the bots copy.
    GameObject& templates = Make(*this, "(arena templates)", nullptr, {}, false);
    GameObject& label = Widget(*this, "LevelLabel", templates);
    // The text has to stay the label's first child, since LabelText reads child 0 of a bot's
    // label.
    Widget(*this, "Text", label).AddComponent<engine::Text>().text = "1";
    GameObject& labels = Widget(*this, "LevelLabels", *hud);
    motion->levelUIPrefab = &label;
    motion->levelUIParent = labels.transform();

    GameObject& root = Make(*this, "Arena", nullptr, ArenaCentre());
    GameObject& effects = Make(*this, "DeadEffects", &root);
    bots = &Make(*this, "Bots", &root);
    starts = &Make(*this, "StartPoints", &root);
    // The player starts 1.5 from the arena's centre, well inside the 3.5 ring of bot start points.
    playerStart = &Make(*this, "PlayerStart", &root, {0, 0, -1.5f});
    // One pass makes effect, bot and start point k, so the same index names matching children of
    // DeadEffects, Bots and StartPoints.
    for (int k = 0; k < kBots; ++k) {
        Make(*this, "Dead" + std::to_string(k), &effects).AddComponent<engine::ParticleSystem>();
        GameObject& bot = Make(*this, "Bot" + std::to_string(k), bots, {}, false);
        // Model is made before Hit and is therefore the bot's child 0. Under the model, Shadow is
        // child 0 and Body child 1.
        GameObject& model = Make(*this, "Model", &bot);
        model.AddComponent<engine::Animator>();
        Make(*this, "Shadow", &model);
        Make(*this, "Body", &model).AddComponent<engine::MeshRenderer>().colors = {
            {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
        Trigger(bot, 0.1f);
        auto& ai = bot.AddComponent<game::ArenaAI>();
        // The colour differs for every bot: bot 0 gets (0, 0.5, 1) and bot 10 gets (1, 0.5, 0.5),
        // so red and blue stay within 0 to 1.
        ai._enemyMaterial = {0.1f * static_cast<float>(k), 0.5f, 1.0f - 0.05f * static_cast<float>(k), 1};
        ai._hitParticle = &Make(*this, "Hit", &bot).AddComponent<engine::ParticleSystem>();
        // Start points two units apart on a ring, so no two bots touch at the start.
        float a = 6.2831853f * static_cast<float>(k) / kBots;
        // Neighbours are 2 * 3.5 * sin(pi / 11) = 1.97 apart. Start 0 is at (3.5, 0, 0) and start
        // 1 near (2.94, 0, 1.89).
        Make(*this, "Start" + std::to_string(k), starts, {3.5f * std::cos(a), 0, 3.5f * std::sin(a)});
    }

    GameObject& fieldObject = Make(*this, "Field", &root);
    places = &Make(*this, "Places", &fieldObject);
    flowerSet = &Make(*this, "Flowers", &fieldObject);
    // The integer division puts place placeCount / 2 at x = 0. With 16 places the row runs from -4
    // to 3.5, one step longer on the negative side; an odd count is symmetric.
    for (int i = 0; i < placeCount; ++i)
        Make(*this, "Place" + std::to_string(i), places,
             {0.5f * static_cast<float>(i - placeCount / 2), 0, 0});
    for (int i = 0; i < flowerCount; ++i) {
        GameObject& flower = Make(*this, "ArenaFlower" + std::to_string(i), flowerSet, {}, false);
        flower.tag = "Flower";
        flower.AddComponent<engine::MeshRenderer>().colors = {{1, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}};
        Trigger(flower, 0.05f);
    }

    // Interface: the arena button (text, badge), the end panel, the finger hint.
    button = &Widget(*this, "ArenaButton", *hud, false);
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    buttonText = &Widget(*this, "Text", *button).AddComponent<engine::Text>();
    buttonText->text = "BATTLE";
    badge = &Widget(*this, "Badge", *button);
    badge->AddComponent<engine::Image>();
    endPanel = &Widget(*this, "EndPanel", *hud, false);
    // Won must be made before Lost: the win text below is attached through the panel's child 0.
    Widget(*this, "Won", *endPanel, false);
    Widget(*this, "Lost", *endPanel, false);
    winText = &Widget(*this, "WinText", endPanel->transform().GetChild(0).gameObject())
                   .AddComponent<engine::Text>();
    overlay = &Widget(*this, "FingerOverlay", *hud, false);
    GameObject& fingerImage = Widget(*this, "Finger", *overlay);
    fingerImage.AddComponent<engine::Image>();
    battleCopy = &Widget(*this, "BattleCopy", *hud, false);
    upgradeCopy = &Widget(*this, "UpgradeCopy", *hud, false);

    GameObject& controller = Make(*this, "ArenaController", nullptr);
    arena = &controller.AddComponent<game::ArenaEnemiesController>();
    timer = &controller.AddComponent<game::Timer>();
    field = &controller.AddComponent<game::ArenaFlowers>();
    arena->_player = player->transform();
    arena->_playerStartPosition = playerStart->transform();
    arena->_enemiesParent = bots->transform();
    arena->_enemyPositionsParent = starts->transform();
    arena->_endPanel = endPanel;
    arena->_IOButton = button;
    arena->_IORewardedButton = badge;
    arena->_winText = winText;
    // The timer is given the button's own text, so the "BATTLE" caption and the timer share one
    // Text component.
    timer->_timeText = buttonText;
    field->_placesParent = places->transform();
    field->_flowersParent = flowerSet->transform();
    // The parameter was taken by value and this is its last use, so the list can be moved into the
    // field.
    field->_flowerMaterials = std::move(colours);

    finger = &hud->AddComponent<game::FingerTutorial>();
    // No RectTransform is added in this constructor; these lookups rely on Widget having supplied
    // one.
    finger->_fingerUI = fingerImage.GetComponent<engine::RectTransform>();
    finger->_BattleUI = battleCopy->GetComponent<engine::RectTransform>();
    finger->_UpgradeUI = upgradeCopy->GetComponent<engine::RectTransform>();
    finger->_minScale = 0.8f;
    finger->_maxScale = 1.2f;
}

// Relies on bots being the sole children of their parent, in creation order. k must lie in 0 to
// kBots - 1.
GameObject& ArenaWorld::Bot(int k) const { return bots->transform().GetChild(k).gameObject(); }

game::ArenaAI& ArenaWorld::Ai(int k) const { return *Bot(k).GetComponent<game::ArenaAI>(); }

// Tests each bot's own active flag, not that of its parents, and returns the bots in index order.
std::vector<GameObject*> ArenaWorld::ActiveBots() const {
    std::vector<GameObject*> out;
    for (int k = 0; k < kBots; ++k)
        if (Bot(k).activeSelf()) out.push_back(&Bot(k));
    return out;
}

// Walks the flower parent's current children, so a flower moved under another parent is not
// listed.
std::vector<GameObject*> ArenaWorld::ActiveFlowers() const {
    std::vector<GameObject*> out;
    for (engine::Transform& f : flowerSet->transform().children())
        if (f.gameObject().activeSelf()) out.push_back(&f.gameObject());
    return out;
}

// Places are built without a PlaceController, and one that has none counts as free rather than as
// an error.
int ArenaWorld::TakenPlaces() const {
    int n = 0;
    for (engine::Transform& p : places->transform().children())
        if (auto* c = p.gameObject().GetComponent<game::PlaceController>(); c && !c->IsEmpty) ++n;
    return n;
}

// A bot that has no label yet gives an empty string, so tests can compare the text without a null
// check.
std::string ArenaWorld::LabelText(const game::ArenaAI& bot) const {
    if (!bot._levelUI) return "";
    return bot._levelUI->transform().GetChild(0).gameObject().GetComponent<engine::Text>()->text;
}

// The new object has no parent, which makes the position a world position. The duellist starts
// able to fight, and the level given here replaces its default of 1.
Duellist& ArenaWorld::AddDuellist(Vector3 at, int32_t level) {
    GameObject& g = Make(*this, "Duellist", nullptr, at);
    Trigger(g, 0.1f);
    auto& d = g.AddComponent<Duellist>();
    d.level = level;
    return d;
}

}  // namespace game_tests
