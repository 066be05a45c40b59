#pragma once

#include <chrono>

namespace tidwick {

// The periods of AppState's timers and waits. Tests shrink them; the
// wall-clock rules (300 s, weekly, monthly) go by the injected Clock instead.
struct Timing {
    using ms = std::chrono::milliseconds;

    ms locationTick{700};        // the scan's location line
    ms developerWait{200};       // a scan waiting for the developer screen's own scan
    ms autoScanCheck{900'000};   // between two checks of the schedule
    ms accessWatch{1'000};       // between two Full Disk Access probes
    int accessWatchRounds = 300;
    ms volumeRefresh{60'000};    // the main window's refresh of the volume figures
    ms quitPoll{200};            // between two checks that an application quit
    int quitPollRounds = 50;
    ms shutdownWait{3'000};      // how long quitting waits for running work
};

} // namespace tidwick
