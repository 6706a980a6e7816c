#include "screens/HintTipsViewController.h"

#include <algorithm>
#include <array>

#include "screens/AnswersViewController.h"

namespace {

const std::array<HintTipsViewController::Question, HintTipsViewController::kQuestionCount> kQuestions{{
    {"How do I get started?", "A basic introduction to how the \rprogram works", 5, false},
    {"How many days a week?", "How to fit your exercise around \ryour schedule", 2, true},
    {"What's a pushup?", "A how-to guide for proper pushups", 3, false},
    {"How should I rest?", "How best to recover during the rest \rperiods of your workout", 2, true},
    {"Workout reminders?", "Why you may not be receiving reminders \rfor your next workout", 2, true},
    {"I've finished. Now what?", "How to maintain an ongoing level of \rfitness", 3, true},
    {"Feedback / Contact us", "Tap here to contact us with your\rideas, queries or problems", 2, true},
}};

}  // namespace

HintTipsViewController::HintTipsViewController() : StaticRowsViewController("HintTipsView", "F.A.Q.") {}

HintTipsViewController::~HintTipsViewController() = default;

const HintTipsViewController::Question& HintTipsViewController::question(int row) {
    return kQuestions.at(static_cast<std::size_t>(std::clamp(row, 0, kQuestionCount - 1)));
}

StaticRowsViewController::RowLook HintTipsViewController::rowLook(int row) const {
    const Question& q = question(row);
    return {"help.png", q.title, q.detail, q.lines, true, q.shortDetail ? ui::Float(30) : ui::Float(0), 85};
}

void HintTipsViewController::runRow(int row) {
    if (!answersViewController_) answersViewController_ = std::make_shared<AnswersViewController>();
    answersViewController_->setHint(row);
    pushScreen(answersViewController_);
}
