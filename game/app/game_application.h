#pragma once
// The application object the host creates. It answers the engine's lifecycle moments:
// launch fixes the design space, starts the music, writes the first-run settings and
// runs the splash; background and foreground stop and restart the frame loop, and the
// return to the foreground offers an app-open advertisement until a rewarded video
// has been started.
//
// Host usage:
//   GameApplication app;
//   auto attributes = app.surfaceAttributes();  // before the GL context is made
//   ... create the window, install an engine::View and the frame size ...
//   app.applicationDidFinishLaunching();
//   ... step the director each frame; call the two others on minimise / restore ...

#include "sched/application.h"

class GameApplication : public engine::Application {
public:
    static constexpr const char* kViewName = "Gloamveil";
    static constexpr const char* kDataFolder = "gloamveil";
    static constexpr const char* kMusic = "BackgrounMusic.mp3";
    static constexpr float kMusicVolume = 0.1f;
    static constexpr double kFrameInterval = 1.0 / 60.0;

    engine::AppIdentity identity() const override;
    engine::SurfaceAttributes surfaceAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
