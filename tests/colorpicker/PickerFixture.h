#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "colorpicker/ColorPicker.h"
#include "scenes/match/ColorPickerFactory.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameOrder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout::test {

// True when a captured line contains `text`.
inline bool Mentions(const Log::Capture& log, std::string_view text) {
    for (const auto& l : log.Lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts of what a picker raised.
struct PickerLog {
    int notices = 0, changed = 0, preview = 0, opening = 0, closing = 0;
    Color lastChanged;
    void Clear() { *this = PickerLog(); }
};

// A built picker in a fresh engine with its data folder in a temporary directory.
class PickerTest : public ::testing::Test {
protected:
    static inline const SerializableGuid kId{0x1111, 0x2222};

    void SetUp() override { DataFolder::SetOverride(dir_.path()); }
    void TearDown() override {
        engine_.reset();
        DataFolder::SetOverride(std::nullopt);
    }

    // Builds the picker; `configure` runs before it wakes.
    template <class F>
    ColorPickerWidgets Build(F configure, const SerializableGuid& id = kId) {
        engine_.reset(); // one engine at a time
        engine_ = std::make_unique<TestEngine>();
        ColorPickerWidgets w;
        {
            Engine::BuildScope scope;
            UiFactory::EventSystem();
            Canvas* canvas = UiFactory::Canvas("Canvas");
            w = ColorPickerFactory::Build(canvas->transform(), id, config);
            configure(*w.picker);
            Listen(w.picker);
        }
        engine_->Frames(1);
        return w;
    }
    ColorPickerWidgets Build() {
        return Build([](ColorPicker&) {});
    }
    void Listen(ColorPicker* p) {
        holder_ = GameObject::Create("Listener");
        p->ColorChangedInternal.Subscribe(holder_, this, [this](ColorPicker*, ColorChangedEventArgs) { ++log.notices; });
        p->ColorChanged.Subscribe(holder_, this, [this](Color c) {
            ++log.changed;
            log.lastChanged = c;
        });
        p->ColorPreview.Subscribe(holder_, this, [this](Color) { ++log.preview; });
        p->Opening.Subscribe(holder_, this, [this] { ++log.opening; });
        p->Closing.Subscribe(holder_, this, [this] { ++log.closing; });
    }
    // What the next Build assembles.
    ColorPickerConfigurationData config;
    // Destroys the engine, as a run ends.
    void Restart() { engine_.reset(); }

    PickerLog log;
    TempDir dir_;
    std::unique_ptr<TestEngine> engine_;
    GameObject* holder_ = nullptr;
};

} // namespace hideout::test
