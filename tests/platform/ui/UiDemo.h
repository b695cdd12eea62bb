#pragma once

namespace hideout {

class GameObject;

// A canvas showing the themed widgets (panel, buttons in their states, slider rows, toggle,
// dropdown, input field, scroll view of swatches, radial fill, rich text, joystick) with an
// event system, for the interface's render tests. Returns the canvas object.
GameObject* BuildUiDemoCanvas();

} // namespace hideout
