#pragma once
#include <string>

namespace hideout {

// Typed text on its way to the focused input field, independent of where it comes from: the
// window feeds SDL_TEXTINPUT here, scripts and tests push strings. Text that no field takes in a
// frame is dropped at the end of that frame. Backspace and Return come from the key snapshot.
class UiTextInput {
public:
    // Appends UTF-8 text (malformed bytes are dropped).
    static void Push(const std::string& utf8);
    // Takes everything pushed so far.
    static std::u32string Take();
    static void Clear();
    // True while an input field has focus: the window should deliver text input (and a phone
    // would show its keyboard).
    static bool wanted();
    static void SetWanted(bool wanted);

private:
    static std::u32string& queue();
    static bool& wantedFlag();
};

} // namespace hideout
