#include "platform/ui/EventEditViewController.h"
#include "platform/ui/URLOpener.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <set>
#include <sstream>

#include "platform/base/Clock.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Layer.h"
#include "platform/ui/Accelerometer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/ApplicationInternal.h"
#include "platform/ui/Control.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

std::unique_ptr<Application> g_instance;
Application* g_app = nullptr;

}  // namespace

using application_detail::isTextInput;
using application_detail::kKeyboardFrame;

Application::Application() : tracking_(std::make_unique<TouchTracking>()) { g_app = this; }

Application::~Application() {
    g_app = nullptr;
    alerts_.clear();
    keyboard_.reset();
    windows_.clear();
    keyWindow_.reset();
}

Application& Application::sharedApplication() {
    if (!g_instance) {
        g_instance = std::make_unique<Application>();
        registerAvailableClass("UIPinchGestureRecognizer");
        registerAvailableClass("UITapGestureRecognizer");
        registerDeviceServiceClasses();
    }
    return *g_instance;
}

Application* Application::existing() { return g_app; }

void Application::resetSharedApplication() {
    animation::finishAll();
    Accelerometer::sharedAccelerometer().setDelegate({});
    g_instance.reset();
}

void Application::setStatusBarHidden(bool hidden, bool animated) {
    (void)animated;
    statusBarHidden_ = hidden;
    setNeedsRedraw();
}

void Application::setStatusBarStyle(StatusBarStyle style, bool animated) {
    (void)animated;
    statusBarStyle_ = style;
    setNeedsRedraw();
}

Rect Application::statusBarFrame() const { return statusBarHidden_ ? Rect() : Rect(0, 0, 320, 20); }

void Application::setNetworkActivityIndicatorVisible(bool visible) {
    networkActivity_ = visible;
    setNeedsRedraw();
}

bool Application::canOpenURL(const std::string& url) const {
    return url.find(':') != std::string::npos && url.find(':') > 0;
}

bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    openedURLs_.push_back(url);
    // A scheme this program handles itself never leaves the process.
    if (auto handled = url_handlers::handle(url)) return *handled;
    if (urlOpener_) return urlOpener_(url);
    return true;
}

// ---- Life cycle

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const base::Value& launchOptions) {
    delegate_ = std::move(delegate);
    state_ = ApplicationState::Inactive;
    bool ok = true;
    try {
        if (delegate_) ok = delegate_->didFinishLaunchingWithOptions(*this, launchOptions);
    } catch (const std::exception& e) {
        reportException("launch", e.what());
    }
    state_ = ApplicationState::Active;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
    base::NotificationCenter::defaultCenter().post(ApplicationDidBecomeActiveNotification, this);
    setNeedsRedraw();
    return ok;
}

void Application::terminate() {
    try {
        if (delegate_) delegate_->applicationWillTerminate(*this);
    } catch (const std::exception& e) {
        base::log(std::string("Error while terminating: ") + e.what());
    }
    base::NotificationCenter::defaultCenter().post(ApplicationWillTerminateNotification, this);
}

void Application::enterBackground() {
    if (state_ == ApplicationState::Background) return;
    try {
        touchCancelled(-1);
        state_ = ApplicationState::Inactive;
        if (delegate_) delegate_->applicationWillResignActive(*this);
        base::NotificationCenter::defaultCenter().post(ApplicationWillResignActiveNotification, this);
        state_ = ApplicationState::Background;
        if (delegate_) delegate_->applicationDidEnterBackground(*this);
        base::NotificationCenter::defaultCenter().post(ApplicationDidEnterBackgroundNotification, this);
    } catch (const std::exception& e) {
        reportException("going to the background", e.what());
    }
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    try {
        state_ = ApplicationState::Inactive;
        if (delegate_) delegate_->applicationWillEnterForeground(*this);
        base::NotificationCenter::defaultCenter().post(ApplicationWillEnterForegroundNotification, this);
        state_ = ApplicationState::Active;
        if (delegate_) delegate_->applicationDidBecomeActive(*this);
        base::NotificationCenter::defaultCenter().post(ApplicationDidBecomeActiveNotification, this);
    } catch (const std::exception& e) {
        reportException("coming back from the background", e.what());
    }
    setNeedsRedraw();
}

bool Application::deliverOpenURL(const std::string& url) {
    try {
        return delegate_ && delegate_->handleOpenURL(*this, url);
    } catch (const std::exception& e) {
        reportException("opening a URL", e.what());
        return false;
    }
}

// ---- Windows

void Application::addWindow(const std::shared_ptr<Window>& window) {
    if (!window) return;
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void Application::removeWindow(const Window* window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [&](auto& w) { return w.get() == window; }),
                   windows_.end());
    if (keyWindow_.get() == window) keyWindow_ = windows_.empty() ? nullptr : windows_.back();
}

void Application::makeKeyWindow(const std::shared_ptr<Window>& window) {
    addWindow(window);
    keyWindow_ = window;
    setNeedsRedraw();
}

// ---- Redraw

void Application::setNeedsRedraw() {
    bool was = needsRedraw_;
    needsRedraw_ = true;
    redrawAll_ = true;
    dirtyAreas_.clear();
    if (!was && redrawCallback_) redrawCallback_();
}

void Application::setNeedsRedrawInRect(Rect area) {
    if (area.isNull()) return setNeedsRedraw();
    // A little room for antialiasing and shadows that reach past a view's
    // edge, in whole points, within the screen.
    constexpr Float margin = 4;
    const Rect screen = Screen::mainScreen().bounds();
    area = area.standardized();
    const Float x0 = std::floor(area.minX() - margin), y0 = std::floor(area.minY() - margin);
    const Float x1 = std::ceil(area.maxX() + margin), y1 = std::ceil(area.maxY() + margin);
    area = Rect(x0, y0, x1 - x0, y1 - y0).intersection(screen);
    if (area.isNull() || area.isEmpty()) return;
    bool was = needsRedraw_;
    needsRedraw_ = true;
    if (!redrawAll_) {
        // Overlapping areas merge; many scattered ones become the screen.
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = dirtyAreas_.begin(); it != dirtyAreas_.end(); ++it) {
                if (it->intersects(area)) {
                    area = area.unionWith(*it);
                    dirtyAreas_.erase(it);
                    merged = true;
                    break;
                }
            }
        }
        dirtyAreas_.push_back(area);
        constexpr std::size_t maxAreas = 8;
        if (dirtyAreas_.size() > maxAreas) {
            redrawAll_ = true;
            dirtyAreas_.clear();
        }
    }
    if (!was && redrawCallback_) redrawCallback_();
}

void Application::clearNeedsRedraw() {
    needsRedraw_ = false;
    redrawAll_ = false;
    dirtyAreas_.clear();
}

std::vector<Rect> Application::renderDirty(gfx::Context& context) {
    // Laying out first lets the layers follow their views, which reports
    // where they were and where they go before the areas are taken.
    layoutScreen();
    if (keyboardUp_ && keyboard_) View::prepareTreeForDrawing(*keyboard_);
    // The focus ring is drawn over the window, not by a view: where it moved
    // from and to is drawn again.
    if (const Rect ring = focusRingFrame(); ring != focusRingDrawn_)
        for (const Rect& area : {ring, focusRingDrawn_})
            if (!area.isEmpty()) setNeedsRedrawInRect(area);
    if (!needsRedraw_) return {};
    std::vector<Rect> areas = redrawAll_ ? std::vector<Rect>{Screen::mainScreen().bounds()} : dirtyAreas_;
    // At a scale that is no whole number the edge of an area falls inside a
    // pixel, which would be drawn half over what it showed before (a faint
    // seam): each area grows to the whole pixels it touches.
    const double scale = context.deviceScale();
    if (std::isfinite(scale) && scale > 0 && scale != std::round(scale))
        for (Rect& a : areas) {
            const double x0 = std::floor(a.minX() * scale + 1e-4) / scale;
            const double y0 = std::floor(a.minY() * scale + 1e-4) / scale;
            const double x1 = std::ceil(a.maxX() * scale - 1e-4) / scale;
            const double y1 = std::ceil(a.maxY() * scale - 1e-4) / scale;
            a = Rect(static_cast<Float>(x0), static_cast<Float>(y0), static_cast<Float>(x1 - x0),
                     static_cast<Float>(y1 - y0));
        }
    clearNeedsRedraw();
    gfx::SavedState saved(context);
    context.clipToRects(areas);
    renderScreen(context);
    // What drawing asked for again is kept for the next frame.
    return areas;
}

// ---- First responder and keyboard

void Application::setFirstResponder(Responder* responder) {
    if (responder == firstResponder_) return;
    // Another text input taking the typing ends the keyboard's focus, and so
    // does the focused text input giving it up.
    if (auto focused = focus_.lock();
        focused && focused.get() != dynamic_cast<View*>(responder) && (responder || isTextInput(focused.get())))
        focus_.reset();
    firstResponder_ = responder;
    updateKeyboard();
    setNeedsRedraw();
}

void Application::responderWillBeDestroyed(Responder* responder) {
    if (firstResponder_ == responder) {
        firstResponder_ = nullptr;
        updateKeyboard();
    }
}

void Application::updateKeyboard() {
    if (handover_ > 0) return;
    auto* traits = dynamic_cast<TextInputTraits*>(firstResponder_);
    bool want = traits != nullptr && inputSource_.touchScreen;
    if (want) {
        if (!keyboard_) keyboard_ = std::make_shared<KeyboardView>();
        keyboard_->configure(traits->keyboardType(), traits->returnKeyType());
    }
    if (want == keyboardUp_) return;
    keyboardUp_ = want;
    auto info = [](bool showing) {
        Rect up = kKeyboardFrame;
        Rect down(0, 480, 320, 216);
        Rect begin = showing ? down : up, end = showing ? up : down;
        base::Dictionary d;
        d.set(KeyboardFrameBeginUserInfoKey, stringFromRect(begin));
        d.set(KeyboardFrameEndUserInfoKey, stringFromRect(end));
        d.set(KeyboardBoundsUserInfoKey, stringFromRect(Rect(0, 0, 320, 216)));
        d.set(KeyboardCenterBeginUserInfoKey, stringFromPoint(begin.center()));
        d.set(KeyboardCenterEndUserInfoKey, stringFromPoint(end.center()));
        d.set(KeyboardAnimationDurationUserInfoKey, 0.25);
        d.set(KeyboardAnimationCurveUserInfoKey, 0);
        return base::Value(std::move(d));
    };
    auto& center = base::NotificationCenter::defaultCenter();
    if (want) {
        keyboard_->setCenter(Point(160, 480 + 108));
        center.post(KeyboardWillShowNotification, this, {}, info(true));
        auto kb = keyboard_;
        View::animate(
            0.25, 0, AnimationOptions::CurveEaseOut, [kb] { kb->setCenter(kKeyboardFrame.center()); },
            [this, info](bool) {
                if (keyboardUp_)
                    base::NotificationCenter::defaultCenter().post(KeyboardDidShowNotification, this, {}, info(true));
            });
    } else {
        center.post(KeyboardWillHideNotification, this, {}, info(false));
        center.post(KeyboardDidHideNotification, this, {}, info(false));
    }
    setNeedsRedraw();
}

bool Application::isKeyboardVisible() const { return keyboardUp_; }
Rect Application::keyboardFrame() const { return keyboardUp_ ? kKeyboardFrame : Rect(); }
std::shared_ptr<View> Application::keyboardView() const { return keyboardUp_ ? keyboard_ : nullptr; }

// ---- Alerts

void Application::presentAlert(const std::shared_ptr<View>& alert) {
    if (!alert) return;
    // Escapes still waiting for a slide were pressed before this question
    // came up: none of them answers it or goes on behind it.
    queuedEscapes_ = 0;
    alerts_.erase(std::remove(alerts_.begin(), alerts_.end(), alert), alerts_.end());
    alerts_.push_back(alert);
    alert->layer()->setDisplayRequestHandler([] {
        if (auto* app = Application::existing()) app->setNeedsRedraw();
    });
    setNeedsRedraw();
}

void Application::dismissAlert(const View* alert) {
    auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](auto& a) { return a.get() == alert; });
    if (it == alerts_.end()) return;
    auto keep = *it;  // the caller may still be running in it
    alerts_.erase(it);
    base::RunLoop::main().performAfterDelay(0, [keep] {});
    setNeedsRedraw();
}

bool Application::isShownOverlay(const View* root) const {
    if (keyboardUp_ && keyboard_.get() == root) return true;
    for (auto& a : alerts_)
        if (a.get() == root) return true;
    return false;
}

std::shared_ptr<View> Application::frontAlert() const { return alerts_.empty() ? nullptr : alerts_.back(); }

void Application::reportException(const std::string& where, const std::string& what) {
    base::log("Error in " + where + ": " + what);
    static int depth = 0;
    if (depth > 0) return;
    ++depth;
    try {
        auto alert = std::make_shared<AlertView>("Error", what, std::weak_ptr<AlertViewDelegate>(), std::string("OK"));
        alert->show();
    } catch (const std::exception& e) {
        // The error itself is logged above; this says why no alert shows it.
        base::log(std::string("Error while showing the error alert: ") + e.what());
    } catch (...) {
        base::log("Error while showing the error alert: an exception of unknown type");
    }
    --depth;
}

// ---- Drawing the screen

namespace {

void drawStatusBar(gfx::Context& ctx, StatusBarStyle style, bool activity) {
    Rect bar(0, 0, 320, 20);
    bool dark = style != StatusBarStyle::Default;
    if (dark) {
        ctx.setFillColor(gfx::Color::black());
        ctx.fillRect(bar);
    } else {
        draw::fillVerticalGradient(ctx, bar, palette::statusBarTop(), palette::statusBarBottom());
        ctx.setFillColor(palette::statusBarRule());
        ctx.fillRect(Rect(0, 19, 320, 1));
    }
    // The band keeps the program's clock and network activity; the device
    // state (signal, carrier, battery) is the desktop's to show.
    gfx::Color ink = dark ? gfx::Color::white() : gfx::Color::black();
    gfx::Font font = gfx::Font::boldSystemFont(12);
    if (activity) {
        gfx::SavedState saved(ctx);
        ctx.setStrokeColor(ink);
        ctx.setLineWidth(1.5f);
        ctx.strokeEllipseInRect(Rect(8, 5, 10, 10));
    }
    // The time of the clock in force.
    std::time_t tt = static_cast<std::time_t>(base::Clock::current().now());
    std::tm tm{};
    localtime_r(&tt, &tm);
    int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    std::string time = base::format("%d:%02d %s", hour, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
    draw::textCentered(ctx, time, bar, font, ink);
}

}  // namespace

void Application::renderScreen(gfx::Context& context) {
    clearNeedsRedraw();
    try {
        gfx::SavedState saved(context);
        context.setFillColor(gfx::Color::black());
        context.fillRect(Screen::mainScreen().bounds());
        std::shared_ptr<Window> window = keyWindow_ ? keyWindow_ : (windows_.empty() ? nullptr : windows_.back());
        if (window && !window->isHidden()) window->renderInContext(context);
        drawFocusRing(context);
        if (!statusBarHidden_) drawStatusBar(context, statusBarStyle_, networkActivity_);
        if (keyboardUp_ && keyboard_) keyboard_->renderInContext(context);
        if (!alerts_.empty()) alerts_.back()->renderInContext(context);
    } catch (const std::exception& e) {
        base::log(std::string("Error while drawing the screen: ") + e.what());
    }
}

// ---- Laying the screen out

void Application::layoutScreen() const {
    // Names and texts are read from laid-out views, as they are drawn.
    if (keyWindow_) View::prepareTreeForDrawing(*keyWindow_);
    if (!alerts_.empty()) View::prepareTreeForDrawing(*alerts_.back());
}

// ---- Screen

Rect Screen::applicationFrame() const {
    auto* app = Application::existing();
    if (app && app->isStatusBarHidden()) return bounds();
    return Rect(0, 20, 320, 460);
}

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

Device& Device::currentDevice() {
    static Device device;
    return device;
}

namespace {
std::set<std::string>& availableClasses() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

bool isClassAvailable(const std::string& name) {
    Application::sharedApplication();
    return availableClasses().count(name) > 0;
}

void registerAvailableClass(const std::string& name) { availableClasses().insert(name); }

void observeKeyboard(const void* observer, const std::function<void(bool showing)>& changed) {
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(observer, KeyboardWillShowNotification, nullptr,
                       [changed](const base::Notification&) { changed(true); });
    center.addObserver(observer, KeyboardWillHideNotification, nullptr,
                       [changed](const base::Notification&) { changed(false); });
    for (const char* name : {TextFieldTextDidBeginEditingNotification, TextViewTextDidBeginEditingNotification})
        center.addObserver(observer, name, nullptr, [changed](const base::Notification&) {
            if (Application::sharedApplication().isKeyboardVisible()) changed(true);
        });
}

}  // namespace ui
