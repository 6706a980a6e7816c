#pragma once
// The F.A.Q.: seven questions, each opening its answer; the last one sends
// feedback by e-mail.
#include <memory>

#include "screens/StaticRowsViewController.h"

class AnswersViewController;

class HintTipsViewController : public StaticRowsViewController {
public:
    static constexpr int kQuestionCount = 7;

    HintTipsViewController();
    ~HintTipsViewController() override;

    std::shared_ptr<ui::TableView> hintTable() const { return rowsTable(); }
    // The answer screen, once made.
    std::shared_ptr<AnswersViewController> answersViewController() const { return answersViewController_; }

    // The title, detail text, detail lines and whether the detail's height
    // is set to 30 for a question.
    struct Question {
        const char* title;
        const char* detail;
        int lines;
        bool shortDetail;
    };
    static const Question& question(int row);

protected:
    int rowCount() const override { return kQuestionCount; }
    RowLook rowLook(int row) const override;
    // Opens the question's answer.
    void runRow(int row) override;

private:
    std::shared_ptr<AnswersViewController> answersViewController_;
};
