#include "flow/Splash.h"

#include "flow/GameConstant.h"
#include "flow/VelaLoading.h"
#include "platform/core/Trace.h"
#include "platform/render/QualitySettings.h"

namespace hideout {

void Splash::Start() {
    // The stored quality is in force from the first screen, not only once settings open.
    QualitySettings::SetQualityLevel(GameConstant::GetGameQuality());
    Trace::Emit("quality", {{"level", QualitySettings::current().name}});
    Trace::Emit("panel_shown", {{"panel", "Splash"}});
    if (VelaLoading* loading = VelaLoading::Instance()) loading->SplashLoad(nextScene);
}

} // namespace hideout
