// What an arena duellist offers the other side of a contact: the player and the rival bots.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class IFightable {
public:
    virtual ~IFightable() = default;
    // Begins a fight routine against target.
    virtual void Fight(engine::Transform& target) = 0;
    // Not in a fight now.
    virtual bool CanFight() const = 0;
};

}  // namespace game
