// The player bot: looks, decides, and drags or clicks.
#include "app/autoplay/AutoPlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace app {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr double kDecideEvery = 0.25;  // game seconds between looks at the whole island
constexpr double kGiveUpAfter = 6;     // a target not reached or not acting in this long is skipped
constexpr double kSkipFor = 20;        // ... for this long
constexpr float kStick = 90;           // pixels from the joystick base: full speed

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool ShownObject(const GameObject& go) { return go.activeInHierarchy() && !go.destroying(); }

// Shown, and so is every object above it.
bool ShownWithParents(const GameObject& go) {
    for (const engine::Transform* t = &go.transform(); t; t = t->parent())
        if (!ShownObject(t->gameObject())) return false;
    return true;
}

// "12/50" → 12 and 50; "Free" → 0 and 0.
bool ParseLabel(const std::string& text, int& received, int& price) {
    if (text == "Free") {
        received = price = 0;
        return true;
    }
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    const char* s = text.data();
    auto a = std::from_chars(s, s + slash, received);
    auto b = std::from_chars(s + slash + 1, s + text.size(), price);
    return a.ec == std::errc() && b.ec == std::errc();
}

std::optional<PlotKind> KindOf(const GameObject& go) {
    const std::string& n = go.name;
    const engine::Transform* parent = go.transform().parent();
    static const std::string none;
    const std::string& parentName = parent ? parent->gameObject().name : none;
    if (n.starts_with("GroundPlot")) return PlotKind::Ground;
    if (n.starts_with("OpenQueen")) return PlotKind::Queen;
    if (n.starts_with("OpenGeneral")) return PlotKind::General;
    if (n == "BeePlot") return PlotKind::Bee;
    if (n == "FighterPlot") return PlotKind::Fighter;
    if (n == "BoostPlot") return PlotKind::Boost;
    if (n.starts_with("Gate") || parentName.starts_with("WorldShop")) return PlotKind::Gate;
    if (parentName.starts_with("OpenBeehive")) return PlotKind::Hive;
    return std::nullopt;
}

}  // namespace

const char* PlotKindName(PlotKind kind) {
    static const char* names[] = {"ground", "hive", "queen", "general", "bee", "fighter", "gate", "boost"};
    return names[static_cast<int>(kind)];
}

std::vector<GameObject*> WorkerBees(engine::World& world) {
    std::vector<GameObject*> bees;
    auto add = [&](engine::Transform& holder) {
        for (engine::Transform& b : holder.children())
            if (ShownObject(b.gameObject())) bees.push_back(&b.gameObject());
    };
    if (GameObject* placed = world.FindPath("PreplacedBees")) add(placed->transform());
    if (GameObject* queens = world.FindPath("Queens"))
        for (engine::Transform& queen : queens->transform().children())
            if (queen.childCount() > 2 && queen.GetChild(2).childCount() > 0)
                add(queen.GetChild(2).GetChild(0));
    return bees;
}

bool Stunned(const GameObject& bee) {
    const engine::Transform& t = bee.transform();
    auto* anim = t.childCount() ? t.GetChild(0).gameObject().GetComponent<engine::Animator>() : nullptr;
    return anim && anim->GetBool("Stun");
}

const std::vector<PlayStyle>& PlayStyles() {
    using K = PlotKind;
    static const std::vector<PlayStyle> styles = {
        {.name = "careful",
         .order = {K::Ground, K::Hive, K::Queen, K::General, K::Gate, K::Bee, K::Fighter, K::Boost},
         .takeRewarded = true,
         .jarsBeforeCashOut = 10,
         .mostBeesPerQueen = 6,
         .arena = true,
         .arenaWhenSaving = true},
        {.name = "hasty",
         .order = {K::Ground, K::Hive, K::Queen, K::General, K::Gate, K::Bee, K::Fighter, K::Boost},
         .nearestAffordable = true,
         .takeRewarded = true,
         .jarsBeforeCashOut = 3,
         .mostBeesPerQueen = 12,
         .upgrades = false,
         .arena = true,
         .arenaSkipAfter = 120},
        {.name = "no-ads",
         .order = {K::Ground, K::Hive, K::Queen, K::General, K::Gate, K::Bee, K::Fighter},
         .takeRewarded = false,
         .jarsBeforeCashOut = 10,
         .mostBeesPerQueen = 6,
         .arena = true},
    };
    return styles;
}

const PlayStyle* FindPlayStyle(const std::string& name) {
    for (const PlayStyle& s : PlayStyles())
        if (s.name == name) return &s;
    return nullptr;
}

AutoPlayer::AutoPlayer(engine::World& world, const PlayStyle& style)
    : world_(world), style_(style), dismisser_(world) {}

void AutoPlayer::SetResting(bool resting) {
    resting_ = resting;
    steering_ = false;
    clickFrames_ = 0;
}

bool AutoPlayer::Visible(GameObject& go) const {
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!rect || !ShownObject(go)) return false;
    GameObject* hit = world_.ui().HitTest(rect->ScreenRect().center());
    return hit && hit->transform().IsChildOf(go.transform());
}

bool AutoPlayer::Shown(const std::string& path) const {
    GameObject* go = world_.FindPath(path);
    return go && ShownObject(*go);
}

int AutoPlayer::CounterText(const std::string& path) const {
    GameObject* go = world_.FindPath(path);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!text) return 0;
    int value = 0;
    std::from_chars(text->text.data(), text->text.data() + text->text.size(), value);
    return value;
}

bool AutoPlayer::ClickObject(GameObject& go) {
    if (!Visible(go)) return false;
    clickAt_ = go.GetComponent<engine::RectTransform>()->ScreenRect().center();
    // A finger still down on the joystick comes up first: a button takes a press that begins on it.
    clickFrames_ = world_.input().pointerHeld ? 3 : 2;
    steering_ = false;
    return true;
}

bool AutoPlayer::Click(const std::string& path) {
    GameObject* go = world_.FindPath(path);
    return go && ClickObject(*go);
}

// A point of the touch area that nothing covers, low in the middle of the screen.
std::optional<Vector2> AutoPlayer::JoystickBase() const {
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    for (Vector2 p : {Vector2(w * 0.5f, h * 0.3f), Vector2(w * 0.5f, h * 0.5f), Vector2(w * 0.35f, h * 0.25f),
                      Vector2(w * 0.65f, h * 0.25f), Vector2(w * 0.5f, h * 0.7f)}) {
        GameObject* hit = world_.ui().HitTest(p);
        if (hit && hit->name == "TouchArea") return p;
    }
    return std::nullopt;
}

void AutoPlayer::Look() {
    if (!player_) player_ = world_.FindPath("Player");
    if (player_) playerPos_ = player_->transform().position();
    coins_ = CounterText("HUD/Resources/Coins/Text");
    wood_ = CounterText("HUD/Resources/Wood/Text");
    lotus_ = CounterText("HUD/Resources/Lotus/Text");
    fullLoad_ = Shown("HUD/MaxText");
    if (islands_.empty())
        if (GameObject* worlds = world_.FindPath("Worlds"))
            for (engine::Transform& w : worlds->transform().children())
                islands_.push_back(w.childCount() ? w.GetChild(0).position() : w.position());
    worldsOpen_ = 0;
    if (GameObject* walls = world_.FindPath("Walls"))
        for (engine::Transform& pair : walls->transform().children()) {
            bool standing = false;
            for (engine::Transform& wall : pair.children())
                standing = standing || ShownObject(wall.gameObject());
            if (standing) break;
            ++worldsOpen_;
        }
}

int AutoPlayer::IslandAt(Vector3 p) const {
    int best = 0;
    float d = 1e30f;
    for (size_t i = 0; i < islands_.size(); ++i)
        if (float e = Flat(islands_[i], p); e < d) d = e, best = static_cast<int>(i);
    return best;
}

// Islands joined in a chain, world w to w + 1 by a bridge half-way between their centres: on
// another island, head for the bridge along the line between the centres, then cross.
Vector3 AutoPlayer::Waypoint(Vector3 target) const {
    if (islands_.size() < 2) return target;
    const int there = IslandAt(target);
    // A point on the centre line of the link from island i to i + 1, at a distance along it.
    auto link = [&](int i, float& along, float& across, float& length, float& ux, float& uz) {
        const Vector3 a = islands_[static_cast<size_t>(i)], b = islands_[static_cast<size_t>(i + 1)];
        length = std::max(Flat(a, b), 1e-3f);
        ux = (b.x - a.x) / length, uz = (b.z - a.z) / length;
        along = (playerPos_.x - a.x) * ux + (playerPos_.z - a.z) * uz;
        across = -(playerPos_.x - a.x) * uz + (playerPos_.z - a.z) * ux;
    };
    auto onLine = [&](int i, float at, float ux, float uz) {
        const Vector3 a = islands_[static_cast<size_t>(i)];
        return Vector3(a.x + ux * at, 0, a.z + uz * at);
    };
    // On a bridge or just off one: keep to its centre line until well onto the island ahead.
    for (int i = 0; i + 1 < static_cast<int>(islands_.size()); ++i) {
        float along, across, length, ux, uz;
        link(i, along, across, length, ux, uz);
        if (std::abs(across) > 0.6f || along < length / 2 - 1.6f || along > length / 2 + 1.6f) continue;
        const float dir = there > i ? 1.0f : -1.0f;
        const float end = length / 2 + dir * 2.2f;
        if (dir * (end - along) <= 0) break;
        const float step = std::abs(across) > 0.15f ? 0.25f : 0.8f;
        const float ahead = dir > 0 ? std::min(along + step, end) : std::max(along - step, end);
        return onLine(i, ahead, ux, uz);
    }
    const int here = IslandAt(playerPos_);
    if (here == there) return target;
    // Another island: head for the bridge toward it, lined up with its centre line.
    const int i = there > here ? here : here - 1;
    float along, across, length, ux, uz;
    link(i, along, across, length, ux, uz);
    const float dir = there > here ? 1.0f : -1.0f;
    const float entry = length / 2 - dir * 2.2f;
    if (std::abs(across) < 0.25f && dir * (along - entry) > -0.3f) return onLine(i, length / 2, ux, uz);
    return onLine(i, entry, ux, uz);
}

// Every object of the scene that looks like a plot, shown or not, in the scene's order.
void AutoPlayer::ListPlotObjects() {
    plotObjects_.clear();
    auto visit = [&](auto& self, engine::Transform& t) -> void {
        GameObject& go = t.gameObject();
        if (auto kind = KindOf(go); kind && go.GetComponent<engine::Collider>())
            plotObjects_.push_back({&go, *kind});
        for (engine::Transform& c : t.children()) self(self, c);
    };
    for (GameObject* root : world_.roots())
        if (root->name != "(templates)" && root->name != "HUD" && root->name != "PriceLabels")
            visit(visit, root->transform());
    rootsSeen_ = world_.roots().size();
}

// The plots in view with what their labels say. A label floats just above its plot.
void AutoPlayer::LookAtPlots() {
    std::vector<std::pair<Vector3, GameObject*>> labels;
    if (GameObject* pool = world_.FindPath("PriceLabels"))
        for (engine::Transform& l : pool->transform().children())
            if (ShownObject(l.gameObject())) labels.push_back({l.position(), &l.gameObject()});

    // The objects that look like plots are the scene's own and stay put: listed once, and again
    // when one of them is gone or the scene's roots change.
    const bool stale =
        plotObjects_.empty() || rootsSeen_ != world_.roots().size() ||
        std::any_of(plotObjects_.begin(), plotObjects_.end(), [](auto& p) { return !p.first; });
    if (stale) ListPlotObjects();

    std::vector<Plot> plots;
    std::vector<std::string> paths;
    std::vector<const engine::Transform*> unread;  // plots whose label does not parse hide the plots below
    for (auto& [ref, kind] : plotObjects_) {
        GameObject& go = *ref;
        if (!ShownWithParents(go)) continue;
        if (std::any_of(unread.begin(), unread.end(), [&](auto* u) { return go.transform().IsChildOf(*u); }))
            continue;
        const Vector3 p = go.transform().position();
        GameObject* label = nullptr;
        float best = 0.3f;
        for (auto& [at, l] : labels)
            if (float d = Flat(at, p); d < best && std::abs(at.y - p.y) < 0.2f) best = d, label = l;
        Plot plot{&go, kind};
        if (!label || label->transform().childCount() < 2) continue;
        auto* text = label->transform().GetChild(0).gameObject().GetComponent<engine::Text>();
        GameObject& iconObject = label->transform().GetChild(1).gameObject();
        auto* icon = iconObject.GetComponent<engine::Image>();
        if (!text || !ParseLabel(text->text, plot.received, plot.price)) {
            unread.push_back(&go.transform());
            continue;
        }
        if (icon && ShownObject(iconObject)) {
            if (icon->sprite.find("lotus") != std::string::npos ||
                icon->sprite.find("leaf") != std::string::npos)
                plot.resource = 'l';
            else if (icon->sprite.find("wood") != std::string::npos ||
                     icon->sprite.find("log") != std::string::npos)
                plot.resource = 'w';
        }
        plots.push_back(plot);
        paths.push_back(go.path() + ":" + text->text);
    }
    // Plots side by side (a gate and its resource plot) are a pair.
    for (Plot& a : plots)
        for (const Plot& b : plots)
            if (&a != &b && a.kind == PlotKind::Gate && b.kind == PlotKind::Gate &&
                Flat(a.object->transform().position(), b.object->transform().position()) < 1.5f)
                a.paired = true;

    // Progress: a plot gone (bought), a label moved on (paid into, or a new price).
    std::sort(paths.begin(), paths.end());
    if (!seenPlots_.empty() && paths != seenPlots_) {
        for (const std::string& old : seenPlots_) {
            const std::string path = old.substr(0, old.rfind(':'));
            bool still = std::any_of(paths.begin(), paths.end(), [&](const std::string& p) {
                return p.compare(0, path.size() + 1, path + ":") == 0;
            });
            if (!still)
                if (GameObject* go = world_.FindPath(path))
                    if (auto kind = KindOf(*go)) purchases_.push_back({*kind, now_});
        }
        // A worker bee or boost plot comes back at 0 received with a new price.
        for (const std::string& p : paths) {
            if (std::binary_search(seenPlots_.begin(), seenPlots_.end(), p)) continue;
            const std::string path = p.substr(0, p.rfind(':'));
            auto was = std::find_if(seenPlots_.begin(), seenPlots_.end(), [&](const std::string& o) {
                return o.compare(0, path.size() + 1, path + ":") == 0;
            });
            if (was == seenPlots_.end()) continue;
            int r0 = 0, p0 = 0, r1 = 0, p1 = 0;
            ParseLabel(was->substr(path.size() + 1), r0, p0);
            ParseLabel(p.substr(path.size() + 1), r1, p1);
            if (p1 != p0 || r1 < r0)
                if (GameObject* go = world_.FindPath(path))
                    if (auto kind = KindOf(*go)) purchases_.push_back({*kind, now_});
        }
        lastProgress_ = now_;
        bestShortfall_ = 1e18;
    }
    seenPlots_ = std::move(paths);
    plots_ = std::move(plots);
}

int AutoPlayer::Have(char resource) const {
    return resource == 'w' ? wood_ : resource == 'l' ? lotus_ : coins_;
}

// The plot to pay into next, by the style's table. Sets affordable when the bot can pay it all.
const AutoPlayer::Plot* AutoPlayer::ChoosePlot(bool& affordable, bool boost) const {
    affordable = false;
    auto rank = [&](PlotKind k) {
        auto at = std::find(style_.order.begin(), style_.order.end(), k);
        return at == style_.order.end() ? -1 : static_cast<int>(at - style_.order.begin());
    };
    auto skipped = [&](const Plot& p) {
        return std::any_of(skip_.begin(), skip_.end(),
                           [&](auto& s) { return s.first == p.object.get() && s.second > now_; });
    };
    auto beesAt = [&](const Plot& p) {  // bees bought at this queen: the price tells
        const engine::Transform* queen = p.object->transform().parent();
        const int n = queen ? queen->GetSiblingIndex() : 0;
        return (p.price - 5 - 25 * n) / 5;
    };
    const Plot* best = nullptr;
    double bestScore = 1e18;
    for (const Plot& p : plots_) {
        if (rank(p.kind) < 0 || skipped(p) || !Reachable(p.object->transform().position())) continue;
        if (p.kind == PlotKind::Boost && (!boost || (p.price > 0 && coins_ < 4 * p.price))) continue;
        if (p.kind == PlotKind::Bee && beesAt(p) >= style_.mostBeesPerQueen) continue;
        const int owed = p.price - p.received;
        if (p.price > 0 && owed <= 0) continue;  // paid in full: waits for the other plot of its pair
        const bool can = Have(p.resource) >= owed;
        double score;
        if (style_.nearestAffordable)
            score = can ? Flat(p.object->transform().position(), playerPos_) : 1e6 + owed;
        else  // the cheapest goal first; a kind earlier in the table breaks near ties
            score = owed * (1 + 0.05 * rank(p.kind));
        if (p.kind == PlotKind::Bee && !style_.nearestAffordable) score *= 0.5;  // bees repay soon
        if (score < bestScore) bestScore = score, best = &p;
    }
    if (best) affordable = Have(best->resource) >= best->price - best->received;
    return best;
}

void AutoPlayer::NoteProgress(double shortfall) {
    if (shortfall < bestShortfall_ - 0.5) {
        bestShortfall_ = shortfall;
        lastProgress_ = now_;
    }
}

void AutoPlayer::Steer(Vector3 target, float tolerance) {
    target_ = target;
    tolerance_ = tolerance;
}

void AutoPlayer::Release() {
    steering_ = false;
    tolerance_ = 1e9f;
}

void AutoPlayer::Decide() {
    auto skipNow = [&](const GameObject* go) { skip_.push_back({go, now_ + kSkipFor}); };
    std::erase_if(skip_, [&](auto& s) { return s.second <= now_; });
    if (Shown("HUD/ArenaEnd") && Click("HUD/ArenaEnd/Continue")) return;
    const bool inArena = [&] {
        GameObject* g = world_.FindPath("Arena/Ground");
        return g && ShownObject(*g) && Flat(g->transform().position(), playerPos_) < 4.5f;
    }();
    if (inArena) {
        if (task_ != Task::Arena) {
            taskSince_ = lastArena_ = now_;
            ++arenaStarted_;
            rewardedTaken_ += skipPressed_;  // the advertisement that skipped the cooldown was watched
            skipPressed_ = false;
        }
        task_ = Task::Arena;
        PlayArena();
        return;
    }

    // Nearest shown object under a root holder, by a test.
    auto nearest = [&](const std::vector<GameObject*>& candidates) -> GameObject* {
        GameObject* best = nullptr;
        float d = 1e9f;
        for (GameObject* c : candidates) {
            if (!Reachable(c->transform().position())) continue;
            float e = Flat(c->transform().position(), playerPos_);
            if (e < d) d = e, best = c;
        }
        return best;
    };
    auto notSkipped = [&](GameObject* go) {
        return std::none_of(skip_.begin(), skip_.end(), [&](auto& s) { return s.first == go; });
    };
    auto shownChildren = [&](const std::string& path, auto&& also) {
        std::vector<GameObject*> out;
        if (GameObject* holder = world_.FindPath(path))
            for (engine::Transform& c : holder->transform().children())
                if (ShownObject(c.gameObject()) && notSkipped(&c.gameObject()) && also(c.gameObject()))
                    out.push_back(&c.gameObject());
        return out;
    };
    auto any = [](GameObject&) { return true; };

    const Task was = task_;
    auto keep = [&](Task t, GameObject* go, float tolerance, const char* what) {
        if (t != was || targetName_ != (go ? go->path() : "")) taskSince_ = now_;
        task_ = t;
        targetName_ = go ? go->path() : "";
        Steer(go->transform().position(), tolerance);
        (void)what;
    };

    // Worker bees lying stunned, and wasps near the player, come first: they cost the hive.
    std::vector<GameObject*> stunned, stunnedNear;
    for (GameObject* b : WorkerBees(world_))
        if (Stunned(*b) && notSkipped(b)) {
            stunned.push_back(b);
            if (Flat(b->transform().position(), playerPos_) < 6) stunnedNear.push_back(b);
        }
    if (GameObject* b = nearest(stunnedNear)) {
        keep(Task::Revive, b, 0.1f, "revive");
        return;
    }
    std::vector<GameObject*> wasps = shownChildren("Enemies", [&](GameObject& w) {
        return w.transform().childCount() > 0 && ShownObject(w.transform().GetChild(0).gameObject()) &&
               Flat(w.transform().position(), playerPos_) < 5;
    });
    if (GameObject* w = nearest(wasps)) {
        keep(Task::Wasp, w, 0.05f, "wasp");
        return;
    }

    if (fullLoad_) {
        std::vector<GameObject*> hives = shownChildren("Hives", any);
        if (GameObject* h = nearest(hives)) {
            keep(Task::Deliver, h, 0.3f, "hive");
            return;
        }
    }

    // A stunned bee brings nothing until the player flies to it, in whatever world it lies.
    if (GameObject* b = nearest(stunned)) {
        keep(Task::Revive, b, 0.1f, "revive");
        return;
    }

    bool affordable = false;
    const Plot* plot = ChoosePlot(affordable);
    const int owed = plot ? plot->price - plot->received : 0;
    if (plot) NoteProgress(std::max(0, owed - Have(plot->resource)));
    // Every world open and nothing left to buy: the game is played out, not stuck.
    if (!plot && worldsOpen_ + 1 >= static_cast<int>(islands_.size())) lastProgress_ = now_;

    if (plot && affordable) {
        // Standing on a plot that takes nothing (not open to payment yet): leave it for a while.
        const std::string label = std::to_string(plot->received) + "/" + std::to_string(plot->price);
        if (task_ != Task::Buy || targetName_ != plot->object->path() || label != buyLabel_) {
            buyLabel_ = label;
            buySince_ = now_;
        }
        // Well inside the plot's square: the finger can come up there.
        float inside = 0.3f;
        if (auto* box = plot->object->GetComponent<engine::BoxCollider>()) {
            const Vector3 scale = plot->object->transform().lossyScale();
            inside = std::clamp(0.3f * std::min(box->size.x * scale.x, box->size.z * scale.z), 0.05f, 0.3f);
        }
        if (Flat(plot->object->transform().position(), playerPos_) <= inside && now_ - buySince_ > 4) {
            skip_.push_back({plot->object.get(), now_ + 60});
            buySince_ = now_;
            return;
        }
        keep(Task::Buy, plot->object.get(), inside, "plot");
        return;
    }

    // Jars waiting on piles: worth the walk when there are enough, or when they close the gap.
    // Saving for wood or lotus leaves: gather those first; coins wait on the piles.
    const bool forCoins = !plot || plot->resource == 'c' || coins_ == 0;
    if (GameObject* jars = forCoins ? world_.FindPath("Jars") : nullptr) {
        std::vector<GameObject*> standPoints, stands;
        std::vector<Vector3> at;
        if (GameObject* piles = world_.FindPath("Piles"))
            for (engine::Transform& pile : piles->transform().children())
                if (pile.childCount() > 12) {
                    stands.push_back(&pile.GetChild(12).gameObject());
                    at.push_back(stands.back()->transform().position());
                }
        std::vector<int> counts(stands.size(), 0);
        for (engine::Transform& j : jars->transform().children())
            if (ShownObject(j.gameObject())) {
                const Vector3 p = j.position();
                for (size_t k = 0; k < at.size(); ++k)
                    if (Flat(p, at[k]) < 1.0f) ++counts[k];
            }
        for (size_t k = 0; k < stands.size(); ++k) {
            GameObject& stand = *stands[k];
            const int count = counts[k];
            const bool worth =
                count >= style_.jarsBeforeCashOut ||
                (count > 0 && plot && !affordable && plot->resource == 'c' && Have('c') + count >= owed) ||
                (count > 0 && task_ == Task::CashOut && targetName_ == stand.path());
            if (worth && notSkipped(&stand)) standPoints.push_back(&stand);
        }
        if (GameObject* s = nearest(standPoints)) {
            // Worker bees keep filling a pile: leave it after a while and come back later.
            if (task_ == Task::CashOut && targetName_ == s->path() && now_ - taskSince_ > 15) {
                skip_.push_back({s, now_ + 60});
            } else {
                keep(Task::CashOut, s, 0.12f, "pile");
                return;
            }
        }
    }

    if (plot && plot->resource == 'w') {
        std::vector<GameObject*> logs;
        if (GameObject* trees = world_.FindPath("Level/Trees"))
            for (engine::Transform& group : trees->transform().children())
                for (engine::Transform& tree : group.children())
                    for (engine::Transform& log : tree.children())
                        if (ShownObject(log.gameObject()) && notSkipped(&log.gameObject()) &&
                            log.gameObject().transform().localScale.x > 0.9f)
                            logs.push_back(&log.gameObject());
        if (GameObject* l = nearest(logs)) {
            keep(Task::Wood, l, 0.2f, "log");
            return;
        }
        std::vector<GameObject*> bears;
        if (GameObject* shops = world_.FindPath("Level/WorldShop"))
            for (engine::Transform& shop : shops->transform().children())
                if (engine::Transform* bear = shop.Find("Bear/Trader"))
                    if (ShownObject(bear->gameObject()) && coins_ > 0 && notSkipped(&bear->gameObject()))
                        bears.push_back(&bear->gameObject());
        if (GameObject* b = nearest(bears)) {
            keep(Task::Bear, b, 0.2f, "bear");
            return;
        }
    }
    if (plot && plot->resource == 'l') {
        // A leaf lies under each lotus flower: once the flower above it is gone it can be cut.
        std::vector<Vector3> flowersUp;
        std::vector<GameObject*> pond;
        if (GameObject* lotus = world_.FindPath("Flowers/Lotus"))
            for (engine::Transform& piece : lotus->transform().children())
                if (ShownObject(piece.gameObject()) && piece.localScale.x > 0.5f) {
                    flowersUp.push_back(piece.position());
                    if (notSkipped(&piece.gameObject())) pond.push_back(&piece.gameObject());
                }
        std::vector<GameObject*> leaves = shownChildren("LotusGrass", [&](GameObject& leaf) {
            const Vector3 at = leaf.transform().position();
            return std::none_of(flowersUp.begin(), flowersUp.end(),
                                [&](Vector3 f) { return Flat(f, at) < 0.05f; });
        });
        if (GameObject* l = nearest(leaves)) {
            keep(Task::Lotus, l, 0.1f, "leaf");
            return;
        }
        if (GameObject* p = nearest(pond)) {
            keep(Task::Harvest, p, 0.1f, "lotus flower");
            return;
        }
    }

    // Otherwise harvest: the nearest piece still standing on an open ground.
    std::vector<GameObject*> pieces;
    if (GameObject* flowers = world_.FindPath("Flowers"))
        for (engine::Transform& ground : flowers->transform().children())
            if (ShownObject(ground.gameObject()) && Flat(ground.position(), playerPos_) < 30)
                for (engine::Transform& piece : ground.children())
                    if (ShownObject(piece.gameObject()) && piece.localScale.x > 0.5f &&
                        notSkipped(&piece.gameObject()))
                        pieces.push_back(&piece.gameObject());
    if (GameObject* p = nearest(pieces)) {
        keep(Task::Harvest, p, 0.1f, "flower");
        return;
    }
    // Nothing to gather and nothing to buy: wait where it is.
    task_ = Task::None;
    targetName_.clear();
    idleSeconds_ += kDecideEvery;
    Release();
    (void)skipNow;
}

// The arena button, as the style plays it: pressed when it reads "BATTLE", or during its
// cooldown to watch the advertisement that skips it.
bool AutoPlayer::ArenaChoice() {
    nextArenaLook_ = now_ + 1;
    if (!Shown("HUD/ArenaButton") || Shown("HUD/FingerOverlay")) return false;
    GameObject* label = world_.FindPath("HUD/ArenaButton/Label");
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    const bool ready = text && text->text == "BATTLE";
    const bool skip = !ready && style_.takeRewarded && style_.arenaSkipAfter > 0 &&
                      now_ - lastArena_ >= style_.arenaSkipAfter && Shown("HUD/ArenaButton/Badge");
    if (!ready && !skip) return false;
    if (style_.arenaWhenSaving) {
        bool affordable = false;
        if (ChoosePlot(affordable) && affordable) return false;
    }
    if (!Click("HUD/ArenaButton")) return false;
    skipPressed_ = skip;
    nextArenaLook_ = now_ + 10;  // the match takes the player away, or no advertisement was there
    return true;
}

// A match: pick flowers for a while to grow, then go for the rivals still in.
bool AutoPlayer::PlayArena() {
    if (Click("HUD/ArenaEnd/Continue")) return true;
    std::vector<GameObject*> flowers;
    const bool hunt = now_ - taskSince_ > 25;
    if (GameObject* holder = world_.FindPath(hunt ? "Arena/Bots" : "Arena/Field/Flowers"))
        for (engine::Transform& f : holder->transform().children())
            if (ShownObject(f.gameObject()) && (hunt || f.localScale.x > 0.5f))
                flowers.push_back(&f.gameObject());
    GameObject* best = nullptr;
    float d = 1e9f;
    for (GameObject* f : flowers)
        if (float e = Flat(f->transform().position(), playerPos_); e < d) d = e, best = f;
    if (best) {
        targetName_ = best->path();
        Steer(best->transform().position(), 0.05f);
    } else {
        Release();
    }
    return true;
}

// The upgrade panel, looked at now and then: buys what costs little next to the purse, the
// player's row first, then the worker bees' behind the panel's switch.
void AutoPlayer::Upgrades() {
    static const char* const tabs[] = {"HUD/UpgradePanel/Playerupgrades", "HUD/UpgradePanel/Workerupgrades"};
    static const char* const buttons[][2] = {{tabs[0], "CapacityButton"}, {tabs[0], "PowerButton"},
                                             {tabs[0], "SpeedButton"},    {tabs[1], "CapacityButton"},
                                             {tabs[1], "PowerButton"},    {tabs[1], "SpeedButton"}};
    // Past half-way to the next coin goal (the boost aside), the coins are kept for it: an
    // upgrade then would put the goal back further than it brings it on.
    bool affordable = false;
    const Plot* goal = ChoosePlot(affordable, false);
    const bool saving = goal && goal->resource == 'c' && 2 * coins_ >= goal->price - goal->received;
    if (!Shown("HUD/UpgradePanel")) {
        upgradeStep_ = 0;
        nextUpgradeLook_ = now_ + 30;  // a press that opens nothing is not tried again at once
        if (saving) return;
        Click("HUD/UpgradeButton");
        return;
    }
    while (upgradeStep_ < static_cast<int>(std::size(buttons))) {
        const std::string tab = buttons[upgradeStep_][0];
        if (!Shown(tab)) {  // the other row is up: its switch shows this one
            const std::string other = tab == tabs[0] ? tabs[1] : tabs[0];
            if (Click(other + "/Switch")) return;
            ++upgradeStep_;
            continue;
        }
        const std::string b = tab + "/Buttons/" + buttons[upgradeStep_++][1];
        const int price = CounterText(b + "/Price");
        // The button's icon shows a coin when the purse covers the price, a video when it asks for an ad.
        GameObject* iconObject = world_.FindPath(b + "/Icon");
        auto* icon = iconObject ? iconObject->GetComponent<engine::Image>() : nullptr;
        const bool video =
            icon && ShownObject(*iconObject) && icon->sprite.find("video") != std::string::npos;
        if (price > 0 && !video && !saving && price * 4 <= coins_ && Click(b)) return;
    }
    Click("HUD/UpgradePanel/Close");
    nextUpgradeLook_ = now_ + 30;
}

void AutoPlayer::BeforeFrame() {
    engine::InputFrame& input = world_.input();
    now_ += engine::Time::deltaTime;
    if (resting_) return;
    if (clickFrames_ > 0) {  // a click: press on this frame, lift on the next
        input.pointer = clickAt_;
        input.pointerHeld = clickFrames_ == 2;
        --clickFrames_;
        return;
    }
    if (dismisser_.BeforeFrame()) {
        steering_ = false;
        return;
    }
    Look();
    if (engine::Time::deltaTime == 0.0f) {  // frozen by something the dismisser does not tap
        input.pointerHeld = false;
        steering_ = false;
        lastMoved_ = now_;
        return;
    }
    if (now_ >= nextDecision_) {
        nextDecision_ = now_ + kDecideEvery;
        LookAtPlots();
        if (style_.takeRewarded && now_ >= nextOfferLook_) {
            nextOfferLook_ = now_ + 5;
            for (const char* offer :
                 {"HUD/Offers/Money", "HUD/Offers/Boost", "HUD/Offers/Wood", "HUD/Offers/Lotus"})
                if (Click(offer)) {
                    ++rewardedTaken_;
                    return;
                }
        }
        if (style_.arena && task_ != Task::Arena && now_ >= nextArenaLook_ && ArenaChoice()) return;
        if (style_.upgrades && (Shown("HUD/UpgradePanel") || now_ >= nextUpgradeLook_)) {
            Upgrades();
            if (clickFrames_ > 0) return;
        }
        // A panel a hint opened and the style has no use for: closed, as a player would.
        for (const char* close : {"HUD/UpgradePanel/Close", "HUD/SettingsPanel/Close"})
            if (Shown(close) && Click(close)) return;
        Decide();
        // A purchase, a pile, the bear and a stunned bee may lie a long walk away.
        const bool farTask =
            task_ == Task::Buy || task_ == Task::CashOut || task_ == Task::Bear || task_ == Task::Revive;
        if (task_ != Task::None && task_ != Task::Arena && now_ - taskSince_ > kGiveUpAfter && !farTask) {
            if (GameObject* go = world_.FindPath(targetName_)) skip_.push_back({go, now_ + kSkipFor});
            taskSince_ = now_;
        }
        if (farTask && now_ - taskSince_ > 30) {
            if (GameObject* go = world_.FindPath(targetName_)) skip_.push_back({go, now_ + kSkipFor});
            taskSince_ = now_;
        }
    }

    // Steer toward the target, or stand still once there (a plot pays only with the finger up).
    const float distance = Flat(target_, playerPos_);
    if (distance <= tolerance_ || task_ == Task::None) {
        input.pointerHeld = false;
        steering_ = false;
        lastMoved_ = now_;
        lastPos_ = playerPos_;
        return;
    }
    if (!steering_) {
        std::optional<Vector2> base = JoystickBase();
        if (!base) {
            input.pointerHeld = false;
            return;
        }
        base_ = *base;
        input.pointer = base_;
        input.pointerHeld = true;
        steering_ = true;
        lastMoved_ = now_;
        lastPos_ = playerPos_;
        return;
    }
    // Stuck against something: slide sideways for a moment.
    if (Flat(playerPos_, lastPos_) > 0.05f) {
        lastPos_ = playerPos_;
        lastMoved_ = now_;
    } else if (now_ - lastMoved_ > 0.6 && now_ >= detourUntil_) {
        detourUntil_ = now_ + 0.8;
        detourSide_ = -detourSide_;
        lastMoved_ = now_;
    }
    const Vector3 waypoint = Waypoint(target_);
    float dx = waypoint.x - playerPos_.x, dz = waypoint.z - playerPos_.z;
    if (now_ < detourUntil_) {
        const float sx = -dz * static_cast<float>(detourSide_), sz = dx * static_cast<float>(detourSide_);
        dx = sx, dz = sz;
    }
    const float length = std::max(std::hypot(dx, dz), 1e-4f);
    // Slow down near the target so the bee does not circle it.
    const float reach = std::clamp(Flat(waypoint, playerPos_) * 120.0f, 20.0f, kStick);
    input.pointer = {base_.x + dx / length * reach, base_.y + dz / length * reach};
    input.pointerHeld = true;
}

std::string AutoPlayer::Describe() const {
    static const char* tasks[] = {
        "nothing to do",   "harvesting",     "delivering",           "cashing out",
        "buying",          "chopping wood",  "cutting lotus leaves", "trading with the bear",
        "stinging a wasp", "reviving a bee", "playing the arena"};
    char text[512];
    std::snprintf(text, sizeof text,
                  "at (%.2f, %.2f), %d coins, %d wood, %d lotus leaves, %s%s%s; %zu plots in view",
                  playerPos_.x, playerPos_.z, coins_, wood_, lotus_, tasks[static_cast<int>(task_)],
                  targetName_.empty() ? "" : " ", targetName_.c_str(), plots_.size());
    std::string out = text;
    bool affordable = false;
    if (const Plot* p = ChoosePlot(affordable)) {
        std::snprintf(text, sizeof text, "; next purchase %s %s at %d/%d %s (%s)", PlotKindName(p->kind),
                      p->object->path().c_str(), p->received, p->price,
                      p->resource == 'w'   ? "wood"
                      : p->resource == 'l' ? "lotus leaves"
                                           : "coins",
                      affordable ? "affordable" : "not affordable");
        out += text;
    }
    return out;
}

}  // namespace app
