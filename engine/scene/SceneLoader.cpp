// Scene and template loading: objects first, then fields and references, then the lifecycle.
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

using nlohmann::json;

namespace {

// Turns JSON text into live objects in a world. A load makes two passes over the document:
// Build::Node creates the object tree with its components and queues their field blocks, then
// ApplyFields writes the fields, so a reference may name an object that comes later in the file.
// The world's lifecycle stays suspended through both passes and is resumed on success and on
// failure alike. Templates take the same route, are kept under an inactive holder object, and are
// then cloned for nodes or pointed at by "@name" references. Input that does not fit ends the load
// with a SceneError.
std::string Where(const std::string& file, const std::string& object, const std::string& component = "",
                  const std::string& field = "") {
    std::string s = file + ": object \"" + object + "\"";
    if (!component.empty()) s += ", component \"" + component + "\"";
    if (!field.empty()) s += ", field \"" + field + "\"";
    return s;
}

json Parse(const std::string& text, const std::string& file) {
    std::string error;
    std::optional<json> doc = JsonDocument::Parse(text, file, error);
    if (!doc) throw SceneError(error);
    return *std::move(doc);
}

// Reads "#RRGGBB" or "#RRGGBBAA"; c is written only on success. "#FF8000" runs the loop three
// times for 255, 128 and 0, and alpha keeps its preset 255, which becomes 1.0.
bool ParseHexColor(const std::string& s, Color& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        try {
            size_t used = 0;
            v[i] = static_cast<unsigned>(std::stoul(s.substr(1 + 2 * i, 2), &used, 16));
            // stoul stops quietly at the first character it cannot use: "1G" would pass as 1 with
            // one character used, so the count has to be checked too.
            if (used != 2) return false;
        } catch (...) {
            return false;
        }
    }
    c = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// Names the JSON type for the "got ..." part of a message. Both signed and unsigned integers reach
// the default case, while 1.0 is stored as a float and reads as "a number".
const char* KindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_float:
            return "a number";
        default:
            return "an integer";
    }
}

}  // namespace

struct SceneLoader::Build {
    SceneLoader& loader;
    std::string file;
    std::vector<GameObject*> roots;  // roots this file created, in order
    struct Pending {
        // Held as a handle, not a pointer, so ApplyFields can tell that a component is gone by the
        // time its fields are due.
        Handle component;
        const json* fields;  // in the document, which outlives the build
        GameObject* base;    // references resolve under this object; null: from the file's roots
        std::string file, object, type;
    };
    std::vector<Pending> pending;

    // Finds the object a reference path names, or null. With a base the search stays under it and
    // has no fallback. Without one, the file's own roots come first and the rest of the world
    // second, so a scene's own "Player" wins over one that was already there.
    GameObject* Resolve(const std::string& path, GameObject* base) {
        if (base) {
            if (path == ".") return base;
            Transform* t = base->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name != head) continue;
            if (slash == std::string::npos) return r;
            // For "Player/Arm/Gun" the head is "Player" and the rest "Arm/Gun". Root names may
            // repeat, so a root that lacks the rest does not end the search; the next one with
            // that name is tried.
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return loader.world_.FindPath(path);
    }

    // Accepts one number for all three axes as well as an array: "scale": 2 gives (2, 2, 2). A
    // number too large for a float fails the first test, is no array either, and so ends in the
    // error.
    Vector3 ReadVec3(const json& j, const std::string& path, const char* key) const {
        if (JsonDocument::FitsFloat(j)) {
            float f = j.get<float>();
            return {f, f, f};
        }
        if (!j.is_array() || j.size() != 3 || !JsonDocument::FitsFloat(j[0]) ||
            !JsonDocument::FitsFloat(j[1]) || !JsonDocument::FitsFloat(j[2]))
            throw SceneError(Where(file, path) + ": \"" + key +
                             "\" must be [x, y, z] (numbers within the float range), got " +
                             JsonDocument::Quote(j));
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }

    // Messages are built on failure only: a scene has many thousands of objects. One pass over
    // the keys; an unknown key is refused before any value is looked at.
    void ApplyObjectKeys(GameObject& go, const json& node, const std::string& path) {
        auto where = [&] { return Where(file, path); };
        const json *tag = nullptr, *layer = nullptr, *position = nullptr, *rotation = nullptr,
                   *scale = nullptr, *active = nullptr;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            const json* value = &*it;
            if (key == "tag")
                tag = value;
            else if (key == "layer")
                layer = value;
            else if (key == "position")
                position = value;
            else if (key == "rotation")
                rotation = value;
            else if (key == "scale")
                scale = value;
            else if (key == "active")
                active = value;
            else if (key != "name" && key != "components" && key != "children" && key != "template")
                throw SceneError(where() + ": unknown key \"" + key + "\"");
        }
        if (tag) {
            if (!tag->is_string()) throw SceneError(where() + ": \"tag\" must be a string");
            go.tag = tag->get<std::string>();
        }
        if (layer) {
            if (!JsonDocument::FitsInt(*layer) || layer->get<int>() < 0 || layer->get<int>() > 31)
                throw SceneError(where() + ": \"layer\" must be an integer from 0 to 31");
            go.layer = layer->get<int>();
        }
        if (position) go.transform().SetLocalPosition(ReadVec3(*position, path, "position"));
        if (rotation) go.transform().SetLocalEulerAngles(ReadVec3(*rotation, path, "rotation"));
        if (scale) go.transform().SetLocalScale(ReadVec3(*scale, path, "scale"));
        if (active) {
            if (!active->is_boolean()) throw SceneError(where() + ": \"active\" must be true or false");
            go.SetActive(active->get<bool>());
        }
    }

    // Creates or finds the component of each entry and queues its fields instead of writing them,
    // because the objects they refer to may not exist yet. The enabled flag depends on no other
    // object and is set at once.
    void AddComponents(GameObject& go, const json& node, const std::string& objectPath, GameObject* base,
                       bool mergeExisting) {
        if (!node.contains("components")) return;
        const json& list = node["components"];
        if (!list.is_array()) throw SceneError(Where(file, objectPath) + ": \"components\" must be an array");
        for (const json& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw SceneError(Where(file, objectPath) + ": every component needs a \"type\" string");
            std::string type = c["type"].get<std::string>();
            for (auto& [key, value] : c.items())
                if (key != "type" && key != "fields" && key != "enabled")
                    throw SceneError(Where(file, objectPath, type) + ": unknown key \"" + key + "\"");
            Component* target = nullptr;
            // An object made from a template already has components, so an entry adjusts the first
            // one of its type rather than adding a second. Two entries of that type therefore both
            // land on the same component. Without a template each entry makes its own.
            if (mergeExisting)
                for (auto& existing : go.components())
                    if (ComponentTypes::NameOf(*existing) == type) {
                        target = existing.get();
                        break;
                    }
            if (!target) {
                auto made = ComponentTypes::Create(type);
                if (!made) throw SceneError(Where(file, objectPath, type) + ": unknown component type");
                // The pointer is taken before the move, since made gives up the component when the
                // object takes it over.
                target = made.get();
                go.AddComponent(std::move(made));
            }
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean())
                    throw SceneError(Where(file, objectPath, type) + ": \"enabled\" must be true or false");
                target->SetEnabled(c["enabled"].get<bool>());
            }
            if (c.contains("fields")) {
                if (!c["fields"].is_object())
                    throw SceneError(Where(file, objectPath, type) + ": \"fields\" must be an object");
                // This stores the address of the JSON block, not a copy, so the document must stay
                // alive and unchanged until ApplyFields is done. The type is moved from last,
                // after the messages above have had their use of it.
                pending.push_back({target->handle(), &c["fields"], base, file, objectPath, std::move(type)});
            }
        }
    }

    // Creates the object of a node (and its subtree) under parent. References in its fields
    // resolve under base (null: from the file's roots); a template file's root is its own base.
    GameObject& Node(const json& node, Transform* parent, const std::string& parentPath, GameObject* base,
                     bool selfBase) {
        std::string prefix = parentPath.empty() ? "" : parentPath + "/";
        if (!node.is_object() || !node.contains("name") || !node["name"].is_string())
            throw SceneError(file + ": object under \"" + parentPath +
                             "\": every object needs a \"name\" string");
        std::string name = node["name"].get<std::string>();
        // Paths grow on the way down: a child "Arm" of "Body" gets "Body/Arm", which is what error
        // messages show.
        std::string path = prefix + name;
        auto where = [&] { return Where(file, path); };
        GameObject* go;
        bool fromTemplate = node.contains("template");
        if (fromTemplate) {
            if (!node["template"].is_string()) throw SceneError(where() + ": \"template\" must be a name");
            std::string tname = node["template"].get<std::string>();
            GameObject* proto;
            try {
                // The template's own file is fully built, fields included, before it is cloned
                // here. This node's components and keys are then laid over the clone.
                proto = &loader.Template(tname);
            } catch (const SceneError& e) {
                // Rethrown with this object's place in front, so when templates nest, the message
                // lists the chain from the outer file to the inner cause.
                throw SceneError(where() + ": template \"" + tname + "\" could not be loaded: " + e.what());
            }
            go = &loader.world_.Instantiate(*proto, parent);
            go->name = name;
        } else {
            go = &loader.world_.CreateObject(name, parent);
        }
        // Only top-level scene objects count as roots. A template's root has the holder as its
        // parent and does not get in, so LoadText neither returns it nor destroys it.
        if (!parent && !base) roots.push_back(go);
        // In a template file the root becomes the base for itself and its whole subtree, so "." in
        // any field there means the template's root. In a scene the base stays null all the way
        // down.
        GameObject* myBase = selfBase ? go : base;
        AddComponents(*go, node, path, myBase, fromTemplate);
        ApplyObjectKeys(*go, node, path);
        if (node.contains("children")) {
            if (!node["children"].is_array()) throw SceneError(where() + ": \"children\" must be an array");
            // Children go below whatever the object already has, so a node with a template adds
            // these to the cloned ones. The recursion is bounded by the parser's nesting limit.
            for (const json& child : node["children"]) Node(child, &go->transform(), path, myBase, false);
        }
        return *go;
    }

    // An array of min to max numbers that floats hold.
    static bool Numbers(const json& j, size_t min, size_t max) {
        if (!j.is_array() || j.size() < min || j.size() > max) return false;
        for (const json& e : j)
            if (!JsonDocument::FitsFloat(e)) return false;
        return true;
    }

    // Converts a field's value, or element `index` of a list field; messages are built on failure only.
    void Convert(const json& j, FieldValue v, const Pending& p, const char* name, int index = -1) {
        auto whereOf = [&] {
            std::string field =
                index < 0 ? std::string(name) : std::string(name) + "[" + std::to_string(index) + "]";
            return Where(p.file, p.object, p.type, field);
        };
        auto fail = [&](const std::string& expected) {
            std::string where = whereOf();
            throw SceneError(where + ": expected " + expected + ", got " + KindName(j) + " " +
                             JsonDocument::Quote(j));
        };
        std::visit(
            [&](auto* target) {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, bool>) {
                    if (!j.is_boolean()) fail("true or false");
                    *target = j.get<bool>();
                } else if constexpr (std::is_same_v<T, int>) {
                    // The library counts unsigned values as integers here, but not 1.0, which is
                    // refused even though it is whole. 3000000000 passes this test and is stopped
                    // by the range test on the next line.
                    if (!j.is_number_integer()) fail("an integer");
                    if (!JsonDocument::FitsInt(j)) fail("an integer from -2147483648 to 2147483647");
                    *target = j.get<int>();
                } else if constexpr (std::is_same_v<T, float>) {
                    if (!JsonDocument::FitsFloat(j)) fail("a number within the float range");
                    *target = j.get<float>();
                } else if constexpr (std::is_same_v<T, std::string>) {
                    if (!j.is_string()) fail("a string");
                    *target = j.get<std::string>();
                } else if constexpr (std::is_same_v<T, Vector2>) {
                    if (!Numbers(j, 2, 2)) fail("[x, y]");
                    *target = {j[0].get<float>(), j[1].get<float>()};
                } else if constexpr (std::is_same_v<T, Vector3>) {
                    if (!Numbers(j, 3, 3)) fail("[x, y, z]");
                    *target = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
                } else if constexpr (std::is_same_v<T, Color>) {
                    if (j.is_string()) {
                        if (!ParseHexColor(j.get<std::string>(), *target))
                            fail("a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                    } else {
                        // Three numbers are enough: [1, 0, 0] gets alpha 1. The components are not
                        // limited to 0..1.
                        if (!Numbers(j, 3, 4)) fail("a colour [r, g, b] or [r, g, b, a]");
                        *target = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                                   j.size() == 4 ? j[3].get<float>() : 1.0f};
                    }
                } else if constexpr (std::is_same_v<T, RefBase>) {
                    // Null or an empty path clears the reference. This also guarantees that
                    // path[0] below has a character to look at.
                    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
                        target->Assign(nullptr);
                        return;
                    }
                    if (!j.is_string()) fail("a reference path");
                    std::string path = j.get<std::string>();
                    GameObject* go = nullptr;
                    if (path[0] == '@') {
                        try {
                            // "@Bullet" refers to the shared template object itself, not to a
                            // clone, and loads it if need be. A template's own name is still on
                            // the loading list while its fields are applied, so "@Self" inside
                            // Self is refused as containing itself; "." reaches the root there.
                            go = &loader.Template(path.substr(1));
                        } catch (const SceneError& e) {
                            throw SceneError(whereOf() + ": template \"" + path.substr(1) +
                                             "\" could not be loaded: " + e.what());
                        }
                    } else {
                        go = Resolve(path, p.base);
                    }
                    if (!go) throw SceneError(whereOf() + ": no object at \"" + path + "\"");
                    // The path leads to a game object, but the field may want one of its
                    // components. Adapt picks what the field can hold, and null from it or a
                    // refusal by Assign is reported as a missing component.
                    Object* o = target->Adapt(go);
                    if (!o || !target->Assign(o))
                        throw SceneError(whereOf() + ": the object at \"" + path + "\" has no " +
                                         target->Target().name() + " component");
                }
            },
            v);
    }

    void ApplyFields() {
        for (const Pending& p : pending) {
            auto* component = static_cast<Component*>(loader.world_.registry().Find(p.component));
            if (!component) continue;
            struct Applier final : Fields {
                Build& b;
                const Pending& p;
                std::vector<const json*> used;  // the values a field took
                Applier(Build& build, const Pending& pending) : b(build), p(pending) {}
                const json* Take(const char* name) {
                    auto it = p.fields->find(name);
                    if (it == p.fields->end()) return nullptr;
                    used.push_back(&*it);
                    return &*it;
                }
                void Visit(const char* name, FieldValue v) override {
                    if (const json* j = Take(name)) b.Convert(*j, v, p, name);
                }
                void VisitList(const char* name, ListAccess& list) override {
                    const json* arr = Take(name);
                    if (!arr) return;
                    if (!arr->is_array())
                        throw SceneError(Where(p.file, p.object, p.type, name) + ": expected an array, got " +
                                         KindName(*arr));
                    list.resize(arr->size());
                    for (size_t i = 0; i < arr->size(); ++i)
                        b.Convert((*arr)[i], list.at(i), p, name, static_cast<int>(i));
                }
            } applier(*this, p);
            component->Reflect(applier);
            std::sort(applier.used.begin(), applier.used.end());
            size_t distinct = static_cast<size_t>(std::unique(applier.used.begin(), applier.used.end()) -
                                                  applier.used.begin());
            if (distinct < p.fields->size())
                for (auto it = p.fields->begin(); it != p.fields->end(); ++it)
                    if (!std::binary_search(applier.used.begin(),
                                            applier.used.begin() + static_cast<std::ptrdiff_t>(distinct),
                                            &*it))
                        throw SceneError(Where(p.file, p.object, p.type, it.key()) + ": unknown field");
        }
    }
};

SceneLoader::SceneLoader(World& world, std::string contentDir, std::shared_ptr<SceneDocuments> documents)
    : world_(world), contentDir_(std::move(contentDir)), documents_(std::move(documents)) {}

SceneLoader::~SceneLoader() = default;

// "Level1" is read from scenes/Level1.json under the content directory.
std::vector<GameObject*> SceneLoader::LoadScene(const std::string& name) {
    return LoadFile((std::filesystem::path(contentDir_) / "scenes" / (name + ".json")).string());
}

std::shared_ptr<const json> SceneLoader::Document(const std::string& path) {
    return documents_ ? documents_->Load(path) : SceneDocuments::LoadUnshared(path);
}

std::vector<GameObject*> SceneLoader::LoadFile(const std::string& path) {
    if (!std::filesystem::exists(path)) throw SceneError(path + ": no such scene file");
    // Pending fields point into the document: it is held until the build is done.
    std::shared_ptr<const json> doc = Document(path);
    return LoadDocument(*doc, path);
}

std::vector<GameObject*> SceneLoader::LoadText(const std::string& text, const std::string& file) {
    return LoadDocument(Parse(text, file), file);
}

std::vector<GameObject*> SceneLoader::LoadDocument(const json& doc, const std::string& file) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw SceneError(file + ": a scene is an object with an \"objects\" array");
    for (auto& [key, value] : doc.items())
        if (key != "objects") throw SceneError(file + ": unknown key \"" + key + "\"");
    // Constructors and field setters of the scene's components act on the loader's world.
    World::Scope scope(world_);
    Build build{*this, file, {}, {}};
    world_.SuspendLifecycle();
    try {
        for (const json& node : doc["objects"]) build.Node(node, nullptr, "", nullptr, false);
        build.ApplyFields();
    } catch (...) {
        for (auto it = build.roots.rbegin(); it != build.roots.rend(); ++it)
            if (world_.registry().Find((*it)->handle())) world_.DestroyImmediate(**it);
        world_.ResumeLifecycle();
        throw;
    }
    world_.ResumeLifecycle();
    return build.roots;
}

GameObject& SceneLoader::Template(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end())
        if (auto* go = static_cast<GameObject*>(world_.registry().Find(it->second))) return *go;
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw SceneError("template name \"" + name + "\" is not a plain name");
    for (const std::string& t : loadingTemplates_)
        if (t == name) throw SceneError("template \"" + name + "\" contains itself");
    std::string path = (std::filesystem::path(contentDir_) / "templates" / (name + ".json")).string();
    if (!std::filesystem::exists(path)) throw SceneError(path + ": no such template file");
    std::shared_ptr<const json> document = Document(path);
    const json& node = *document;
    World::Scope scope(world_);
    auto* holder = static_cast<GameObject*>(world_.registry().Find(templateHolder_));
    if (!holder) {
        holder = &world_.CreateObject("(templates)");
        holder->SetActive(false);
        templateHolder_ = holder->handle();
    }
    loadingTemplates_.push_back(name);
    Build build{*this, path, {}, {}};
    world_.SuspendLifecycle();
    GameObject* root = nullptr;
    try {
        root = &build.Node(node, &holder->transform(), "", nullptr, true);
        build.ApplyFields();
    } catch (...) {
        if (root && world_.registry().Find(root->handle())) world_.DestroyImmediate(*root);
        loadingTemplates_.pop_back();
        world_.ResumeLifecycle();
        throw;
    }
    loadingTemplates_.pop_back();
    world_.ResumeLifecycle();
    templates_[name] = root->handle();
    return *root;
}

}  // namespace engine
