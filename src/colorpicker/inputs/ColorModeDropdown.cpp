/*
 * Fills a dropdown with the enabled colour modes, restores the saved one and announces each choice
 * through ColorModeChanged, which the row labels below listen to. OnCreate builds modes_ in the
 * same order as the dropdown's options, so an option position serves as an index into it. Start
 * then fetches the reference, settles on a mode and raises the event once for it. SaveState runs
 * on pause and on destruction.
 */
#include "colorpicker/inputs/ColorModeDropdown.h"

#include "colorpicker/inputs/ColorModeData.h"
#include "colorpicker/configuration/NonVolatileReference.h"
#include "colorpicker/configuration/SerializationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace hideout {

// Call this before OnCreate, the place where the flags are turned into the list of modes.
void ColorModeDropdown::Initialize(bool rgb01, bool rgb0255, bool hsvOn) {
    rgb0_1 = rgb01;
    rgb0_255 = rgb0255;
    hsv = hsvOn;
}

void ColorModeDropdown::OnCreate() {
    dropdown_ = GetComponent<Dropdown>();
    modes_.clear();
    // The push order fixes the option positions, which need not equal the enum's numbers: with
    // rgb0_255 off, position 0 is RGB0_1 and position 1 is HSV.
    if (rgb0_255) modes_.push_back(ColorMode::RGB0_255);
    if (rgb0_1) modes_.push_back(ColorMode::RGB0_1);
    if (hsv) modes_.push_back(ColorMode::HSV);
    if (modes_.empty()) modes_.push_back(ColorMode::RGB0_255); // a dropdown with no mode would show nothing
    if (Dropdown* d = dropdown_.get()) {
        d->ClearOptions();
        std::vector<std::string> names;
        for (ColorMode m : modes_) names.emplace_back(ColorModeName(m));
        d->AddOptions(names);
        d->onValueChanged.Subscribe(this, &ColorModeDropdown::OnValueChanged);
    }
}

void ColorModeDropdown::Start() {
    if (ColorPicker* p = colorPicker.get())
        if (auto* ref = p->GetComponent<NonVolatileReference>()) reference_ = ref->Reference();
    // The fallback is the first option; OnCreate leaves at least one entry, so front() is valid.
    ColorMode mode = modes_.front();
    bool found = false;
    if (ColorPicker* p = colorPicker.get(); p && p->SerializeState()) {
        ColorModeData data(mode, reference_.ToString());
        found = SerializationManager::Deserialize(data);
        // A saved mode that is not among the options is passed over: with HSV saved but hsv off,
        // the first option stays selected.
        if (found)
            for (ColorMode m : modes_)
                if (m == data.GetColorMode()) mode = m;
    }
    Trace::Emit("picker_restored", {{"part", "mode"}, {"found", found}, {"mode", ColorModeName(mode)}});
    int index = 0;
    for (size_t i = 0; i < modes_.size(); ++i)
        if (modes_[i] == mode) index = static_cast<int>(i);
    if (Dropdown* d = dropdown_.get()) {
        // The option is set quietly because the explicit call at the end of Start informs the
        // listeners, and does so even when the position has not changed.
        d->SetValueWithoutNotify(index);
        d->RefreshShownValue();
    }
    OnColorModeChanged(ColorModeChangedEventArgs(mode));
}

ColorMode ColorModeDropdown::CurrentMode() const {
    const Dropdown* d = dropdown_.get();
    const int v = d ? d->value() : 0;
    // A missing dropdown counts as position 0, and a position outside the list gives the first
    // mode.
    return v >= 0 && static_cast<size_t>(v) < modes_.size() ? modes_[static_cast<size_t>(v)] : modes_.front();
}

void ColorModeDropdown::OnValueChanged(int value) {
    if (value < 0 || static_cast<size_t>(value) >= modes_.size()) return;
    OnColorModeChanged(ColorModeChangedEventArgs(modes_[static_cast<size_t>(value)]));
}

void ColorModeDropdown::OnColorModeChanged(ColorModeChangedEventArgs e) { ColorModeChanged.Raise(this, e); }

void ColorModeDropdown::SaveState() const {
    if (reference_ == SerializableGuid::Empty()) return; // never started: nothing of ours to keep
    SerializationManager::Serialize(ColorModeData(CurrentMode(), reference_.ToString()));
}

void ColorModeDropdown::OnApplicationPause(bool paused) {
    if (paused) SaveState();
}

void ColorModeDropdown::OnDestroy() {
    if (Dropdown* d = dropdown_.get()) d->onValueChanged.Unsubscribe(this, &ColorModeDropdown::OnValueChanged);
    SaveState();
}

void ColorLabel::Initialize(const Color& rgb, const Color& hsvColor) {
    rgbLabelColor = rgb;
    hsvLabelColor = hsvColor;
}

void ColorLabel::OnCreate() {
    label_ = GetComponent<Text>();
    // A label must be subscribed before the dropdown's Start raises the first mode, or it keeps
    // its old text and colour until the next change.
    if (ColorModeDropdown* d = dropdown.get()) d->ColorModeChanged.Subscribe(this, &ColorLabel::ColorModeChanged);
}

void ColorLabel::OnDestroy() {
    if (ColorModeDropdown* d = dropdown.get()) d->ColorModeChanged.Unsubscribe(this, &ColorLabel::ColorModeChanged);
}

void ColorLabel::ColorModeChanged(ColorModeDropdown*, ColorModeChangedEventArgs e) {
    Text* t = label_.get();
    if (!t) return;
    static constexpr const char* kRgb[] = {"R", "G", "B", "A"};
    static constexpr const char* kHsv[] = {"H", "S", "V", "A"};
    // The component's number indexes both tables, so their order has to follow ColorComponent: GS
    // is 1 and gives "G" or "S".
    const int i = static_cast<int>(colorComponent);
    if (i < 0 || i > 3) return;
    const bool isHsv = e.GetColorMode() == ColorMode::HSV;
    t->color = isHsv ? hsvLabelColor : rgbLabelColor;
    t->SetText(isHsv ? kHsv[i] : kRgb[i]);
}

} // namespace hideout
