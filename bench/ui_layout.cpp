// The interface's cost per frame for a canvas of 500 widgets: layout, geometry, raycasts, drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace hideout {
namespace {

// 300 buttons in a grid, 100 labels in a column, 50 slider rows and 50 toggles in another.
Canvas* BuildCanvas() {
    // Fixes the screen size before the canvas exists, so every run lays out against the same
    // 1920x1080, the size the drawn benchmark also gives its GL target.
    Screen::SetSize(1920, 1080);
    UiFactory::EventSystem();
    Canvas* canvas = UiFactory::Canvas("Bench Canvas");
    Image* left = UiFactory::Panel(canvas->transform(), "Grid");
    RectTransform* lrt = left->rectTransform();
    // The anchors are fractions of the parent: the grid takes the left 0.6 of the width and the
    // column the rest. With a zero sizeDelta nothing is added to the anchored area, so the panels
    // meet without overlapping.
    lrt->anchorMin = Vector2(0, 0);
    lrt->anchorMax = Vector2(0.6f, 1);
    lrt->sizeDelta = Vector2::zero();
    auto* grid = left->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = Vector2(110, 52);
    grid->spacing = Vector2(4, 4);
    for (int i = 0; i < 300; ++i) UiFactory::Button(left->transform(), "Button " + std::to_string(i), std::to_string(i));

    Image* right = UiFactory::Panel(canvas->transform(), "Column");
    RectTransform* rrt = right->rectTransform();
    rrt->anchorMin = Vector2(0.6f, 0);
    rrt->anchorMax = Vector2(1, 1);
    rrt->sizeDelta = Vector2::zero();
    auto* column = right->gameObject()->AddComponent<VerticalLayoutGroup>();
    // With height control and expansion off, the group leaves heights to its children, so the 24
    // and 40 set below decide the layout. They add up to 100 * 24 + 50 * 40 + 50 * 40 = 6400 units
    // before any spacing.
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    for (int i = 0; i < 100; ++i) {
        Text* t = UiFactory::Label(right->transform(), "Label " + std::to_string(i),
                                   "Label <b>" + std::to_string(i) + "</b> of the column", 16);
        t->rectTransform()->sizeDelta = Vector2(0, 24);
    }
    for (int i = 0; i < 50; ++i) {
        // The height goes on the parent of the returned slider's rect, because that parent is the
        // row the column stacks. A toggle is stacked itself, so its own rect is sized.
        UiFactory::SliderRow(right->transform(), "Slider " + std::to_string(i), "Row", 0, 1, 0.5f)
            ->rectTransform()
            ->parentRect()
            ->sizeDelta = Vector2(0, 40);
        UiFactory::Toggle(right->transform(), "Toggle " + std::to_string(i), "Toggle", i % 2 == 0)->rectTransform()->sizeDelta =
            Vector2(0, 40);
    }
    return canvas;
}

void BM_UiLayout500Widgets(benchmark::State& state) {
    Engine engine;
    BuildCanvas();
    // One untimed frame takes the first-time work out of the measurement.
    engine.Step(1.0 / 60);
    UiSystem& ui = UiSystem::Of();
    // Nothing changes between passes, so this times repeated layout of a settled canvas.
    for (auto _ : state) ui.UpdateLayout();
}
BENCHMARK(BM_UiLayout500Widgets)->Unit(benchmark::kMicrosecond);

void BM_UiGeometry500Widgets(benchmark::State& state) {
    Engine engine;
    BuildCanvas();
    engine.Step(1.0 / 60);
    UiSystem& ui = UiSystem::Of();
    // One mesh is handed to every build, and the counters after the loop describe the last one.
    UiMesh mesh;
    for (auto _ : state) ui.BuildMesh(mesh);
    state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
    state.counters["drawCalls"] = ui.drawCallsLastFrame();
}
BENCHMARK(BM_UiGeometry500Widgets)->Unit(benchmark::kMicrosecond);

// Arg 0: nothing changed since the last raycast, the nodes are kept; 1: a button moves between
// raycasts, so the tree is walked anew each time.
void BM_UiRaycast500Widgets(benchmark::State& state) {
    Engine engine;
    Canvas* canvas = BuildCanvas();
    engine.Step(1.0 / 60);
    UiSystem& ui = UiSystem::Of();
    // The path relies on the names given in BuildCanvas, so renaming the panel or the buttons
    // there must be matched here.
    RectTransform* moved = RectTransform::Of(canvas->transform()->Find("Grid/Button 0")->gameObject());
    const bool move = state.range(0) != 0;
    float x = 0.0f;
    for (auto _ : state) {
        // x flips between 1 and 0, so each write differs from the one before and counts as a real
        // move.
        if (move && moved) moved->anchoredPosition = Vector2(x = 1.0f - x, 0.0f);
        // Called for both arguments, so its cost is in both figures and the move is what sets them
        // apart.
        ui.InvalidateNodes();
        benchmark::DoNotOptimize(ui.Raycast(Vector2(300, 700)));
    }
}
BENCHMARK(BM_UiRaycast500Widgets)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole headless frame: layout twice, selectable transitions, geometry (counted on request).
void BM_UiFrameHeadless500Widgets(benchmark::State& state) {
    Engine engine;
    // Must come before the steps: no GL is initialised here, and the draw call counter depends on
    // this request.
    engine.Service<Renderer>().SetStatisticsWithoutGl(true);
    BuildCanvas();
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.counters["drawCalls"] = UiSystem::Of().drawCallsLastFrame();
}
BENCHMARK(BM_UiFrameHeadless500Widgets)->Unit(benchmark::kMicrosecond);

// The same frame drawn with GL offscreen (llvmpipe here: the GL part is the driver's software cost).
void BM_UiFrameDrawn500Widgets(benchmark::State& state) {
    // Declared before the engine, so it is destroyed after it and the GL context outlives the
    // renderer.
    OffscreenContext context;
    std::string error;
    if (!context.Create(1920, 1080, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine engine;
    if (!engine.Service<Renderer>().InitializeGL(1920, 1080, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    BuildCanvas();
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.counters["uiDrawCalls"] = UiSystem::Of().drawCallsLastFrame();
    // Releases the GL side while engine and context both still exist, after the counter has been
    // read.
    engine.Service<Renderer>().ShutdownGL();
}
BENCHMARK(BM_UiFrameDrawn500Widgets)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace hideout

BENCHMARK_MAIN();
