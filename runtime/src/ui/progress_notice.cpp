#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>

#include <algorithm>
#include <mutex>

#include "qt_values.h"
#include "runtime/ui/presence.h"
#include "runtime/ui/progress.h"

namespace rt::ui {

namespace {

// The bar counts in steps of at most this many, so that totals beyond int fit it.
constexpr int kSteps = 1000;

struct Finished {
    std::mutex mutex;
    std::vector<ProgressRecord> records;
};

Finished& finished() {
    static Finished instance;
    return instance;
}

}  // namespace

struct ProgressNotice::Dialog {
    QProgressDialog widget;
};

ProgressNotice::ProgressNotice(std::string_view title, std::string_view text, std::uint64_t total)
    : title_(title), total_(total) {
    if (!personPresent() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    dialog_ = std::make_unique<Dialog>();
    QProgressDialog& d = dialog_->widget;
    d.setWindowTitle(detail::qText(title));
    d.setLabelText(detail::qText(text));
    d.setCancelButton(nullptr);
    d.setWindowModality(Qt::ApplicationModal);
    // Whoever asks for a notice expects long work: it shows at once and paints before it.
    d.setMinimumDuration(0);
    d.setRange(0, kSteps);
    d.setValue(0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ProgressNotice::~ProgressNotice() {
    {
        Finished& f = finished();
        std::lock_guard lock(f.mutex);
        f.records.push_back({title_, total_, done_});
    }
    if (dialog_) dialog_->widget.reset();
}

void ProgressNotice::advance(std::uint64_t done) {
    done_ = std::min(done, total_);
    if (!dialog_) return;
    const auto step = total_ == 0
                          ? kSteps
                          : static_cast<int>(done_ * static_cast<std::uint64_t>(kSteps) / total_);
    dialog_->widget.setValue(step);
    // Paint, but take no clicks: the work that advances this notice is still running.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::vector<ProgressRecord> finishedProgress() {
    Finished& f = finished();
    std::lock_guard lock(f.mutex);
    return f.records;
}

void clearFinishedProgress() {
    Finished& f = finished();
    std::lock_guard lock(f.mutex);
    f.records.clear();
}

}  // namespace rt::ui
