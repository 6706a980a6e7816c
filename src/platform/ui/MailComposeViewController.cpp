#include "platform/ui/MailComposeViewController.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Strings.h"
#include "platform/base/UTF8.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/net/MailHeaders.h"
#include "platform/net/MailMessage.h"
#include "platform/net/Mailto.h"
#include "platform/ui/ComposeButtons.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DeviceProcess.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TextField.h"

namespace ui {

namespace {

MailComposeViewController::AsyncHandoff& handoffSlot();

double patienceSeconds = MailComposeViewController::kMailProgramPatience;

void desktopHandoff(const OutboxMessage& message, const MailComposeViewController::HandoffDone& done) {
    auto answer = [done](MailHandoff outcome) {
        base::RunLoop::main().performOnMainThread([done, outcome] { done(outcome); });
    };
    if (!process::findProgram("xdg-email")) {
        answer(MailHandoff::NotTaken);
        return;
    }
    std::vector<std::string> argv{"xdg-email", "--utf8"};
    for (const auto& a : message.cc) argv.insert(argv.end(), {"--cc", a});
    for (const auto& a : message.bcc) argv.insert(argv.end(), {"--bcc", a});
    if (!message.subject.empty()) argv.insert(argv.end(), {"--subject", message.subject});
    if (!message.plainBody.empty()) argv.insert(argv.end(), {"--body", message.plainBody});
    for (const auto& p : message.attachmentPaths) argv.insert(argv.end(), {"--attach", p});
    if (!message.to.empty()) argv.push_back(net::mailtoURI(message.to));
    // A mail program that fails says so by its exit status; one that is
    // still running after a while has opened the message for the user, and
    // its exit, whenever it comes, is told as well.
    process::spawnWatched(argv, patienceSeconds, [answer](process::ProgramEnd end) {
        if (end == process::ProgramEnd::Failed) base::log("the mail program did not take the message");
        answer(end == process::ProgramEnd::Succeeded      ? MailHandoff::Taken
               : end == process::ProgramEnd::StillRunning ? MailHandoff::Opened
                                                          : MailHandoff::NotTaken);
    });
}

// Tells the user that the mail program, which had the message open, ended
// with a failure, and where the message is kept.
void tellMailProgramFailed(const std::string& path) {
    base::log("the mail program ended with a failure after showing the message; it stays in the outbox: " + path);
    auto alert = std::make_shared<AlertView>(
        "Email Not Sent",
        "Your mail program ended with a failure, so the email may not have gone out. It is saved as " + path,
        std::weak_ptr<AlertViewDelegate>(), std::string("OK"));
    alert->show();
}

MailComposeViewController::AsyncHandoff& handoffSlot() {
    static MailComposeViewController::AsyncHandoff handoff = desktopHandoff;
    return handoff;
}

class SheetAnswer : public ActionSheetDelegate {
public:
    explicit SheetAnswer(std::function<void(int)> answer) : answer_(std::move(answer)) {}
    void clickedButtonAtIndex(ActionSheet&, int index) override { answer_(index); }

private:
    std::function<void(int)> answer_;
};

}  // namespace

// The compose screen itself.
class MailComposeScreen : public ViewController {
public:
    explicit MailComposeScreen(MailComposeViewController& owner) : owner_(owner) {}

    void loadView() override {
        auto view = std::make_shared<View>(Rect(0, 0, 320, 416));
        view->setBackgroundColor(gfx::Color::white());
        view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        Float y = 0;
        auto row = [&](const std::string& caption, std::shared_ptr<TextField>& field, const std::string& label) {
            auto name = std::make_shared<Label>(Rect(8, y, 64, 40));
            name->setText(caption);
            name->setFont(gfx::Font::systemFont(15));
            name->setTextColor(gfx::Color::gray(0.5));
            name->setBackgroundColor(gfx::Color::clear());
            view->addSubview(name);
            field = std::make_shared<TextField>(Rect(72, y + 6, 240, 28));
            field->setFont(gfx::Font::systemFont(15));
            field->setAccessibilityLabel(label);
            field->setAutocapitalizationType(TextAutocapitalizationType::None);
            view->addSubview(field);
            auto rule = std::make_shared<View>(Rect(0, y + 40, 320, 1));
            rule->setBackgroundColor(gfx::Color::gray(0.8));
            view->addSubview(rule);
            y += 41;
        };
        row("To:", to, "To");
        to->setKeyboardType(KeyboardType::EmailAddress);
        row("Cc:", cc, "Cc");
        cc->setKeyboardType(KeyboardType::EmailAddress);
        row("Subject:", subject, "Subject");
        subject->setAutocapitalizationType(TextAutocapitalizationType::Sentences);
        body = std::make_shared<TextView>(Rect(4, y + 4, 312, 416 - y - 8));
        body->setFont(gfx::Font::systemFont(15));
        body->setAccessibilityLabel("Message");
        body->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        view->addSubview(body);
        y += 4;
        // Attachments are listed under the fields so the user sees them go.
        if (!owner_.attachments().empty()) {
            std::string names;
            for (const auto& a : owner_.attachments()) names += (names.empty() ? "" : ", ") + a.fileName;
            attachments = std::make_shared<Label>(Rect(8, 416 - 30, 304, 24));
            attachments->setText("Attached: " + names);
            attachments->setFont(gfx::Font::systemFont(13));
            attachments->setTextColor(palette::attachmentInk());
            attachments->setBackgroundColor(gfx::Color::gray(0.95));
            attachments->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
            body->setFrame(Rect(4, y, 312, 416 - y - 36));
            view->addSubview(attachments);
        }
        setView(view);
    }

    void viewDidLoad() override {
        to->setText(joinList(owner_.to_));
        cc->setText(joinList(owner_.cc_));
        subject->setText(owner_.subject_);
        shownBody = owner_.html_ ? net::htmlToText(owner_.body_) : owner_.body_;
        body->setText(shownBody);
    }

    static std::string joinList(const std::vector<std::string>& list) {
        std::string out;
        for (const auto& a : list) out += (out.empty() ? "" : ", ") + a;
        return out;
    }

    MailComposeViewController& owner_;
    std::shared_ptr<TextField> to, cc, subject;
    std::shared_ptr<TextView> body;
    std::shared_ptr<Label> attachments;
    std::string shownBody;
    std::shared_ptr<SheetAnswer> sheetAnswer;
};

MailComposeViewController::MailComposeViewController() {
    screen_ = std::make_shared<MailComposeScreen>(*this);
    screen_->setTitle("New Message");
}

MailComposeViewController::~MailComposeViewController() = default;

void MailComposeViewController::loadView() {
    NavigationController::loadView();
    setCancelAndSendButtons(*screen_, std::static_pointer_cast<MailComposeViewController>(shared_from_this()));
    setViewControllers({screen_});
}

std::string MailComposeViewController::outboxDirectory() {
    return base::paths::join(base::paths::dataHome(), "Outbox");
}

bool MailComposeViewController::canSendMail() { return canSendMail(nullptr); }

bool MailComposeViewController::canSendMail(std::string* problem) {
    std::string folder = outboxDirectory();
    auto& fm = base::FileManager::defaultManager();
    bool isDir = false;
    std::string why;
    if (!(fm.fileExists(folder, &isDir) && isDir) && !fm.createDirectory(folder, true, &why)) {
        if (problem) *problem = why.empty() ? "cannot create folder " + folder : why;
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
    if (problem) *problem = "cannot write to folder " + folder + ": " + std::strerror(errno);
    return false;
}

void MailComposeViewController::setToRecipients(std::vector<std::string> r) {
    to_ = std::move(r);
    if (screen_->to) screen_->to->setText(MailComposeScreen::joinList(to_));
}
void MailComposeViewController::setCcRecipients(std::vector<std::string> r) {
    cc_ = std::move(r);
    if (screen_->cc) screen_->cc->setText(MailComposeScreen::joinList(cc_));
}
void MailComposeViewController::setBccRecipients(std::vector<std::string> r) { bcc_ = std::move(r); }
void MailComposeViewController::setSubject(std::string s) {
    subject_ = std::move(s);
    // The bar shows the subject, as mail programs title a message.
    screen_->setTitle(subject_.empty() ? std::string("New Message") : net::oneLine(subject_));
    if (screen_->subject) screen_->subject->setText(subject_);
}
void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    body_ = std::move(body);
    html_ = isHTML;
    if (screen_->body) {
        screen_->shownBody = html_ ? net::htmlToText(body_) : body_;
        screen_->body->setText(screen_->shownBody);
    }
}
void MailComposeViewController::addAttachmentData(base::Data data, std::string mimeType, std::string fileName) {
    if (mimeType.empty()) mimeType = "application/octet-stream";
    if (fileName.empty()) fileName = "attachment";
    attachments_.push_back(MailAttachment{std::move(data), std::move(mimeType), std::move(fileName)});
}

void MailComposeViewController::pullFromScreen() const {
    if (!screen_->isViewLoaded()) return;
    to_ = net::splitAddresses(screen_->to->text());
    cc_ = net::splitAddresses(screen_->cc->text());
    subject_ = screen_->subject->text();
    // An edited body is what the user typed, as plain text.
    if (screen_->body->text() != screen_->shownBody) {
        auto* self = const_cast<MailComposeViewController*>(this);
        self->body_ = screen_->body->text();
        self->html_ = false;
        screen_->shownBody = body_;
    }
}

std::vector<std::string> MailComposeViewController::toRecipients() const {
    pullFromScreen();
    return to_;
}
std::vector<std::string> MailComposeViewController::ccRecipients() const {
    pullFromScreen();
    return cc_;
}
std::string MailComposeViewController::subject() const {
    pullFromScreen();
    return subject_;
}
std::string MailComposeViewController::messageBody() const {
    pullFromScreen();
    return body_;
}

std::string MailComposeViewController::messageText(double date) const {
    pullFromScreen();
    return net::writeMessage(net::MailDraft{net::senderAddress(), to_, cc_, bcc_, subject_, body_, html_, attachments_},
                             date);
}

bool MailComposeViewController::write(const std::string& folder, std::string* path,
                                      std::optional<net::Error>* error) const {
    auto& fm = base::FileManager::defaultManager();
    std::string why;
    bool isDir = false;
    if (!(fm.fileExists(folder, &isDir) && isDir) && !fm.createDirectory(folder, true, &why)) {
        *error = net::Error(MailComposeErrorDomain, 1, "The mail folder " + folder + " cannot be made: " + why);
        return false;
    }
    double now = base::Clock::current().now();
    std::time_t t = static_cast<std::time_t>(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string file = base::paths::join(folder, std::string(stamp) + "-" + base::uuidString().substr(0, 8) + ".eml");
    if (!fm.writeAtomically(file, messageText(now), &why)) {
        *error = net::Error(MailComposeErrorDomain, 2, "The message cannot be written: " + why);
        return false;
    }
    *path = file;
    return true;
}

void MailComposeViewController::send() {
    if (finished_ || sending_) return;
    std::string path;
    std::optional<net::Error> error;
    if (!write(outboxDirectory(), &path, &error)) {
        finish(MailComposeResult::Failed, error);
        return;
    }
    lastPath_ = path;
    lastIsDraft_ = false;
    OutboxMessage message;
    message.path = path;
    // The mail program gets the recipients the kept copy names: one too long
    // for any mail header is left out of both.
    message.to = net::sendableAddresses(to_);
    message.cc = net::sendableAddresses(cc_);
    message.bcc = net::sendableAddresses(bcc_);
    if (const std::size_t leftOut =
            to_.size() + cc_.size() + bcc_.size() - message.to.size() - message.cc.size() - message.bcc.size())
        base::log("mail: left out " + std::to_string(leftOut) + " recipient(s) blank or longer than " +
                  std::to_string(net::kLongestAddress) + " characters");
    message.subject = subject_;
    message.plainBody = html_ ? net::htmlToText(body_) : body_;
    auto& handoff = handoffSlot();
    if (!handoff) {
        sending_ = true;
        handedOff(MailHandoff::NotTaken);
        return;
    }
    if (!attachments_.empty()) {
        std::string folder = path.substr(0, path.size() - 4) + " attachments";
        auto& fm = base::FileManager::defaultManager();
        if (fm.createDirectory(folder, true)) {
            for (const auto& a : attachments_) {
                std::string name = base::paths::lastComponent(a.fileName);
                if (name.empty() || name == "." || name == "..") name = "attachment";
                std::string file = base::paths::join(folder, name);
                if (fm.writeAtomically(file, a.data)) message.attachmentPaths.push_back(file);
            }
        }
    }
    // Send and Cancel wait while the mail program answers.
    sending_ = true;
    std::weak_ptr<MailComposeViewController> weak =
        std::static_pointer_cast<MailComposeViewController>(shared_from_this());
    handoff(message, [weak, path](MailHandoff outcome) {
        if (auto self = weak.lock()) self->handedOff(outcome);
        else if (outcome == MailHandoff::NotTaken) tellMailProgramFailed(path);  // the composer has gone meanwhile
    });
}

void MailComposeViewController::handedOff(MailHandoff outcome) {
    if (!sending_) {
        // The mail program that had the message open has ended.
        if (lastHandoff_ != MailHandoff::Opened) return;
        lastHandoff_ = outcome;
        if (outcome == MailHandoff::NotTaken) tellMailProgramFailed(lastPath_);
        return;
    }
    sending_ = false;
    lastHandoff_ = outcome;
    if (outcome == MailHandoff::NotTaken)
        base::log("no mail program took the message; it stays in the outbox: " + lastPath_);
    finish(outcome == MailHandoff::NotTaken ? MailComposeResult::Saved : MailComposeResult::Sent, std::nullopt);
}

void MailComposeViewController::cancel() {
    if (finished_ || sending_) return;
    std::weak_ptr<MailComposeViewController> weak =
        std::static_pointer_cast<MailComposeViewController>(shared_from_this());
    screen_->sheetAnswer = std::make_shared<SheetAnswer>([weak](int index) {
        auto self = weak.lock();
        if (!self) return;
        if (index == 0) self->deleteDraft();
        else if (index == 1) self->saveDraft();
    });
    auto sheet = std::make_shared<ActionSheet>("", screen_->sheetAnswer, std::string("Cancel"),
                                               std::string("Delete Draft"), std::vector<std::string>{"Save Draft"});
    // Escape goes back to the message (Cancel); Return neither deletes nor
    // saves it.
    sheet->setKeys(KeyAnswer::nothing(), KeyAnswer::press(sheet->cancelButtonIndex()));
    sheet->showInView(view());
}

void MailComposeViewController::deleteDraft() {
    if (finished_ || sending_) return;
    finish(MailComposeResult::Cancelled, std::nullopt);
}

void MailComposeViewController::saveDraft() {
    if (finished_ || sending_) return;
    std::string path;
    std::optional<net::Error> error;
    if (!write(base::paths::join(outboxDirectory(), "Drafts"), &path, &error)) {
        finish(MailComposeResult::Failed, error);
        return;
    }
    lastPath_ = path;
    lastIsDraft_ = true;
    finish(MailComposeResult::Saved, std::nullopt);
}

void MailComposeViewController::finish(MailComposeResult result, std::optional<net::Error> error) {
    if (result == MailComposeResult::Failed) {
        // The screen stays up so nothing typed is lost; the user may try
        // again or cancel.
        auto alert = std::make_shared<AlertView>("Cannot Send Mail",
                                                 error ? error->description() : std::string("The message failed."),
                                                 std::weak_ptr<AlertViewDelegate>(), std::string("OK"));
        alert->show();
    } else {
        finished_ = true;
    }
    if (auto d = mailComposeDelegate()) d->didFinishWithResult(*this, result, error);
}

void MailComposeViewController::setAsyncHandoffForTesting(AsyncHandoff handoff) { handoffSlot() = std::move(handoff); }
void MailComposeViewController::setHandoffForTesting(Handoff handoff) {
    if (!handoff) {
        handoffSlot() = nullptr;
        return;
    }
    handoffSlot() = [handoff = std::move(handoff)](const OutboxMessage& message, const HandoffDone& done) {
        done(handoff(message) ? MailHandoff::Taken : MailHandoff::NotTaken);
    };
}
void MailComposeViewController::setMailProgramPatienceForTesting(double seconds) {
    patienceSeconds = seconds > 0 ? seconds : kMailProgramPatience;
}
void MailComposeViewController::resetHandoffForTesting() {
    handoffSlot() = desktopHandoff;
    patienceSeconds = kMailProgramPatience;
}

}  // namespace ui
