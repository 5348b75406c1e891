// The arena match: the button's first reveal and cooldown, the start of a match with its rivals
// on shuffled start points, the end test, and the end panel that pays a win.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/WorldLocal.h"
#include "engine/ui/Text.h"
#include "game/core/Progress.h"

namespace game {

class PlayerMotionController;

class ArenaEnemiesController : public engine::Component {
public:
    static constexpr int kMinRivals = Progress::kMinArenaRivals, kMaxRivals = Progress::kMaxArenaRivals;
    static constexpr int kWinPrize = 50;

    static inline engine::WorldLocal<ArenaEnemiesController*> Instance{nullptr};
    // Rivals in the current match, and those that dropped out.
    static inline engine::WorldLocal<int> TotalEnemiesCount{0};
    static inline engine::WorldLocal<int> KilledEnemiesCount{0};

    engine::Ref<engine::Transform> _player, _playerStartPosition;
    engine::Vector3 _playerOldPosition{0, 0, 0};
    engine::Ref<engine::Transform> _enemiesParent, _enemyPositionsParent;
    std::vector<engine::Ref<engine::Transform>> _enemies, _enemyPositions;
    engine::Ref<engine::GameObject> _endPanel;  // child 0 won, child 1 lost
    engine::Ref<engine::GameObject> _IOButton, _IORewardedButton;
    engine::Ref<engine::Text> _winText;
    int _moneyAmountForWin = 0;
    int _level = kMinRivals;  // rivals in the next match
    bool _isWin = false;
    bool _canCheckEnd = true;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The arena button: during the cooldown for a rewarded advertisement, afterwards at once.
    void StartBonusLevel();
    void SetBonusLevel(int enemiesCount);
    void CheckEnd();
    static void AddOneToKilledEnemies();
    void OnClickEnd();
    // The player began chopping: the arena button's first reveal, until a match has been played.
    void ShowIOTutorial();
    void EnableRewardedUI();
    void DisableRewardedUI();

private:
    void Begin();
    engine::Routine Reveal(float delay);
    engine::Routine WakeBots();
    PlayerMotionController* Player() const;

    bool revealed_ = false;  // the first reveal has run in this run
};

}  // namespace game
