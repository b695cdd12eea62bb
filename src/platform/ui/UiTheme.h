#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace hideout {

// The interface's look: dark translucent rounded panels, bright accent buttons that darken when
// pressed, white bold text with a soft shadow. Sizes are canvas units at the 1920x1080 reference.
struct UiTheme {
    // Surfaces.
    static constexpr Color panel{0.07f, 0.09f, 0.15f, 0.86f};
    static constexpr Color panelSolid{0.10f, 0.12f, 0.19f, 0.98f};
    static constexpr Color panelRaised{0.17f, 0.20f, 0.30f, 0.92f};
    static constexpr Color panelOutline{1.0f, 1.0f, 1.0f, 0.08f};
    static constexpr Color track{1.0f, 1.0f, 1.0f, 0.16f};
    static constexpr Color shadow{0.0f, 0.0f, 0.0f, 0.40f};
    static constexpr Color scrim{0.0f, 0.0f, 0.0f, 0.55f};

    // Accents.
    static constexpr Color accent{1.00f, 0.67f, 0.12f, 1.0f};    // warm orange: primary actions
    static constexpr Color secondary{0.22f, 0.62f, 1.00f, 1.0f}; // blue
    static constexpr Color success{0.26f, 0.82f, 0.44f, 1.0f};
    static constexpr Color danger{0.95f, 0.30f, 0.35f, 1.0f};
    static constexpr Color neutral{0.32f, 0.36f, 0.48f, 1.0f};

    // Text.
    static constexpr Color text{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color textMuted{0.74f, 0.78f, 0.88f, 1.0f};
    static constexpr Color textDark{0.10f, 0.11f, 0.16f, 1.0f};
    static constexpr Color textShadow{0.0f, 0.0f, 0.0f, 0.45f};

    // Selectable tints.
    static constexpr Color pressedTint{0.78f, 0.78f, 0.80f, 1.0f};
    static constexpr Color hoverTint{1.06f, 1.06f, 1.06f, 1.0f};
    static constexpr Color disabledTint{0.55f, 0.55f, 0.60f, 0.55f};

    // Shapes.
    static constexpr float panelRadius = 32.0f;
    static constexpr float buttonRadius = 26.0f;
    static constexpr float fieldRadius = 18.0f;
    static constexpr float smallRadius = 12.0f;
    static constexpr float gradient = 0.14f;

    // Type.
    static constexpr float titleSize = 64.0f;
    static constexpr float headingSize = 46.0f;
    static constexpr float bodySize = 36.0f;
    static constexpr float captionSize = 28.0f;

    // Default widget sizes.
    static constexpr Vector2 buttonSize{380.0f, 116.0f};
    static constexpr Vector2 fieldSize{420.0f, 92.0f};
    static constexpr Vector2 sliderSize{520.0f, 56.0f};
    static constexpr Vector2 toggleSize{72.0f, 72.0f};
    static constexpr Vector2 joystickSize{300.0f, 300.0f};
};

} // namespace hideout
