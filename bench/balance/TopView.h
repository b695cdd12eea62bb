#pragma once
#include <filesystem>
#include <string>

namespace hideout::balance {

// How a level's ground maps into its square top view: the picture's centre is (centreX, centreZ),
// its edges lie halfExtent metres away; +x is to the right and +z up.
struct TopViewFrame {
    float centreX = 0, centreZ = 0, halfExtent = 1;
};

// The frame that holds the level's whole floor, from its file; false when the file cannot be read.
bool LevelFrame(const std::string& level, TopViewFrame& frame);

// Draws the level seen from straight above with the game's renderer, offscreen (orthographic,
// without the interface or the player), into a square PNG of `pixels` a side. Its data goes to
// `data`. Returns an error, or "" once the picture is written.
std::string RenderTopView(const std::string& level, const TopViewFrame& frame, int pixels,
                          const std::filesystem::path& png, const std::filesystem::path& data);

} // namespace hideout::balance
