#ifndef BENCHINSTALL_H
#define BENCHINSTALL_H

// The demo installation a window benchmark runs on.

#include "windowfixture.h"

#include <QElapsedTimer>

#include <cstdio>
#include <memory>

// Writes the installation (with that many generated waypoints, or the demo's
// own when negative) and makes it current; null, with the reason on standard
// error, when it could not be written.
inline std::unique_ptr<WindowFixture> benchInstallation(int waypoints = -1)
{
    WindowFixture::Setup setup;
    if (waypoints >= 0)
        setup.demo.waypoints = waypoints;
    QElapsedTimer clock;
    clock.start();
    auto fixture = std::make_unique<WindowFixture>(setup);
    if (!fixture->valid()) {
        std::fprintf(stderr, "demo installation failed: %s\n",
                     qPrintable(fixture->install().error()));
        return nullptr;
    }
    if (waypoints >= 0)
        std::printf("installation with %d generated waypoints written in %.1f s\n", waypoints,
                    clock.elapsed() / 1000.0);
    return fixture;
}

#endif // BENCHINSTALL_H
