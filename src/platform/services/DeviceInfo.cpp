/*
 * Answers device questions from two process-wide optional overrides: an empty one falls through to
 * SDL's figure for the memory and to false for the tablet.
 */
#include "platform/services/DeviceInfo.h"

#include <SDL.h>

namespace hideout {
namespace {
std::optional<int> g_memory;
std::optional<bool> g_tablet;
} // namespace

int DeviceInfo::systemMemoryMegabytes() { return g_memory ? *g_memory : SDL_GetSystemRAM(); }
void DeviceInfo::SetSystemMemoryMegabytes(std::optional<int> megabytes) { g_memory = megabytes; }
bool DeviceInfo::isTablet() { return g_tablet.value_or(false); }
void DeviceInfo::SetTablet(std::optional<bool> tablet) { g_tablet = tablet; }
std::optional<bool> DeviceInfo::tabletOverride() { return g_tablet; }

} // namespace hideout
