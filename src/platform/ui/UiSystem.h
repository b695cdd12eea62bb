#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"
#include "platform/ui/GamepadNavigator.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"

namespace hideout {

class Canvas;
class Component;
class EventSystem;
class Graphic;
class UiRenderer;

// One graphic as it stands this frame: where it is, how opaque, whether it takes pointers.
struct UiNode {
    Graphic* graphic = nullptr;
    RectTransform::Frame frame;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    float clip[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
};

// What decided a walk of the widget tree for raycasts: the tree and structure counters, the screen,
// and the bytes of the fields that place or gate what a raycast can hit (canvas order and scaler,
// canvas-group and raycast-target flags, the layout of the widgets above a node that can be hit).
// While all of them read the same, a new walk would give raycasts the same answers.
class UiWalkInputs {
public:
    // A new record: the counters and the screen as they stand now.
    void Begin();
    // Between Begin() and Clear() only: other walks record nothing.
    void Record(const void* at, size_t size);
    // Forgets the record: Unchanged() is false until the next Begin().
    void Clear() { kept_ = false; }
    bool Unchanged() const;

private:
    bool kept_ = false;
    uint64_t tree_ = 0, structure_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::pair<const unsigned char*, size_t>> spans_;
    std::vector<unsigned char> bytes_;
};

// The interface of one engine: the enabled canvases and event systems, the layout pass, pointer
// raycasts, the batched GL drawing and the finder behind PointerTargets (script taps).
//
// Frame work: in FramePhase::Input (order 100, after the input snapshot) the layout is brought up
// to date and the current EventSystem routes this frame's pointers; in FramePhase::Render
// (order 100, after the 3D frame) the layout runs again and every root canvas is drawn into
// framebuffer 0 with one GL program, in ascending sorting order. Without GL only the layout runs;
// the geometry is built (and counted) when the renderer is asked for statistics without GL.
class UiSystem final : public EngineService {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The current engine's interface (made on first use), or null without an engine.
    static UiSystem& Of();
    static UiSystem* Current();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void Register(EventSystem* eventSystem);
    void Unregister(EventSystem* eventSystem);
    // Layout groups and fitters.
    void RegisterLayout(Component* controller);
    void UnregisterLayout(Component* controller);
    uint64_t NextSerial() { return ++serial_; }

    EventSystem* currentEventSystem() const;
    // Enabled root canvases in draw order (ascending sorting order, then enable order).
    std::vector<Canvas*> SortedCanvases() const;

    // Runs layout groups and fitters, outermost first.
    void UpdateLayout();
    // The topmost raycast target at a screen point, or an invalid result.
    RaycastResult Raycast(const Vector2& screenPoint);
    // Every raycast target at the point, topmost first.
    void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    // The nodes used by raycasts are checked again on the next raycast (after events changed
    // things), and walked anew when something that decides a raycast has changed. Nodes kept that
    // way may hold stale frames and alphas for what a raycast cannot hit; drawing and
    // PrepareTargets walk anew.
    void InvalidateNodes() { nodesValid_ = false; }
    // The graphics of one root canvas in draw order.
    void CollectNodes(Canvas* canvas, std::vector<UiNode>& out) const;

    // The screen centre of the active, visible, reachable widget named `name`.
    std::optional<Vector2> FindTarget(std::string_view name);
    // Brings layout and raycast nodes up to date for ReachableCentre.
    void PrepareTargets();
    // The screen centre of the widget when some graphic of it is drawn, its centre is on the
    // screen and a pointer there would reach it; null otherwise. After PrepareTargets.
    std::optional<Vector2> ReachableCentre(GameObject* widget);
    GamepadNavigator& navigator() { return navigator_; }

    // Builds the whole interface's geometry for this frame (layout included).
    void BuildMesh(UiMesh& mesh);
    const UiMesh& lastMesh() const { return mesh_; }
    int drawCallsLastFrame() const { return drawCalls_; }

private:
    void FrameInput();
    void FrameRender();
    void EnsureNodes();
    void RebuildNodes();
    void Collect(Canvas* canvas, std::vector<UiNode>& out, UiWalkInputs& inputs) const;
#ifndef NDEBUG
    void CheckKeptNodes();
#endif

    Engine& engine_;
    int inputHook_ = 0, renderHook_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<Component*> layouts_;
    uint64_t serial_ = 0;

    struct CanvasNodes {
        Canvas* canvas = nullptr;
        int sortingOrder = 0;
        std::vector<UiNode> nodes;
    };
    std::vector<CanvasNodes> nodeCache_;
    bool nodesValid_ = false;
    UiWalkInputs walkInputs_;
    GamepadNavigator navigator_;

    UiMesh mesh_;
    int drawCalls_ = 0;
    std::unique_ptr<UiRenderer> renderer_;
    bool rendererFailed_ = false;
};

} // namespace hideout
