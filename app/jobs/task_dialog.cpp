#include "jobs/task_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <system_error>

#include "common/errors.h"

TaskDialog::TaskDialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(440);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    percentLabel_ = new QLabel(QStringLiteral("0%"), this);
    percentLabel_->setStyleSheet(QStringLiteral("font-size:26px;font-weight:800;letter-spacing:-1px"));
    layout->addWidget(percentLabel_);
    progressBar_ = new QProgressBar(this);
    // An empty range shows a busy bar until the first report with a known total.
    progressBar_->setRange(0, 0);
    progressBar_->setTextVisible(false);
    layout->addWidget(progressBar_);
    detailLabel_ = new QLabel(tr("준비 중..."), this);
    layout->addWidget(detailLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton_ = new QPushButton(tr("취소"), this);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);

    connect(cancelButton_, &QPushButton::clicked, this, &TaskDialog::requestCancel);
    connect(this, &TaskDialog::progressed, this, &TaskDialog::onProgressed);
    elapsed_.start();
}

TaskDialog::~TaskDialog() {
    if (worker_.joinable())
        worker_.join();
}

JobOutcome TaskDialog::runTask(Job job) {
    auto lastPerMille = std::make_shared<std::atomic<int>>(-1);
    try {
        worker_ = std::thread([this, job = std::move(job), lastPerMille] { runOnWorker(job, lastPerMille); });
    } catch (const std::system_error& e) {
        // No thread, no job: reported like a failed job, without showing the dialog.
        return {JobOutcome::Kind::Failed, QString::fromUtf8(e.what())};
    }
    exec();
    worker_.join();
    return outcome_;
}

void TaskDialog::runOnWorker(const Job& job, const std::shared_ptr<std::atomic<int>>& lastPerMille) {
    const ProgressFn progress = [this, lastPerMille](std::uint64_t done, std::uint64_t total) {
        if (cancelRequested_.load())
            throw kiv::Canceled();
        const int perMille = total == 0 ? -1 : int(done * 1000 / total);
        if (lastPerMille->exchange(perMille) != perMille)
            emit progressed(done, total);
    };
    try {
        job(progress);
    } catch (const kiv::Canceled&) {
        outcome_ = {JobOutcome::Kind::Cancelled, {}};
    } catch (const kiv::PasswordError& e) {
        // By the error's kind, never by its words, which hold file names.
        outcome_ = {JobOutcome::Kind::NeedsPassword, QString::fromUtf8(e.what())};
    } catch (const std::exception& e) {
        outcome_ = {JobOutcome::Kind::Failed, QString::fromUtf8(e.what())};
    } catch (...) {
        // Whatever else a job throws must not end the program: it is a failure like any other.
        outcome_ = {JobOutcome::Kind::Failed, QStringLiteral("unknown error")};
    }
    QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}

// Only sets a flag that the next progress report reads. A job that ends without another report is
// not counted as cancelled.
void TaskDialog::requestCancel() {
    cancelRequested_.store(true);
    cancelButton_->setEnabled(false);
    detailLabel_->setText(tr("취소하는 중..."));
}

void TaskDialog::reject() {
    // Never closes by itself: only the worker's final accept ends the dialog.
    if (worker_.joinable())
        requestCancel();
}

void TaskDialog::onProgressed(qulonglong done, qulonglong total) {
    if (total == 0)
        return;
    progressBar_->setRange(0, 1000);
    progressBar_->setValue(int(done * 1000 / total));
    percentLabel_->setText(QStringLiteral("%1%").arg(done * 100 / total));
    const qint64 ms = elapsed_.elapsed();
    // Samples start after 300 ms; until then the speed stays 0 and the detail line shows sizes
    // alone.
    if (ms > 300)
        speed_.sample(done, ms);
    detailLabel_->setText(kivrel::progressDetail(done, total, speed_.speed));
}
