// The workout screen's help overlay: the highlights it fades in over the
// controls and the callouts that explain them.
#include <string>
#include <vector>

#include "training/HelpViewController.h"
#include "training/TodayViewController.h"

namespace {

// The tags of the help callouts' views.
enum CalloutTag { SetsCallout = 100, MinimumCallout = 101, ShareCallout = 102, EditCallout = 103 };

}  // namespace

void TodayViewController::helpPushed() {
    if (todayMode_ == TodayModeSet || todayMode_ == TodayModeDayComplete || todayMode_ == TodayModeSharing)
        animateTodayHelp();
}

void TodayViewController::closeHelp() {
    if (helpModeOn_) animateTodayHelp();
}

void TodayViewController::animateTodayHelp() {
    view();
    float alpha = 0;
    if (!helpModeOn_) {
        helpModeOn_ = true;
        animDoneOnce_ = false;
        alpha = 1;
    } else {
        helpModeOn_ = false;
        animDoneOnce_ = true;
        removeCallouts();
        alpha = 0;
    }
    std::vector<std::shared_ptr<ui::View>> targets;
    if (todayMode_ == TodayModeDayComplete || todayMode_ == TodayModeSharing) {
        targets.push_back(todayEdit_);
        if (!shareButton_->isHidden()) targets.push_back(todayShare_);
    } else {
        for (auto& image : todayHelp_) targets.push_back(image);
        if (session_->repNum() == 5) targets.push_back(todayMin_);
    }
    // Every highlight that is not a target of this overlay stays out.
    if (alpha == 0)
        targets = {todayEdit_,    todayShare_,   todayMin_,     todayHelp_[0],
                   todayHelp_[1], todayHelp_[2], todayHelp_[3], todayHelp_[4]};
    std::weak_ptr<TodayViewController> weak = self();
    ui::View::animate(
        0.75, 0, ui::AnimationOptions::CurveEaseInOut,
        [targets, alpha] {
            for (auto& t : targets) t->setAlpha(alpha);
        },
        [weak](bool finished) {
            if (auto s = weak.lock()) s->animationDidStop(finished);
        });
}

void TodayViewController::animationDidStop(bool finished) {
    if (!finished || !helpModeOn_ || animDoneOnce_) return;
    animDoneOnce_ = true;
    addCallouts();
}

void TodayViewController::placeCallout(const std::shared_ptr<ui::View>& target, int tag, ui::Float width,
                                       const std::string* text, ui::Float preferredX) {
    auto callout = std::make_shared<HelpViewController>();
    auto calloutView = callout->view();
    calloutView->setTag(tag);
    if (text) {
        callout->text()->setText(*text);
        callout->text()->setTextAlignment(ui::TextAlignment::Left);
    }
    // Inside the screen, next to what it explains and never over it.
    const ui::Rect t = target->frame();
    callout->placeAt(t, view()->bounds(), width, preferredX);
    view()->addSubview(calloutView);
    callouts_.push_back(callout);
}

void TodayViewController::addCallouts() {
    if (todayMode_ == TodayModeDayComplete || todayMode_ == TodayModeSharing) {
        if (!shareButton_->isHidden()) {
            const std::string share = "Tap Share to post your day to social networking sites.";
            placeCallout(todayShare_, ShareCallout, 144, &share, 166);
        }
        // Side by side under their buttons, so the line break of the wide
        // callout goes.
        const std::string edit = "Tap to edit todays reps in detail";
        placeCallout(todayEdit_, EditCallout, 144, &edit, 10);
    } else {
        // The set callout takes the place of the caption above the plate
        // while it is up.
        topTodayLabel_->setAlpha(0);
        placeCallout(todayHelp_[0], SetsCallout, 270, nullptr, 10);
        if (session_->repNum() == 5) {
            const std::string minimum = "+ = Minimum";
            placeCallout(todayMin_, MinimumCallout, 160, &minimum, 58);
        }
    }
}

void TodayViewController::removeCallouts() {
    if (topTodayLabel_) topTodayLabel_->setAlpha(1);
    for (auto& callout : callouts_)
        if (callout->isViewLoaded()) callout->view()->removeFromSuperview();
    callouts_.clear();
}
