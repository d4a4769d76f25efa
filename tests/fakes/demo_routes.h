#pragma once

#include "fake_services.h"

#include <QString>

namespace fakes {

// What the demo serves over the fakes' defaults, so a person can try the program as a user would: every title
// without a playback part of its own (playback_demo_titles.h) plays the demo's 150-second clip in both native
// players, and the web-player list names the demo's own web player pages at `webPlayerOrigin`
// ("http://host:port").
void installDemoRoutes(FakeServices &services, const QString &webPlayerOrigin);

// The demo's clip on the MovieBox and stream-backend fakes: /media/demo_clip.mp4.
inline constexpr char kDemoClip[] = "demo_clip.mp4";

}  // namespace fakes
