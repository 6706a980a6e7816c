// The workout screen's layout: its views, and which of them each mode shows.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Layer.h"
#include "training/LookPalette.h"
#include "training/SettingsKeys.h"
#include "training/TodayView.h"
#include "training/TodayViewController.h"
#include "training/WorkoutLook.h"

namespace look = workoutlook;

namespace {

std::shared_ptr<ui::ImageView> helpImage(ui::Rect frame) {
    auto image = std::make_shared<ui::ImageView>(frame);
    image->setImage(look::highlightImage(frame.size));
    image->setAlpha(0);
    image->setUserInteractionEnabled(false);
    return image;
}

std::shared_ptr<ui::Button> clearButton(ui::Rect frame, const std::string& name) {
    auto b = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    b->setAccessibilityLabel(name);
    return b;
}

}  // namespace

void TodayViewController::loadView() {
    auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    view->setBackgroundColor(look::background());

    // Subview 0: the band behind the row of sets; the set marker goes in at
    // index 1, above the band and below the labels.
    auto band = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 50));
    band->setBackgroundColor(look::band());
    band->setUserInteractionEnabled(false);
    view->addSubview(band);

    for (int i = 0; i < 5; ++i) {
        auto label = look::label(ui::Rect(kMarkerX[i], 10, 55, 30), {}, gfx::Font("Helvetica-Bold", 17), look::ink());
        repLabels_.push_back(label);
        view->addSubview(label);
    }
    for (int i = 0; i < 5; ++i) {
        auto button = clearButton(ui::Rect(kMarkerX[i], 6, 55, 38), base::format("Set %d", i + 1));
        button->setTag(i + 1);
        button->addTarget([this, i] { userRepButtonTapped(i + 1); }, ui::ControlEvents::TouchUpInside);
        userRepButtons_.push_back(button);
        view->addSubview(button);
    }
    for (int i = 0; i < 5; ++i) {
        auto image = helpImage(ui::Rect(kMarkerX[i] - 4, 4, 63, 42));
        todayHelp_.push_back(image);
        view->addSubview(image);
    }

    topTodayLabel_ = look::label(ui::Rect(8, 54, 304, 18), "Today", gfx::Font::systemFont(13), look::dimInk());
    topTodayLabel_->setAdjustsFontSizeToFitWidth(true);
    topTodayLabel_->setMinimumFontSize(10);
    view->addSubview(topTodayLabel_);
    helpButton_ = look::button(ui::Rect(282, 102, 30, 30), "?", lookpalette::brownButton());
    helpButton_->setAccessibilityLabel("Help");
    helpButton_->addTarget([this] { helpPushed(); }, ui::ControlEvents::TouchUpInside);

    topLabel_ = look::label(ui::Rect(10, 102, 300, 30), {}, gfx::Font::boldSystemFont(22), look::accent());
    view->addSubview(topLabel_);
    restLabel_ = look::label(ui::Rect(10, 102, 300, 30), "Rest", gfx::Font::boldSystemFont(22), look::accent());
    view->addSubview(restLabel_);
    view->addSubview(helpButton_);

    placardView_ = std::make_shared<ui::ImageView>(ui::Rect(46, 136, 228, 160));
    placardView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    view->addSubview(placardView_);
    needleView_ = std::make_shared<ui::ImageView>(ui::Rect(46, 136, 228, 160));
    needleView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    needleView_->setImage(look::bundleImage("needle.png"));
    view->addSubview(needleView_);

    contentLabel_ = look::label(ui::Rect(72, 172, 176, 88), {}, gfx::Font::boldSystemFont(54), lookpalette::plateInk());
    contentLabel_->setAdjustsFontSizeToFitWidth(true);
    contentLabel_->setMinimumFontSize(20);
    view->addSubview(contentLabel_);
    todayMin_ = helpImage(ui::Rect(66, 172, 188, 88));
    view->addSubview(todayMin_);

    // The seconds sit in a small cream window in the lower half of the dial:
    // the needle passes under it instead of striking through the digits.
    countdownLabel_ =
        look::label(ui::Rect(128, 232, 64, 30), {}, gfx::Font::boldSystemFont(28), lookpalette::plateInk());
    countdownLabel_->setBackgroundColor(lookpalette::countdownWindow());
    countdownLabel_->layer()->setCornerRadius(7);
    view->addSubview(countdownLabel_);

    shakeLabel_ =
        look::label(ui::Rect(10, 354, 300, 18), "Shake to end the rest", gfx::Font::systemFont(13), look::dimInk());
    view->addSubview(shakeLabel_);

    actionButton_ = look::button(ui::Rect(60, 302, 200, 42), "Tap To Start", lookpalette::orangeButton());
    actionButton_->addTarget([this] { actionButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    view->addSubview(actionButton_);
    addTimeButton_ = look::button(ui::Rect(30, 304, 124, 42), "+30 sec", lookpalette::brownButton());
    addTimeButton_->addTarget([this] { addTimeButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    view->addSubview(addTimeButton_);
    zeroButton_ = look::button(ui::Rect(166, 304, 124, 42), "End Rest", lookpalette::orangeButton());
    zeroButton_->addTarget([this] { zeroPushed(); }, ui::ControlEvents::TouchUpInside);
    view->addSubview(zeroButton_);

    restTimeLabel_ = look::label(ui::Rect(10, 358, 300, 24), {}, gfx::Font::systemFont(14), look::dimInk());
    view->addSubview(restTimeLabel_);
    restTimeButton_ = clearButton(ui::Rect(10, 354, 300, 32), "Change rest");
    restTimeButton_->addTarget([this] { restTimeTapped(); }, ui::ControlEvents::TouchUpInside);
    view->addSubview(restTimeButton_);

    // Today's plan, with room below it above the screen's edge.
    todayPlanView_ = std::make_shared<TodayView>(ui::Rect(0, 348, 320, 60));
    todayPlanView_->setBackgroundColor(gfx::Color::clear());
    todayPlanView_->setOpaque(false);
    todayPlanView_->setUserInteractionEnabled(false);
    view->addSubview(todayPlanView_);

    // Done and Repeat in full width; Edit and Share side by side below, so
    // that their help callouts fit under them on the screen.
    doneButton_ = look::button(ui::Rect(40, 138, 240, 46), "Done", lookpalette::greenButton());
    doneButton_->addTarget([this] { donePushed(); }, ui::ControlEvents::TouchUpInside);
    view->addSubview(doneButton_);
    repeatButton_ = look::button(ui::Rect(40, 192, 240, 44), "Repeat", lookpalette::brownButton());
    repeatButton_->addTarget([this] { repeatPushed(); }, ui::ControlEvents::TouchUpInside);
    view->addSubview(repeatButton_);
    editRepButton_ = look::button(ui::Rect(40, 244, 114, 44), "Edit", lookpalette::brownButton());
    editRepButton_->addTarget([this] { editRepButtonTapped(); }, ui::ControlEvents::TouchUpInside);
    view->addSubview(editRepButton_);
    todayEdit_ = helpImage(ui::Rect(35, 239, 124, 54));
    view->addSubview(todayEdit_);
    shareButton_ = look::button(ui::Rect(166, 244, 114, 44), "Share", lookpalette::brownButton());
    shareButton_->addTarget([this] { sharePushed(); }, ui::ControlEvents::TouchUpInside);
    view->addSubview(shareButton_);
    todayShare_ = helpImage(ui::Rect(161, 239, 124, 54));
    view->addSubview(todayShare_);

    // Space presses whichever of these the mode shows: Tap To Start and each
    // set's Done, End Rest, and the finished day's Done.
    for (auto& b : {actionButton_, zeroButton_, doneButton_}) b->setMainAction(true);
    for (auto& b : {doneButton_, repeatButton_, editRepButton_, shareButton_}) b->setHidden(true);
    for (auto& v : std::initializer_list<std::shared_ptr<ui::View>>{restLabel_, countdownLabel_, needleView_,
                                                                    addTimeButton_, zeroButton_, shakeLabel_})
        v->setHidden(true);
    setView(view);
}

void TodayViewController::displayControls(int mode) {
    view();
    for (auto& b : {doneButton_, shareButton_, repeatButton_, editRepButton_}) b->setHidden(true);
    for (auto& b : userRepButtons_) b->setEnabled(false);
    restTimeLabel_->setHidden(false);
    restTimeButton_->setHidden(false);
    todayPlanView_->setHidden(true);
    // The views each mode shows; the other views of the list go. Other modes
    // leave them as they are.
    const std::vector<std::shared_ptr<ui::View>> governed = {
        helpButton_,     actionButton_,  contentLabel_, topLabel_,      restLabel_,   countdownLabel_,
        needleView_,     addTimeButton_, shakeLabel_,   zeroButton_,    placardView_, restTimeLabel_,
        restTimeButton_, doneButton_,    repeatButton_, editRepButton_, shareButton_};
    const std::map<int, std::vector<std::shared_ptr<ui::View>>> visible = {
        {TodayModeSet,
         {helpButton_, actionButton_, contentLabel_, topLabel_, placardView_, restTimeLabel_, restTimeButton_}},
        {TodayModeRest,
         {restLabel_, countdownLabel_, needleView_, addTimeButton_, shakeLabel_, zeroButton_, placardView_}},
        {TodayModeDayComplete, {helpButton_, topLabel_, doneButton_, repeatButton_, editRepButton_, shareButton_}},
    };
    const auto shown = visible.find(mode);
    if (shown == visible.end()) return;
    if (mode == TodayModeDayComplete) closeHelp();
    for (auto& v : governed)
        v->setHidden(std::find(shown->second.begin(), shown->second.end(), v) == shown->second.end());
    switch (mode) {
    case TodayModeSet:
        topLabel_->setText("Pushups to Perform");
        placardView_->setImage(look::bundleImage("todayplacard.png"));
        for (auto& b : userRepButtons_) b->setEnabled(true);
        break;
    case TodayModeRest:
        session_->beginRest();
        needleView_->setImage(look::bundleImage("needle.png"));
        shakeLabel_->setHidden(!base::UserDefaults::standardUserDefaults().boolForKey(settingskeys::kAllowShake));
        placardView_->setImage(look::bundleImage("timerdial_noticks.png"));
        break;
    default:
        for (auto& b : userRepButtons_) b->setEnabled(true);
        topLabel_->setText("Day Completed");
        topTodayLabel_->setHidden(false);
        topTodayLabel_->setText("Tap each set below to change values if needed");
        break;
    }
}
