#pragma once

namespace hideout {

// Process-wide state of classes outside the engine (settings holders, registrations, caches of a
// run) that one engine must not leave to the next. A class registers its reset once, from its own
// source file at static initialisation:
//
//     const bool registered = StaticReset::Register([] { VelaAds::ResetStatics(); });
//
// and every new Engine runs all of them before anything of it exists, so a test or a run starts
// from the values the program started with. Settings the runner or a test gives for the whole
// process (data folder, screen size, service settings, trace sink) are not registered.
class StaticReset {
public:
    using Fn = void (*)();
    // Always true, so that a namespace-scope constant can hold the registration.
    static bool Register(Fn reset);
    // Runs every registered reset, in registration order.
    static void RunAll();
};

} // namespace hideout
