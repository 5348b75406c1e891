// Reflection to JSON.
#include "engine/scene/StateDump.h"

#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/World.h"

namespace engine {

using nlohmann::json;

namespace {

// Turns objects and their reflected fields into JSON values. A Dumper goes to a component's
// Reflect and receives each field as a variant of pointers, and ToJson reads through the pointer,
// so the result is a copy that does not follow later changes. DumpObject puts flags and transform
// values around those fields. ReadField runs the same DumpFields and picks one entry, so both use
// the same field names and the first component of a type.
json Vec(Vector3 v) { return json::array({v.x, v.y, v.z}); }

// References are read in the registry of the dumped component's world, whichever is current.
json ToJson(FieldValue v, const Registry& registry) {
    return std::visit(
        [&](auto* p) -> json {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, Vector2>)
                return json::array({p->x, p->y});
            else if constexpr (std::is_same_v<T, Vector3>)
                return Vec(*p);
            else if constexpr (std::is_same_v<T, Color>)
                return json::array({p->r, p->g, p->b, p->a});
            else if constexpr (std::is_same_v<T, RefBase>) {
                Object* o = registry.Find(p->handle());
                if (!o) return nullptr;
                GameObject* go = dynamic_cast<GameObject*>(o);
                if (!go)
                    if (auto* c = dynamic_cast<Component*>(o)) go = &c->gameObject();
                if (!go) return nullptr;
                std::string path = go->path();
                const std::string holder = "(templates)/";
                if (path.rfind(holder, 0) == 0) return "@" + path.substr(holder.size());
                return path;
            } else
                return *p;
        },
        v);
}

struct Dumper final : Fields {
    const Registry& registry;
    json out = json::object();
    explicit Dumper(const Registry& r) : registry(r) {}
    void Visit(const char* name, FieldValue v) override { out[name] = ToJson(v, registry); }
    void VisitList(const char* name, ListAccess& l) override {
        json arr = json::array();
        for (size_t i = 0; i < l.size(); ++i) arr.push_back(ToJson(l.at(i), registry));
        out[name] = arr;
    }
};

}  // namespace

json DumpFields(Component& c) {
    Dumper d(c.gameObject().world().registry());
    c.Reflect(d);
    return d.out;
}

json DumpObject(GameObject& go) {
    json o;
    o["active"] = go.activeInHierarchy();
    o["activeSelf"] = go.activeSelf();
    o["position"] = Vec(go.transform().position());
    o["localPosition"] = Vec(go.transform().localPosition);
    o["localEulerAngles"] = Vec(go.transform().localEulerAngles());
    o["localScale"] = Vec(go.transform().localScale);
    json comps = json::object();
    for (auto& c : go.components()) {
        std::string name = ComponentTypes::NameOf(*c);
        // The type name is the key, so a second component of the same type is left out.
        if (!comps.contains(name)) comps[name] = DumpFields(*c);
    }
    o["components"] = comps;
    return o;
}

json ReadField(GameObject& go, const std::string& typeDotField) {
    size_t dot = typeDotField.find('.');
    if (dot == std::string::npos) return nullptr;
    // Split at the first dot: "A.b.c" asks for field "b.c" of type "A".
    std::string type = typeDotField.substr(0, dot), field = typeDotField.substr(dot + 1);
    for (auto& c : go.components())
        if (ComponentTypes::NameOf(*c) == type) {
            json fields = DumpFields(*c);
            return fields.contains(field) ? fields[field] : json(nullptr);
        }
    return nullptr;
}

}  // namespace engine
