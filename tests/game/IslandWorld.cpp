// The island test world of the progression tests.
#include "IslandWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/enemies/FighterBee.h"
#include "game/hive/LotusLeaf.h"
#include "game/monetised/RewardScript.h"

namespace game_tests {

using engine::GameObject;
using engine::Vector3;

using testing_support::Make;
using testing_support::Widget;

namespace {

// A group with one child per world slot; only child 0 starts shown when asked.
GameObject& Slots(testing_support::TestWorld& w, const std::string& name, GameObject& parent,
                  bool firstShown) {
    // The child index is the world's number. Slots stand 10 apart along x, so slot 2 is at x 20, z
    // 40.
    GameObject& group = Make(w, name, &parent);
    for (int i = 0; i < IslandWorld::kWorlds; ++i)
        Make(w, name + std::to_string(i), &group, {static_cast<float>(i) * 10, 0, 40}, firstShown && i == 0);
    return group;
}

// A row of upgrade buttons (background image and button; icon at child 0, price at child 1),
// their level texts and, at child 4 of the tab, one indicator group per button.
void UpgradeTab(testing_support::TestWorld& w, GameObject& tab, int buttons,
                engine::Ref<engine::Transform>& row, engine::Ref<engine::Transform>& levels) {
    // Children are found by index, so the order made here matters: title 0, buttons 1, levels 2,
    // frame 3, indicators 4. Title and frame have no content and just hold their places.
    Widget(w, "Title", tab);
    GameObject& r = Widget(w, "Buttons", tab);
    GameObject& l = Widget(w, "Levels", tab);
    Widget(w, "Frame", tab);
    GameObject& indicators = Widget(w, "Indicators", tab);
    for (int i = 0; i < buttons; ++i) {
        GameObject& b = Widget(w, "Button" + std::to_string(i), r);
        // The sprite "scene" is none of the looks the interface hands out, so a test can tell a
        // button that was given a look from one never touched.
        b.AddComponent<engine::Image>().sprite = "scene";
        b.AddComponent<engine::Button>();
        Widget(w, "Icon", b).AddComponent<engine::Image>().sprite = "scene";
        Widget(w, "Price", b).AddComponent<engine::Text>();
        Widget(w, "Level" + std::to_string(i), l).AddComponent<engine::Text>();
        Widget(w, "Arrow", Widget(w, "Indicator" + std::to_string(i), indicators));
    }
    row = r.transform();
    levels = l.transform();
}

}  // namespace

IslandWorld::IslandWorld() {
    GameObject& island = Make(*this, "Island", nullptr);

    // Price labels: each a group with its text and icon, hidden until a plot takes it.
    labels = &Make(*this, "Labels", &island);
    for (int i = 0; i < kLabels; ++i) {
        GameObject& group = Make(*this, "Label" + std::to_string(i), labels, {0, 0, 0}, false);
        Make(*this, "Text", &group).AddComponent<engine::Text>();
        Make(*this, "Icon", &group).AddComponent<engine::Image>().sprite = "coin";
    }

    groundPlots = &Make(*this, "GroundPlots", &island);
    // The single gates come before the covers, so a restored world hides a paired plot's cover
    // before that plot would set itself up.
    openLevels = &Make(*this, "OpenLevels", &island);
    covers = &Slots(*this, "Cover", island, true);
    hivePlotGroups = &Slots(*this, "HivePlots", island, true);
    worldShops = &Slots(*this, "Shop", island, false);
    bridges = &Slots(*this, "Bridge", island, false);
    queenPlots = &Slots(*this, "QueenPlot", island, false);
    generalPlots = &Slots(*this, "GeneralPlot", island, false);
    generals = &Slots(*this, "General", island, false);
    for (engine::Transform& general : generals->transform().children())
        for (int k = 0; k < 4; ++k) Make(*this, "Part" + std::to_string(k), &general.gameObject());
    fighters = &Make(*this, "Fighters", &island);
    booster = &Make(*this, "Booster", &island);
    GameObject& wallsRoot = Make(*this, "Walls", &island);
    for (int i = 0; i < 2 * (kWorlds - 1); ++i)
        walls.push_back(
            &Make(*this, "Wall" + std::to_string(i), &wallsRoot, {static_cast<float>(i), 0.5f, 0}));
    grass = &Make(*this, "LotusGrass", &island, {0, 0, 0}, false);
    for (int i = 0; i < 100; ++i)
        Make(*this, "Leaf" + std::to_string(i), grass).AddComponent<game::LotusLeaf>();

    // The world groups that SetLevel shows.
    GameObject& levels = Make(*this, "Levels", &island);
    engine::Ref<engine::Transform>* perWorld[] = {&game->trees, &game->stones, &game->planes, &game->borders,
                                                  &game->grounds};
    const char* names[] = {"Trees", "Stones", "Planes", "Borders", "Grounds"};
    for (int k = 0; k < 5; ++k) *perWorld[k] = Slots(*this, names[k], levels, true).transform();

    // Templates: the fighter bee, and the worker bee's parts by child index.
    GameObject& templates = Make(*this, "(island templates)", nullptr, {0, 0, 0}, false);
    fighterTemplate = &Make(*this, "Fighter", &templates);
    fighterTemplate->AddComponent<game::FighterBee>();
    GameObject& bee = *game->bee;
    Make(*this, "Model", &bee).AddComponent<engine::Animator>();
    Make(*this, "Wings", &bee);
    Make(*this, "Body", &bee);
    Make(*this, "Sting", &bee);
    Make(*this, "Holder", &bee);
    GameObject& stack = Make(*this, "Cells", &bee);
    for (int k = 0; k < 12; ++k) {
        GameObject& cell = Make(*this, "Cell" + std::to_string(k), &stack);
        cell.transform().SetLocalScale({0, 0, 0});
        Make(*this, "Comb", &cell).AddComponent<engine::MeshRenderer>().colors = {engine::Color{1, 1, 1, 1}};
    }
    Make(*this, "Stun", &bee, {0, 0, 0}, false).AddComponent<engine::ParticleSystem>();
    Make(*this, "Heal", &bee).AddComponent<engine::ParticleSystem>();

    // The player is felt by the plots' triggers; its model cheers when a world opens.
    player->AddComponent<engine::SphereCollider>().SetRadius(0.05f);
    player->transform().GetChild(0).gameObject().AddComponent<engine::Animator>();

    // The rewarded offers the ground purchases reveal.
    GameObject& offers = Widget(*this, "Offers", *hud);
    rewards = &offers.AddComponent<game::RewardScript>();
    for (const char* name : {"Money", "Boost", "Wood", "Lotus"}) {
        GameObject& button = Widget(*this, name, offers);
        button.AddComponent<engine::Image>();
        engine::Button& b = button.AddComponent<engine::Button>();
        button.SetActive(false);
        std::string n = name;
        (n == "Money"   ? rewards->addMoneyButton
         : n == "Boost" ? rewards->boostButton
         : n == "Wood"  ? rewards->woodButton
                        : rewards->addLotusButton) = b;
    }

    // Interface: upgrade shop with its two tabs, settings panel, dimmer, boost countdown box.
    dimmer = &Widget(*this, "Dimmer", *hud);
    dimmer->SetActive(false);
    shop = &Widget(*this, "Shop", *hud);
    shop->SetActive(false);
    playerTab = &Widget(*this, "PlayerTab", *shop);
    workerTab = &Widget(*this, "WorkerTab", *shop);
    workerTab->SetActive(false);
    UpgradeTab(*this, *playerTab, 4, ui->playerUpgrades, ui->playerLevels);
    UpgradeTab(*this, *workerTab, 3, ui->workerUpgrades, ui->workerLevels);
    settings = &Widget(*this, "Settings", *hud);
    settings->SetActive(false);
    for (const char* name : {"Sound", "Haptic"}) {
        GameObject& frame = Widget(*this, std::string(name) + "Switch", *settings);
        frame.AddComponent<engine::Image>().sprite = "on";
        GameObject& toggle = Widget(*this, "Toggle", frame);
        (std::string(name) == "Sound" ? ui->soundToggle : ui->hapticToggle) = toggle;
    }
    timerBox = &Widget(*this, "Timer", *hud);
    timerBox->transform().SetLocalPosition(
        {400, timerBox->transform().localPosition.y, timerBox->transform().localPosition.z});
    GameObject& timerText = Widget(*this, "Time", *timerBox);
    ui->timerText = &timerText.AddComponent<engine::Text>();
    GameObject& upgradeButton = Widget(*this, "UpgradeButton", *hud);
    upgradeButton.AddComponent<engine::Image>();
    upgradeButton.SetActive(false);

    ui->settingsPanel = settings;
    ui->settingsBG = dimmer;
    ui->upgradePanel = shop;
    ui->playerPanel = playerTab;
    ui->workerPanel = workerTab;
    ui->upgradeButton = upgradeButton;
    ui->timer = timerBox->transform();
    ui->on = "on";
    ui->off = "off";
    ui->rewardButton = {"ad-background", "coin-background", "max-background"};
    ui->rewardIcon = {"ad-icon", "coin-icon"};

    game->textParent = labels->transform();
    game->shopPlanes = groundPlots->transform();
    game->openBeehive = hivePlotGroups->transform();
    game->openQueens = queenPlots->transform();
    game->openGeneralsParent = generalPlots->transform();
    game->generalsParent = generals->transform();
    game->newWorldsParent = covers->transform();
    game->worldShop = worldShops->transform();
    game->bridges = bridges->transform();
    game->generalBeesParent = fighters->transform();
    game->generalBeePrefab = fighterTemplate;
    game->booster = booster->transform();
    game->homesParent = hives->transform();
    game->grassOfLotus = grass->transform();
    for (GameObject* wall : walls) game->walls.emplace_back(wall);
}

// The position is set in world space after parenting, so a plot put under a slot at x 10, z 40
// still ends up exactly at the given point.
game::ShopPlane& IslandWorld::AddPlot(GameObject& parent, int id, int price, Vector3 at,
                                      const std::string& name) {
    GameObject& g = Make(*this, name, &parent);
    g.transform().SetPosition(at);
    return MakePlot(g, id, price);
}

game::ShopPlane& IslandWorld::MakePlot(GameObject& object, int id, int price) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({0.4f, 0.2f, 0.4f});
    auto& plot = object.AddComponent<game::ShopPlane>();
    plot.id = id;
    plot.price = price;
    return plot;
}

game::ShopPlane& IslandWorld::AddGroundPlot(int n, int price, Vector3 at, const std::string& tag) {
    // Hidden fillers take the free places below n: a first call with n = 5 makes Unused0 to
    // Unused4 and then the plot as child 5. Calls must go in rising order of n, because a later
    // call with n = 2 would add no filler and put its plot at child 6.
    while (groundPlots->transform().childCount() < n)
        Make(*this, "Unused" + std::to_string(groundPlots->transform().childCount()), groundPlots, {0, 0, 0},
             false);
    game::ShopPlane& plot =
        AddPlot(*groundPlots, game::ShopPlane::Ground, price, at, "Ground" + std::to_string(n));
    plot.gameObject().tag = tag.empty() ? "Untagged" : tag;
    return plot;
}

void IslandWorld::StandOn(const game::ShopPlane& plot) { PlacePlayer(plot.transform().position()); }

// A place far from the slots built here, so the player is off their plots. A test should not put a
// plot of its own there.
void IslandWorld::Leave() { PlacePlayer({-50, 0, -50}); }

// Only sets the input and runs no frame, so it takes effect with the next frame and lasts until it
// is called again.
void IslandWorld::HoldFinger(bool held) {
    world.input().pointerHeld = held;
    world.input().pointer = {640, 360};
}

// Counts units from what is paid at the time of the call: with 5 paid and units 3 the target is 8.
// The comparison is "at least" because one frame may pay several units. Returns -1 if the limit
// runs out, and those frames have then still passed.
int IslandWorld::FramesUntilPaid(const game::ShopPlane& plot, int units, int limit) {
    int target = plot.payedCoins + units;
    for (int f = 1; f <= limit; ++f) {
        Frames(1);
        if (plot.payedCoins >= target) return f;
    }
    return -1;
}

std::string IslandWorld::Label(const game::ShopPlane& plot) const {
    // A plot without a label gives a fixed text instead of a null access, so a failed check prints
    // something readable.
    return plot.amountText ? plot.amountText->text : "<no label>";
}

// Copies the stored whole numbers for a restart test. Call it before the next world's Begin, so
// that world starts up with them. Keys that only the next world has are kept.
void IslandWorld::CopyStoreTo(GameWorld& next) const {
    for (auto& [key, value] : services.prefs->All()) next.services.prefs->SetInt(key, value);
}

}  // namespace game_tests
