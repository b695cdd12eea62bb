#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiTheme.h"

namespace hideout {

class Button;
class Canvas;
class Dropdown;
class EventSystem;
class Image;
class Joystick;
class RectTransform;
class ScrollRect;
class Scrollbar;
class Slider;
class Text;
class Toggle;
class Transform;

// Builders of themed widgets for the game's screens. Each makes a named object tree under
// `parent` (anchored and pivoted at the parent's centre, at the theme's default size) and returns
// its main component; place it with the RectTransform afterwards.
class UiFactory {
public:
    enum class ButtonStyle { Primary, Secondary, Success, Danger, Neutral };

    // An object with a RectTransform.
    static RectTransform* Node(Transform* parent, const std::string& name);
    // A root canvas scaled from 1920x1080 so that the whole 1920x1080 area fits on any screen
    // (expand); `matchWidthOrHeight` is kept on its scaler for a caller that turns expand off.
    static hideout::Canvas* Canvas(const std::string& name, int sortingOrder = 0, float matchWidthOrHeight = 0.5f);
    // A canvas whose screens have portrait layouts (OrientedPlacement): laid out for 1920x1080
    // on a landscape screen and for 1080x1920 on a portrait one.
    static hideout::Canvas* TurningCanvas(const std::string& name, int sortingOrder = 0);
    static hideout::EventSystem* EventSystem(const std::string& name = "EventSystem");

    // A dark translucent rounded panel with a soft shadow.
    static Image* Panel(Transform* parent, const std::string& name, const Color& color = UiTheme::panel,
                        float cornerRadius = UiTheme::panelRadius);
    // White text with a soft shadow.
    static Text* Label(Transform* parent, const std::string& name, const std::string& text, float fontSize = UiTheme::bodySize,
                       TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
    // A rounded accent button with a bold label child named "Label".
    static hideout::Button* Button(Transform* parent, const std::string& name, const std::string& label,
                                   ButtonStyle style = ButtonStyle::Primary);
    // A check box with a label on its right.
    static hideout::Toggle* Toggle(Transform* parent, const std::string& name, const std::string& label, bool isOn = false);
    // A pill track with an accent fill and a round handle.
    static hideout::Slider* Slider(Transform* parent, const std::string& name, float minValue = 0.0f, float maxValue = 1.0f,
                                   float value = 0.0f);
    // A row: a label on the left, a slider on the right.
    static hideout::Slider* SliderRow(Transform* parent, const std::string& name, const std::string& label, float minValue = 0.0f,
                                      float maxValue = 1.0f, float value = 0.0f);
    static hideout::Dropdown* Dropdown(Transform* parent, const std::string& name, const std::vector<std::string>& options);
    static hideout::InputField* InputField(Transform* parent, const std::string& name, const std::string& placeholder,
                                           hideout::InputField::ContentType type = hideout::InputField::ContentType::Standard);
    static hideout::Scrollbar* Scrollbar(Transform* parent, const std::string& name, bool vertical = true);
    // A clipped viewport with a content rect (stretched across, growing downwards) and a
    // vertical scrollbar.
    static ScrollRect* ScrollView(Transform* parent, const std::string& name);
    // Background ring and handle.
    static hideout::Joystick* Joystick(Transform* parent, const std::string& name);

    // Colour of a button style.
    static Color StyleColor(ButtonStyle style);
};

} // namespace hideout
