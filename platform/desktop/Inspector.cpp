// Inspector panels over the reflected fields.
#include "platform/desktop/Inspector.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentTypes.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/desktop/render/SceneRenderer.h"

namespace platform {

namespace {

// Draws one widget per reflected field; edits write straight into the component.
class FieldEditor final : public engine::Fields {
public:
    void Visit(const char* name, engine::FieldValue value) override {
        // The name scopes the widget's ID, and std::visit picks the Edit overload from the pointer
        // type held in value. A new type in FieldValue therefore needs its own overload below.
        ImGui::PushID(name);
        std::visit([&](auto* p) { Edit(name, p); }, value);
        ImGui::PopID();
    }
    void VisitList(const char* name, engine::ListAccess& list) override {
        ImGui::PushID(name);
        std::string label = std::string(name) + " [" + std::to_string(list.size()) + "]";
        if (ImGui::TreeNode(label.c_str())) {
            for (size_t i = 0; i < list.size(); ++i) {
                std::string item = std::to_string(i);
                // Each element gets its index as an ID scope, with the same index as its label.
                ImGui::PushID(static_cast<int>(i));
                std::visit([&](auto* p) { Edit(item.c_str(), p); }, list.at(i));
                ImGui::PopID();
            }
            // Resizing waits until the loop is done, so no element pointer from list.at is in use
            // when the storage changes.
            if (ImGui::SmallButton("+")) list.resize(list.size() + 1);
            ImGui::SameLine();
            // The button is tested first so that it is still drawn for an empty list; the size
            // test then keeps size() - 1 from wrapping around.
            if (ImGui::SmallButton("-") && list.size() > 0) list.resize(list.size() - 1);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }

private:
    static void Edit(const char* n, bool* v) { ImGui::Checkbox(n, v); }
    static void Edit(const char* n, int* v) { ImGui::DragInt(n, v); }
    static void Edit(const char* n, float* v) { ImGui::DragFloat(n, v, 0.05f); }
    static void Edit(const char* n, std::string* v) { ImGui::InputText(n, v); }
    // The vector and colour overloads pass the address of the first member as a float array, so
    // they rely on the members being consecutive floats in x, y, z or r, g, b, a order.
    static void Edit(const char* n, engine::Vector2* v) { ImGui::DragFloat2(n, &v->x, 0.05f); }
    static void Edit(const char* n, engine::Vector3* v) { ImGui::DragFloat3(n, &v->x, 0.05f); }
    static void Edit(const char* n, engine::Color* v) { ImGui::ColorEdit4(n, &v->r); }
    // References are shown but cannot be edited. A game object shows its path, a component its
    // owner's path followed by " : " and the type name, and an empty reference "(none)".
    static void Edit(const char* n, engine::RefBase* v) {
        engine::Object* o = v->object();
        std::string target = "(none)";
        if (auto* go = dynamic_cast<engine::GameObject*>(o))
            target = go->path();
        else if (auto* c = dynamic_cast<engine::Component*>(o))
            target = c->gameObject().path() + " : " + engine::ComponentTypes::NameOf(*c);
        else if (o)
            target = "(object)";
        ImGui::LabelText(n, "%s", target.c_str());
    }
};

}  // namespace

// The ImGui context must exist and be current before the backends start, as they attach their
// state to it. The GLSL version string matches the window's OpenGL 3.3 core context.
Inspector::Inspector(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini left in the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330");
}

Inspector::~Inspector() {
    // The backends are shut down while their context is still alive and current; destroying the
    // context comes last. The GL context must also still exist here, as the OpenGL backend frees
    // its objects.
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void Inspector::ProcessEvent(const SDL_Event& e) {
    if (!visible_) return;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&e);
}

bool Inspector::WantsPointer() const {
    // ImGui refreshes its capture flags in NewFrame, which Draw skips while hidden. Without this
    // test a flag left set when the inspector closed would keep blocking the game's input.
    if (!visible_) return false;
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantCaptureMouse;
}

bool Inspector::WantsKeyboard() const {
    if (!visible_) return false;
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantCaptureKeyboard;
}

void Inspector::DrawTree(engine::GameObject& go) {
    // The slot number keeps the IDs of siblings with the same name apart, so they open and toggle
    // independently.
    ImGui::PushID(static_cast<int>(go.handle().slot));
    bool active = go.activeSelf();
    // The checkbox edits a copy, and SetActive runs only on a change, so drawing alone never
    // triggers activation.
    if (ImGui::Checkbox("##active", &active)) go.SetActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (go.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (go.handle() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    // The same condition guards the push and the pop. Nothing between them may change the active
    // state, or ImGui's style stack becomes unbalanced; the checkbox above has already been
    // applied.
    if (!go.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
    bool open = ImGui::TreeNodeEx(go.name.empty() ? "(unnamed)" : go.name.c_str(), flags);
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only opens or closes the node; a click elsewhere on the row selects it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = go.handle();
    if (open) {
        // Children are visited only under an open node, so closed branches cost nothing. TreePop
        // must match each node that reported open, leaves included.
        for (engine::Transform& child : go.transform().children()) DrawTree(child.gameObject());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::DrawSelected(engine::World&) {
    auto* go = dynamic_cast<engine::GameObject*>(engine::Registry::Get(selected_));
    if (!go) {
        ImGui::TextDisabled("Select an object in the tree.");
        return;
    }
    ImGui::Text("%s", go->path().c_str());
    ImGui::InputText("name", &go->name);
    ImGui::InputText("tag", &go->tag);
    ImGui::SliderInt("layer", &go->layer, 0, 31);
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        engine::Transform& t = go->transform();
        engine::Vector3 position = t.localPosition;
        if (ImGui::DragFloat3("local position", &position.x, 0.05f)) t.SetLocalPosition(position);
        engine::Vector3 euler = t.localEulerAngles();
        if (ImGui::DragFloat3("local rotation", &euler.x, 0.5f)) t.SetLocalEulerAngles(euler);
        engine::Vector3 scale = t.localScale;
        if (ImGui::DragFloat3("local scale", &scale.x, 0.02f)) t.SetLocalScale(scale);
        engine::Vector3 world = t.position();
        ImGui::Text("world position %.2f %.2f %.2f", world.x, world.y, world.z);
    }
    FieldEditor editor;
    for (const auto& c : go->components()) {
        ImGui::PushID(c.get());
        bool enabled = c->enabled();
        if (ImGui::Checkbox("##enabled", &enabled)) c->SetEnabled(enabled);
        ImGui::SameLine();
        if (ImGui::CollapsingHeader(engine::ComponentTypes::NameOf(*c).c_str(),
                                    ImGuiTreeNodeFlags_DefaultOpen)) {
            c->Reflect(editor);
            go->transform().MarkChanged();  // a field edited here bypasses the setters
        }
        ImGui::PopID();
    }
}

void Inspector::Draw(engine::World& world, float frameSeconds, const SceneStats& stats, int drawCalls,
                     LightSettings& light) {
    // Recorded before the visibility test, so the graph already has history when the inspector
    // opens. The array is a ring of 120 entries: the write at index 120 lands on entry 0 and
    // replaces the oldest.
    frameTimes_[frameIndex_++ % frameTimes_.size()] = frameSeconds * 1000.0f;
    if (!visible_) return;
    ImGui::SetCurrentContext(context_);
    // Both backends start their frame before ImGui::NewFrame, which consumes the display size,
    // time and input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    // Applies only until the user moves the window. With no ini file the layout is not saved, so
    // each run starts from these values.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340, 620), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)")) {
        // A frame of 0.02 s reads as 20.00 ms and 50 fps; a zero time shows 0 fps instead of
        // dividing by zero.
        ImGui::Text("frame %.2f ms (%.0f fps)", frameSeconds * 1000.0f,
                    frameSeconds > 0 ? 1.0f / frameSeconds : 0.0f);
        // The offset names the oldest sample so the plot runs from old to new: after 125 frames
        // the newest is entry 4 and the plot starts at 5. The scale is fixed at 0 to 40 ms.
        ImGui::PlotLines("##frames", frameTimes_.data(), static_cast<int>(frameTimes_.size()),
                         static_cast<int>(frameIndex_ % frameTimes_.size()), "ms", 0, 40, ImVec2(-1, 40));
        // Writes straight into the engine's time scale, so a change affects the running game.
        ImGui::SliderFloat("time scale", &engine::Time::timeScale.value(), 0, 4);
        ImGui::Text("frame %d   game time %.1f s", engine::Time::frameCount.value(),
                    engine::Time::time.value());
        ImGui::Text("renderers %d  drawn %d  culled %d", stats.renderers, stats.drawn, stats.culled);
        ImGui::Text("draw calls %d  shadows %d  particles %d", drawCalls, stats.shadows, stats.particles);
        if (ImGui::CollapsingHeader("Light")) {
            ImGui::DragFloat3("sun direction", &light.sunDirection.x, 0.01f);
            ImGui::ColorEdit3("sun", &light.sunColor.x);
            ImGui::SliderFloat("sun intensity", &light.sunIntensity, 0, 2);
            ImGui::ColorEdit3("sky ambient", &light.skyAmbient.x);
            ImGui::ColorEdit3("ground ambient", &light.groundAmbient.x);
            ImGui::DragFloat("fog start", &light.fogStart, 0.5f);
            ImGui::DragFloat("fog end", &light.fogEnd, 0.5f);
            ImGui::SliderFloat("shadow strength", &light.shadowStrength, 0, 1);
        }
        if (ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::BeginChild("tree", ImVec2(0, 0), true);
            // The roots are held in a local vector, so the loop does not depend on the world's own
            // list staying unchanged while the tree is drawn.
            std::vector<engine::GameObject*> roots = world.roots();
            for (engine::GameObject* root : roots) DrawTree(*root);
            ImGui::EndChild();
        }
    }
    // End is called even when Begin returned false for a collapsed window, as ImGui requires; the
    // same holds for the second window.
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(360, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 520), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Selected")) DrawSelected(world);
    ImGui::End();

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace platform
