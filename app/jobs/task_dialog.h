// The modal progress dialog that runs one Job on a worker thread.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <thread>

#include "jobs/job.h"
#include "jobs/job_outcome.h"
#include "jobs/progress_text.h"

class QLabel;
class QProgressBar;
class QPushButton;

// Build one per job: runTask shows the dialog until the job has ended and tells how it ended.
// Closing (Esc, the close button) while the job runs asks it to cancel instead.
class TaskDialog : public QDialog {
    Q_OBJECT

  public:
    TaskDialog(const QString& title, QWidget* parent);
    ~TaskDialog() override;  // joins a worker that still runs

    // Runs the job on one worker thread behind the modal dialog, joins it and says how it ended. A
    // thread that cannot be started is a failure, reported without showing the dialog. GUI thread only.
    JobOutcome runTask(Job job);

    // Asks the job to stop at its next progress report (the cancel button's slot).
    void requestCancel();

    void reject() override;

  signals:
    // Emitted on whatever thread reported; reaches the display queued on the GUI thread.
    void progressed(qulonglong done, qulonglong total);

  private:
    void onProgressed(qulonglong done, qulonglong total);
    void runOnWorker(const Job& job, const std::shared_ptr<std::atomic<int>>& lastPerMille);

    QLabel* detailLabel_;
    QLabel* percentLabel_;
    QProgressBar* progressBar_;
    QElapsedTimer elapsed_;
    kivrel::SpeedMeter speed_;
    QPushButton* cancelButton_;
    std::atomic<bool> cancelRequested_{false};
    std::thread worker_;
    JobOutcome outcome_;  // written by the worker before its final accept, read after the join
};
