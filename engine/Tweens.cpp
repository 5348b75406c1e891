// The tween facade: finds the manager of the target's world and forwards.
#include "engine/Tweens.h"

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Each call finds the TweenManager of the world its target lives in and hands the request on; no
// state is kept here. Transforms and components reach their world through their game object. A
// plain Object is identified by dynamic_cast and otherwise falls back on the current world, which
// may not exist, so the functions taking an Object check for null and then return an empty Tween
// or 0, or do nothing.
TweenManager& Of(const Transform& t) { return t.gameObject().world().tweens(); }
TweenManager& Of(const Component& c) { return c.gameObject().world().tweens(); }

// Game objects and components know their world; any other object uses the current one.
TweenManager* Of(const Object& o) {
    if (auto* go = dynamic_cast<const GameObject*>(&o)) return &go->world().tweens();
    if (auto* c = dynamic_cast<const Component*>(&o)) return &Of(*c);
    if (World::HasCurrent()) return &World::Current().tweens();
    Log::Error("Tweens: there is no world to run the tween in");
    return nullptr;
}

}  // namespace

Tween Tweens::Move(Transform& t, Vector3 to, float d) {
    return Of(t).Animate(t, TweenProperty::Position, to, d);
}
Tween Tweens::LocalMove(Transform& t, Vector3 to, float d) {
    return Of(t).Animate(t, TweenProperty::LocalPosition, to, d);
}
Tween Tweens::LocalRotate(Transform& t, Vector3 eulerTo, float d) {
    return Of(t).Animate(t, TweenProperty::LocalRotation, eulerTo, d);
}
Tween Tweens::LocalScale(Transform& t, Vector3 to, float d) {
    return Of(t).Animate(t, TweenProperty::LocalScale, to, d);
}
Tween Tweens::Jump(Transform& t, Vector3 to, float height, int count, float d) {
    // The flag says which space the target position is in: false for world, true in LocalJump for
    // relative to the parent.
    return Of(t).Jump(t, false, to, height, count, d);
}
Tween Tweens::LocalJump(Transform& t, Vector3 to, float height, int count, float d) {
    return Of(t).Jump(t, true, to, height, count, d);
}
// Tweens.h only forward declares Image and RectTransform; choosing the Component overload of Of
// needs their full definitions, hence the includes above.
Tween Tweens::Fade(Image& image, float alpha, float d) { return Of(image).Fade(image, alpha, d); }
Tween Tweens::Fill(Image& image, float fill, float d) { return Of(image).Fill(image, fill, d); }
Tween Tweens::Size(RectTransform& rect, Vector2 size, float d) { return Of(rect).Size(rect, size, d); }

Tween Tweens::Float(const Object& target, float from, float to, float d, std::function<void(float)> setter) {
    TweenManager* m = Of(target);
    // Without a world the setter is dropped uncalled.
    return m ? m->Float(target, from, to, d, std::move(setter)) : Tween();
}

int Tweens::Kill(const Object& target, bool complete) {
    TweenManager* m = Of(target);
    return m ? m->Kill(target, complete) : 0;
}
// Transform is not an Object and its tweens are targeted at its game object, so that is passed in
// its place, as in Pause and Play below.
int Tweens::Kill(const Transform& t, bool complete) { return Of(t).Kill(t.gameObject(), complete); }

void Tweens::Pause(const Object& target) {
    if (TweenManager* m = Of(target)) m->Pause(target);
}
void Tweens::Play(const Object& target) {
    if (TweenManager* m = Of(target)) m->Play(target);
}
void Tweens::Pause(const Transform& t) { Of(t).Pause(t.gameObject()); }
void Tweens::Play(const Transform& t) { Of(t).Play(t.gameObject()); }

}  // namespace engine
