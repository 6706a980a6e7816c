#pragma once
// What the application's own source files share: the clock's time for
// events, the on-screen keyboard's frame and the state of the touches being
// tracked. Only Application*.cpp include it.
#include <map>
#include <memory>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

namespace ui {
namespace application_detail {

inline double now() { return base::Clock::current().now(); }

inline constexpr Rect kKeyboardFrame(0, 264, 320, 216);

// Whether the responder is a text input (a field or a text view), which
// takes typed text and the keys that edit it.
bool isTextInput(const Responder* responder);

}  // namespace application_detail

struct Application::TouchTracking {
    struct Tracked {
        std::shared_ptr<Touch> touch;
        std::weak_ptr<View> view;
        std::weak_ptr<ScrollView> scrollCandidate;
        std::weak_ptr<ScrollView> scrollOwner;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        Point start;
        double startTime = 0;
        bool cancelled = false;
    };
    std::map<int, Tracked> touches;
    double lastTapTime = -1e9;
    Point lastTapPoint;
    int lastTapCount = 0;
};

}  // namespace ui
