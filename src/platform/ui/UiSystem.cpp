/*
 * Runs one engine's interface from two frame hooks: the input hook updates layout and feeds the
 * current event system and the navigator, the render hook builds the mesh and draws it. Walk
 * flattens every sorted root canvas into a list of UiNodes; drawing reads the lists forwards and
 * raycasts read them backwards, so what is drawn last is hit first. A rebuild also records the
 * bytes that decided it, and raycasts reuse the nodes while those bytes and the change counters
 * hold. Canvases, event systems and layout controllers are held as plain pointers, so each must be
 * unregistered before it is freed.
 */
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerTargets.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiStructure.h"
#include "platform/ui/UiTextInput.h"

namespace hideout {

namespace {

// The span of fields from `first` to `last`, both included.
template <class A, class B>
void RecordFields(UiWalkInputs& inputs, const A& first, const B& last) {
    // Covers whatever is declared between the two fields, padding included, so `first` must not
    // come after `last` in the object. A stray padding difference costs only an extra walk.
    const auto* begin = reinterpret_cast<const unsigned char*>(&first);
    const auto* end = reinterpret_cast<const unsigned char*>(&last) + sizeof(B);
    inputs.Record(begin, static_cast<size_t>(end - begin));
}

// These spans depend on declaration order: a layout or group field moved outside its span would
// change without Unchanged() noticing.
void RecordFields(UiWalkInputs& inputs, const RectTransform& rt) { RecordFields(inputs, rt.anchorMin, rt.localScale); }
void RecordFields(UiWalkInputs& inputs, const CanvasGroup& g) { RecordFields(inputs, g.blocksRaycasts, g.ignoreParentGroups); }
void RecordFields(UiWalkInputs& inputs, const Graphic& g) { RecordFields(inputs, g.raycastTarget, g.raycastTarget); }

bool Hittable(const UiNode& node) { return node.blocksRaycasts && node.graphic->raycastTarget; }

// Walks a tree into nodes. `inputs` gets what decides which nodes a raycast can hit and where:
// every group's and graphic's raycast fields, and the layout fields of the widgets above a node
// that can be hit (the others place only what a raycast passes over). True when the subtree holds
// such a node.
bool Walk(GameObject* go, const RectTransform::Frame& parent, const CanvasGroup::State& inherited, const float* clip, bool root,
          std::vector<UiNode>& out, UiWalkInputs& inputs) {
    if (!go->activeSelf() || go->IsDestroyPending()) return false;
    RectTransform* rt = RectTransform::Of(go);
    // At most four enabled graphics per object get nodes; further ones are neither drawn nor hit.
    Graphic* graphics[4];
    int count = 0;
    bool mask = false;
    CanvasGroup::State state = inherited;
    if (rt) {
        const RectTransform::Parts& parts = rt->parts();
        for (Graphic* g : parts.graphics)
            if (count < 4 && g->enabled() && !g->IsDestroyPending()) graphics[count++] = g;
        for (CanvasGroup* group : parts.groups)
            if (group->enabled() && !group->IsDestroyPending()) {
                // Groups chain: each one starts from the state left by the one before. The result
                // covers this object's own graphics as well as its children.
                state = group->Apply(state);
                RecordFields(inputs, *group);
            }
        mask = parts.mask && parts.mask->enabled() && !parts.mask->IsDestroyPending();
    } else {
        // Without a RectTransform there are no cached parts, so the components are searched by
        // type.
        for (const auto& owned : go->components()) {
            Component* c = owned.get();
            if (c->IsDestroyPending() || !c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                if (count < 4) graphics[count++] = g;
            } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                state = group->Apply(state);
                RecordFields(inputs, *group);
            } else if (dynamic_cast<RectMask2D*>(c)) {
                mask = true;
            }
        }
    }
    // Recorded even when the flag is off, so that switching it on later is noticed.
    for (int i = 0; i < count; ++i) RecordFields(inputs, *graphics[i]);
    // For the root, `parent` already is the canvas's own frame. An object without a RectTransform
    // passes its parent's frame through.
    const RectTransform::Frame frame = root || !rt ? parent : rt->FrameIn(parent);
    float clipHere[4] = {clip[0], clip[1], clip[2], clip[3]};
    if (mask) {
        const Rect& r = frame.rect;
        const Vector2 pts[4] = {frame.toScreen.MultiplyPoint(r.min()), frame.toScreen.MultiplyPoint({r.xMin(), r.yMax()}),
                                frame.toScreen.MultiplyPoint(r.max()), frame.toScreen.MultiplyPoint({r.xMax(), r.yMin()})};
        // The clip is an upright box around the four transformed corners: a 100 x 100 mask turned
        // by 45 degrees clips to roughly 141 x 141.
        float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (const Vector2& p : pts) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Intersects with the clip from above: 0..200 and 150..300 leave 150..200. Disjoint ranges
        // such as 0..100 and 150..300 leave 150..100, which no point can satisfy.
        clipHere[0] = std::max(clipHere[0], x0);
        clipHere[1] = std::max(clipHere[1], y0);
        clipHere[2] = std::min(clipHere[2], x1);
        clipHere[3] = std::min(clipHere[3], y1);
    }
    bool hittable = false;
    // An object's own nodes go in before those of its children, so children are drawn over it and
    // hit before it.
    for (int i = 0; i < count; ++i) {
        UiNode node;
        node.graphic = graphics[i];
        node.frame = frame;
        node.alpha = state.alpha;
        node.blocksRaycasts = state.blocksRaycasts;
        for (int k = 0; k < 4; ++k) node.clip[k] = clipHere[k];
        hittable = hittable || Hittable(node);
        out.push_back(node);
    }
    // Walk stands left of the || on purpose: the other way round, the first hittable child would
    // keep its later siblings from being walked.
    for (Transform* child : go->transform()->children())
        hittable = Walk(child->gameObject(), frame, state, clipHere, false, out, inputs) || hittable;
    // Only widgets leading to a hittable node are recorded, so an animated decoration does not
    // force new walks. The root is left out because its frame does not come from FrameIn.
    if (rt && !root && hittable) RecordFields(inputs, *rt);
    return hittable;
}

bool Hits(const UiNode& node, const Vector2& p) {
    if (!Hittable(node)) return false;
    // The clip is in screen pixels, like the point, and its edges count as inside.
    if (p.x < node.clip[0] || p.y < node.clip[1] || p.x > node.clip[2] || p.y > node.clip[3]) return false;
    // A widget scaled to zero has no inverse and cannot be hit.
    if (!node.frame.toScreen.invertible()) return false;
    // Testing in the widget's own space keeps rotated rectangles exact instead of using their
    // bounding box.
    const Vector2 local = node.frame.toScreen.inverse().MultiplyPoint(p);
    const Rect& r = node.frame.rect;
    if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) return false;
    return node.graphic->HitTest(local, r);
}

// Lets a hit on a child, such as a label inside a button, count for the widget itself.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject())
        if (g == ancestor) return true;
    return false;
}

} // namespace

// Takes the counters and the screen size before the walk starts; the spans recorded afterwards are
// valid only while those counters stand still.
void UiWalkInputs::Begin() {
    kept_ = true;
    tree_ = GameObject::treeChanges();
    structure_ = UiStructure::generation();
    width_ = Screen::width();
    height_ = Screen::height();
    spans_.clear();
    bytes_.clear();
}

void UiWalkInputs::Record(const void* at, size_t size) {
    if (!kept_) return; // a walk that keeps no nodes (drawing, the tap finder) records nothing
    const auto* bytes = static_cast<const unsigned char*>(at);
    spans_.emplace_back(bytes, size);
    // Copies lie end to end in the order of spans_: spans of 4 and 8 bytes fill 12, and
    // Unchanged() steps through them by the same sizes.
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

bool UiWalkInputs::Unchanged() const {
    // The counters first: while they hold, every recorded field is still alive.
    if (!kept_ || tree_ != GameObject::treeChanges() || structure_ != UiStructure::generation() || width_ != Screen::width() ||
        height_ != Screen::height())
        return false;
    const unsigned char* saved = bytes_.data();
    for (const auto& [at, size] : spans_) {
        // A bytewise comparison, so 0.0 against -0.0 counts as a change; that leads to a walk,
        // never to a stale answer.
        if (std::memcmp(at, saved, size) != 0) return false;
        saved += size;
    }
    return true;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.Service<InputSystem>(); // its snapshot comes first in the frame
    // Both hooks and the finder capture `this`, which is why the destructor has to take all three
    // back.
    inputHook_ = engine_.AddHook(
        FramePhase::Input, [this] { FrameInput(); }, 100);
    renderHook_ = engine_.AddHook(
        FramePhase::Render, [this] { FrameRender(); }, 100);
    engine_.Service<PointerTargets>().SetFinder([this](std::string_view name) { return FindTarget(name); });
}

UiSystem::~UiSystem() {
    engine_.RemoveHook(inputHook_);
    engine_.RemoveHook(renderHook_);
    // Looks the service up without requiring it, since it may already be gone during shutdown.
    if (auto* targets = engine_.FindService<PointerTargets>()) targets->SetFinder(nullptr);
    UiTextInput::SetWanted(false);
}

UiSystem& UiSystem::Of() { return Engine::Current().Service<UiSystem>(); }

UiSystem* UiSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<UiSystem>() : nullptr;
}

void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    nodesValid_ = false;
    // The list of canvases is not among the recorded inputs, so the record is dropped to force a
    // new walk.
    walkInputs_.Clear();
}

void UiSystem::Unregister(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
    nodesValid_ = false;
    // nodeCache_ may still hold this canvas and its graphics; without a record the next raycast
    // rebuilds the cache before reading it.
    walkInputs_.Clear();
}

void UiSystem::Register(EventSystem* eventSystem) {
    // Removing first moves an already registered event system to the back, which makes it the
    // current one. When it leaves, the one registered before it takes over again.
    Unregister(eventSystem);
    eventSystems_.push_back(eventSystem);
}

void UiSystem::Unregister(EventSystem* eventSystem) {
    eventSystems_.erase(std::remove(eventSystems_.begin(), eventSystems_.end(), eventSystem), eventSystems_.end());
}

void UiSystem::RegisterLayout(Component* controller) {
    if (std::find(layouts_.begin(), layouts_.end(), controller) == layouts_.end()) layouts_.push_back(controller);
}

void UiSystem::UnregisterLayout(Component* controller) {
    layouts_.erase(std::remove(layouts_.begin(), layouts_.end(), controller), layouts_.end());
}

EventSystem* UiSystem::currentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.back(); }

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !c->IsDestroyPending() && c->isRootCanvas()) out.push_back(c);
    // Orders 0, 5, 0 with enable serials 1, 2, 3 come out as serials 1, 3, 2: equal orders fall
    // back to the enable order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial() < b->enableSerial();
    });
    return out;
}

void UiSystem::UpdateLayout() {
    if (!layouts_.empty()) UiLayout::Run(layouts_);
}

void UiSystem::CollectNodes(Canvas* canvas, std::vector<UiNode>& out) const {
    // Begin() is never called on this record, so Record() returns at once and nothing is stored.
    UiWalkInputs unused;
    Collect(canvas, out, unused);
}

void UiSystem::Collect(Canvas* canvas, std::vector<UiNode>& out, UiWalkInputs& inputs) const {
    const RectTransform* rt = canvas ? canvas->rectTransform() : nullptr;
    if (!rt) return;
    // Bounds far beyond any screen, so the first mask's box replaces them entirely.
    const float noClip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
    // Walk does not record the root's layout, so the scaler fields are recorded here.
    if (const CanvasScaler* scaler = rt->parts().scaler) RecordFields(inputs, scaler->uiScaleMode, scaler->constantScaleFactor);
    Walk(canvas->gameObject(), rt->frame(), CanvasGroup::State{}, noClip, true, out, inputs);
}

// Two stages: nodesValid_ spares even the comparison until something resets it, and after that the
// recorded inputs decide whether the old nodes can stay.
void UiSystem::EnsureNodes() {
    if (nodesValid_) return;
    nodesValid_ = true;
    if (walkInputs_.Unchanged()) {
#ifndef NDEBUG
        // Debug builds walk anyway and abort on a difference, which exposes an input that Walk
        // reads but fails to record.
        CheckKeptNodes();
#endif
        return;
    }
    RebuildNodes();
}

void UiSystem::RebuildNodes() {
    // Has to precede Collect, because Record() ignores everything until a record has begun.
    walkInputs_.Begin();
    // The lists keep their room from one walk to the next.
    const std::vector<Canvas*> canvases = SortedCanvases();
    nodeCache_.resize(canvases.size());
    for (size_t i = 0; i < canvases.size(); ++i) {
        CanvasNodes& cn = nodeCache_[i];
        cn.canvas = canvases[i];
        cn.sortingOrder = canvases[i]->sortingOrder;
        // Not read by Walk, yet a changed order can put another canvas on top.
        RecordFields(walkInputs_, canvases[i]->sortingOrder, canvases[i]->sortingOrder);
        cn.nodes.clear();
        Collect(canvases[i], cn.nodes, walkInputs_);
    }
    nodesValid_ = true;
}

#ifndef NDEBUG
// Kept nodes must be what a walk finds now.
void UiSystem::CheckKeptNodes() {
    // A copy, since RebuildNodes overwrites nodeCache_ in place.
    const std::vector<CanvasNodes> kept = nodeCache_;
    RebuildNodes();
    // What a raycast reads of a node.
    auto same = [](const UiNode& a, const UiNode& b) {
        if (a.graphic != b.graphic || a.blocksRaycasts != b.blocksRaycasts) return false;
        // Nodes that cannot be hit may differ in frame and clip, because the record deliberately
        // leaves out what only moves them.
        return !Hittable(a) ||
               (std::memcmp(&a.frame, &b.frame, sizeof a.frame) == 0 && std::memcmp(a.clip, b.clip, sizeof a.clip) == 0);
    };
    bool equal = kept.size() == nodeCache_.size();
    for (size_t i = 0; equal && i < kept.size(); ++i) {
        equal = kept[i].canvas == nodeCache_[i].canvas && kept[i].sortingOrder == nodeCache_[i].sortingOrder &&
                kept[i].nodes.size() == nodeCache_[i].nodes.size();
        for (size_t k = 0; equal && k < kept[i].nodes.size(); ++k) equal = same(kept[i].nodes[k], nodeCache_[i].nodes[k]);
    }
    if (!equal) {
        std::fprintf(stderr, "UiSystem: the kept raycast nodes differ from a new walk\n");
        std::abort();
    }
}
#endif

RaycastResult UiSystem::Raycast(const Vector2& screenPoint) {
    EnsureNodes();
    for (auto c = nodeCache_.rbegin(); c != nodeCache_.rend(); ++c) {
        // Counts down safely with an unsigned index: three nodes give 2, 1, 0 and an empty list
        // gives none. The index also becomes the hit's depth within its canvas.
        for (size_t i = c->nodes.size(); i-- > 0;) {
            const UiNode& node = c->nodes[i];
            if (Hits(node, screenPoint))
                return RaycastResult{node.graphic->gameObject(), screenPoint, c->sortingOrder, static_cast<int>(i)};
        }
    }
    return {};
}

void UiSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    EnsureNodes();
    for (auto c = nodeCache_.rbegin(); c != nodeCache_.rend(); ++c)
        for (size_t i = c->nodes.size(); i-- > 0;)
            if (Hits(c->nodes[i], screenPoint))
                results.push_back(
                    RaycastResult{c->nodes[i].graphic->gameObject(), screenPoint, c->sortingOrder, static_cast<int>(i)});
}

void UiSystem::PrepareTargets() {
    UpdateLayout();
    // Always a full walk: ReachableCentre reads alpha, and nodes kept for raycasts may hold old
    // values of it.
    RebuildNodes();
}

std::optional<Vector2> UiSystem::ReachableCentre(GameObject* go) {
    const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    // Visible: some graphic of the widget is drawn with some opacity.
    bool visible = false;
    // Opacity is the product of group alpha, colour and tint, so a single zero hides a graphic.
    // Graphics on descendants count too.
    for (const CanvasNodes& all : nodeCache_)
        for (const UiNode& node : all.nodes)
            if (!visible && node.alpha * node.graphic->color.a * node.graphic->tint().a > 0.0f &&
                IsAncestorOrSelf(go, node.graphic->gameObject()))
                visible = true;
    if (!visible) return std::nullopt;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector2 centre = rt->screenCenter();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > w || centre.y > h) return std::nullopt;
    // The topmost hit has to be the widget or something below it; a panel covering the centre
    // makes the widget unreachable.
    const RaycastResult hit = Raycast(centre);
    if (hit.gameObject && IsAncestorOrSelf(go, hit.gameObject)) return centre;
    return std::nullopt;
}

std::optional<Vector2> UiSystem::FindTarget(std::string_view name) {
    PrepareTargets();
    std::vector<GameObject*> stack;
    // Searches canvases in draw order and each tree depth first. A match that cannot be reached
    // does not end the search, so a later widget of the same name can still be returned.
    for (const CanvasNodes& cn : nodeCache_) {
        stack.assign(1, cn.canvas->gameObject());
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (!go->activeSelf() || go->IsDestroyPending()) continue;
            // Pushed in reverse so the first child is popped, and therefore visited, first.
            for (size_t i = go->childCount(); i-- > 0;) stack.push_back(go->child(i));
            if (go->name() != name) continue;
            if (auto centre = ReachableCentre(go)) return centre;
        }
    }
    return std::nullopt;
}

void UiSystem::BuildMesh(UiMesh& mesh) {
    mesh.Clear();
    // Layout has to run before the walk, which copies the resulting frames into the nodes that
    // Populate draws from.
    UpdateLayout();
    RebuildNodes();
    for (const CanvasNodes& cn : nodeCache_) {
        float ppu = 100.0f;
        if (const auto* scaler = cn.canvas->GetComponent<CanvasScaler>()) ppu = scaler->referencePixelsPerUnit;
        for (const UiNode& node : cn.nodes) {
            UiDrawContext ctx;
            ctx.rect = node.frame.rect;
            ctx.toScreen = node.frame.toScreen;
            ctx.alpha = node.alpha;
            for (int k = 0; k < 4; ++k) ctx.clip[k] = node.clip[k];
            ctx.referencePixelsPerUnit = ppu;
            // Caught per graphic, so one that throws is logged and the remaining ones are still
            // built.
            try {
                node.graphic->Populate(mesh, ctx);
            } catch (const std::exception& e) {
                Log::Error("Drawing '" + node.graphic->gameObject()->name() + "' failed: " + e.what());
            }
        }
    }
    // Empty commands are left out because UiRenderer::Draw skips them as well.
    drawCalls_ = 0;
    for (const UiDrawCommand& c : mesh.commands)
        if (c.indexCount > 0) ++drawCalls_;
}

void UiSystem::FrameInput() {
    UpdateLayout();
    // Reset after the layout pass, so this frame's first raycast compares the recorded fields with
    // what the layout has just written.
    nodesValid_ = false;
    EventSystem* es = currentEventSystem();
    InputSystem& input = engine_.Service<InputSystem>();
    if (es && es->isActiveAndEnabled()) es->Process(input.Current(), input.MouseSimulatesTouch());
    navigator_.Frame(*this, input.Current());
}

void UiSystem::FrameRender() {
    Renderer* gl = Renderer::CurrentGL();
    if (!gl) {
        // Nothing to draw into: the layout is kept up to date, the geometry only built when counted.
        const Renderer* r = engine_.FindService<Renderer>();
        // Statistics need the real geometry, so the mesh is built although nothing will draw it.
        if (r && r->statisticsWithoutGl()) {
            BuildMesh(mesh_);
        } else {
            UpdateLayout();
            nodesValid_ = false;
            // Emptied so that lastMesh() and the draw call count do not go on reporting an earlier
            // frame.
            mesh_.Clear();
            drawCalls_ = 0;
        }
        UiTextInput::Clear();
        return;
    }
    BuildMesh(mesh_);
    UiTextInput::Clear();
    // After a context change the old renderer's names are useless. Its destructor sees the other
    // context and makes no GL deletions.
    if (renderer_ && renderer_->context() != SDL_GL_GetCurrentContext()) renderer_.reset();
    if (!renderer_) {
        // A failure is remembered, so the shader build and its error message are not repeated
        // every frame.
        if (rendererFailed_) return;
        std::string error;
        renderer_ = UiRenderer::Create(&error);
        if (!renderer_) {
            rendererFailed_ = true;
            Log::Error("Interface renderer unavailable: " + error);
            return;
        }
    }
    // The viewport uses the GL renderer's size, while Screen gives the units in which the widgets
    // were laid out.
    renderer_->Draw(mesh_, FontLibrary::Default().atlas(), gl->width(), gl->height(), static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height()));
}

} // namespace hideout
