// A purchase plot: a patch of ground that, while the player stands on it with the finger lifted,
// draws coins, wood or lotus leaves one unit at a time, faster and faster, and when fully paid
// opens what it sells (a ground, hive, queen, general, fighter bee, worker bee, the boost or the
// gate to the next world). At set-up it restores what was bought and what was paid so far.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class GamePlay;

class ShopPlane : public engine::Component {
public:
    enum Kind {
        WorkerBee = 0,
        Hive = 1,
        WorldGate = 2,
        Boost = 3,
        Ground = 4,
        Queen = 5,
        General = 6,
        Fighter = 7
    };

    static constexpr float kPayStep = 0.05f;  // seconds gathered before each payment step

    bool touching = false;
    float payInterval = 0;
    int price = 0;
    int payedCoins = 0;
    int receivedCoins = 0;  // shown on the label, half a second behind payedCoins
    engine::Ref<engine::Text> amountText;
    int acceleration = 1;  // units paid in the next step
    bool isWood = false;
    bool isLotus = false;
    int id = 0;
    bool completed = false;  // one plot of a pair is fully paid and waits for the other
    engine::Ref<ShopPlane> neighbour;
    std::string valueImage;  // icon of wood or lotus leaves on the label

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The pay steps: coins or wood, and lotus leaves.
    void SetWoodOrHoney();
    void SetLotus();

    // The label's group (the parent of the label text), or null before set-up.
    engine::GameObject* LabelGroup() const;
    // The index n of the plot's kind: its own sibling position, or its parent's.
    int Index() const;
    // World index of a gate: its own position under "OpenLevels", else its parent's position.
    int GateIndex() const;
    // The store key that keeps what was paid so far into this plot.
    std::string PaidKey() const;
    // Units taken from the purse that the paid-so-far key does not count yet (it follows the label):
    // paid so far = PaidKey + InFlightKey at every commit.
    std::string InFlightKey() const;
    // 1 from the unit that completes a purchase until its opening sequence stores it.
    std::string OpeningKey() const;
    // A one-time plot whose purchase is stored.
    bool Bought() const;
    // Price of the next worker bee at queen n.
    static int WorkerBeePrice(int queen);

    // Timed routines: the label's received counter and the opening sequences.
    engine::Routine Wait(int unused);
    // `counted`: the purchase was counted in "TotalBee" before a restart.
    engine::Routine AddBee(int index, bool counted = false);
    engine::Routine OpenBeehive();
    engine::Routine OpenWorld();
    engine::Routine StartBoost();
    engine::Routine OpenNewPlane();
    engine::Routine OpenQueen();
    engine::Routine OpenGeneral();
    engine::Routine AddFighter(int unused);
    engine::Routine Disable();

private:
    // Where the index n of a kind comes from: the plot's own sibling position, its parent's, or
    // the gate's rule (GateIndex).
    enum class IndexRule { Own, Parent, Gate };
    // What one kind of plot is: its keys, its index, how it restores itself, what it opens and
    // when it takes payment.
    struct KindRow {
        const char* prefix;  // the stored key that marks it bought, without the index
        IndexRule index;
        bool repeatable;     // never stored as bought (worker bee, boost)
        bool storesOpening;  // marks a completed purchase as waiting for its opening sequence
        std::string (*paidKey)(const ShopPlane&);  // null: "PayedCoins" + prefix + n
        void (ShopPlane::*restore)();              // null: nothing to restore
        engine::Routine (*open)(ShopPlane&, bool resumed);
        bool (*sells)(const ShopPlane&);  // whether coins or wood are taken now; null: always
    };
    // What a pay step takes from the ledger and flies to the plot.
    struct Currency {
        int (*amount)();
        void (*decrease)(int);
        void (GamePlay::*fly)(engine::Vector3);
        bool ringsPerUnit;  // else once per step, before the units
        bool gated;         // the free boost, the opening gate and the kind's own test apply
    };
    static const KindRow kKinds[];
    static const KindRow kNoKind;
    static const Currency kCoins, kWood, kLotus;

    // The row of this plot's kind.
    const KindRow& Row() const;
    // The coin, wood or lotus pay step.
    void PayStep(const Currency& currency);
    void TakeLabel();
    void LayOutLabel();
    void Restore();
    void RestoreWorkerBee();
    void RestoreWorld();
    void RestoreHive();
    void RestoreGround();
    void RestoreBoost();
    void RestoreQueen();
    void RestoreGeneral();
    void RestoreFighter();
    void Complete();
    void StartOpening(bool resumed);
    void AddInFlight(int units);
    // The purchase is stored: its opening sequence is done with it.
    void Opened();
    void RefreshLabel();
    void ShowLabel(bool shown);
    void PlaceLabel();
    void AfterPayment();
};

}  // namespace game
