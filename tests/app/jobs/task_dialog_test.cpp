/*
 * Runs real jobs through the task dialog and checks what it shows, how it cancels and which
 * outcome it returns. runTask blocks in the dialog's own event loop while the job works on another
 * thread, so a test queues its actions beforehand and they run inside that loop. Jobs that must be
 * observed midway are held on a semaphore until the test lets them go. A cancel reaches a job as
 * an exception thrown from its progress call, so a job that does not report runs to its end.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/errors.h"
#include "jobs/task_dialog.h"

namespace {

constexpr quint64 kMiB = 1048576;

using Reports = std::vector<std::pair<quint64, quint64>>;

// What the dialog shows at one moment.
struct Screen {
    QString percent;
    QString detail;
    // The -1 marks a field that was never filled in, since 0 is a value the tests expect.
    int barMinimum = -1;
    int barMaximum = -1;
    int barValue = -1;
    bool cancelEnabled = false;
    bool visible = false;
};

Screen screenOf(TaskDialog& dialog) {
    // Top to bottom: percent label, bar, detail label, button row.
    auto* layout = dialog.layout();
    // The widgets are found by position, so a new row above them shifts these indices, and
    // qobject_cast gives null for a widget of another type. layoutAndFirstScreen pins this order.
    auto* percent = qobject_cast<QLabel*>(layout->itemAt(0)->widget());
    auto* bar = qobject_cast<QProgressBar*>(layout->itemAt(1)->widget());
    auto* detail = qobject_cast<QLabel*>(layout->itemAt(2)->widget());
    auto* cancel = dialog.findChild<QPushButton*>();
    return {percent->text(), detail->text(),      bar->minimum(),    bar->maximum(),
            bar->value(),    cancel->isEnabled(), dialog.isVisible()};
}

QPushButton* cancelButton(TaskDialog& dialog) {
    // Takes the first push button found, so the dialog must keep having a single one.
    return dialog.findChild<QPushButton*>();
}

// Processes events until the condition holds (true) or five seconds have passed (false).
bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // processing any events.
    while (!condition()) {
        if (clock.elapsed() > 5000)
            return false;
        // The job's reports reach the screen as events of this thread. Merely sleeping here would
        // keep the dialog from ever changing.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Runs `whileRunning` on the GUI thread once the dialog's loop runs; returns runTask's result.
JobOutcome runWith(TaskDialog& dialog, Job job, const std::function<void()>& whileRunning) {
    // Queued before runTask, because that call returns only after the job has ended. The zero
    // timer then fires inside the dialog's loop.
    QTimer::singleShot(0, &dialog, whileRunning);
    return dialog.runTask(std::move(job));
}

// A job that reports once (when asked to) and then waits until the test lets it go.
struct HeldJob {
    // Starts with nothing to acquire, so the job blocks until the test releases it once. A test
    // that forgets to do so hangs in runTask.
    QSemaphore release;
    // Set on the job's thread and read on the GUI thread, hence atomic.
    std::atomic<bool> reported{false};

    // The job keeps a pointer to this object, so the HeldJob must outlive the run.
    Job make(quint64 done, quint64 total, bool report = true) {
        return [this, done, total, report](const ProgressFn& progress) {
            if (report)
                progress(done, total);
            // Set after the report has returned, and also when no report was asked for.
            reported = true;
            release.acquire();
        };
    }
};

// A job that reports until it is cancelled; a safety limit keeps a broken cancel from hanging.
Job reportUntilCancelled() {
    return [](const ProgressFn& progress) {
        // With at least 1 ms a step the limit is reached after 50 seconds or more. The job then
        // fails with an error, which the tests can tell from a cancel.
        for (quint64 i = 0; i < 50000; ++i) {
            progress(i, 100000);
            QThread::msleep(1);
        }
        throw std::runtime_error("never cancelled");
    };
}

}  // namespace

class TaskDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void layoutAndFirstScreen() {
        TaskDialog dialog(QStringLiteral("압축 중"), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("압축 중"));
        QVERIFY(dialog.isModal());
        QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(dialog.minimumWidth(), 440);
        QCOMPARE(dialog.layout()->spacing(), 10);
        auto* percent = qobject_cast<QLabel*>(dialog.layout()->itemAt(0)->widget());
        QVERIFY(percent);
        QCOMPARE(percent->styleSheet(), QStringLiteral("font-size:26px;font-weight:800;letter-spacing:-1px"));
        auto* bar = qobject_cast<QProgressBar*>(dialog.layout()->itemAt(1)->widget());
        QVERIFY(bar);
        QVERIFY(!bar->isTextVisible());
        auto* buttons = dialog.layout()->itemAt(3)->layout();
        QVERIFY(buttons);
        // The spacer comes first and pushes the button to the right edge.
        QVERIFY(buttons->itemAt(0)->spacerItem());
        QCOMPARE(buttons->itemAt(1)->widget(), cancelButton(dialog));

        const Screen screen = screenOf(dialog);
        QCOMPARE(screen.percent, QStringLiteral("0%"));
        QCOMPARE(screen.detail, QStringLiteral("준비 중..."));
        // A range of 0 to 0 is how a QProgressBar shows that it is busy without a known end.
        QCOMPARE(screen.barMinimum, 0);
        QCOMPARE(screen.barMaximum, 0);
        QCOMPARE(cancelButton(dialog)->text(), QStringLiteral("취소"));
    }

    void reportingJobShowsItsProgress() {
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        HeldJob held;
        Screen seen;
        // 512 MiB and 5 bytes of 1024 MiB are just over 500 per mille; the rest is cut, giving a
        // bar value of 500 and 50%.
        const JobOutcome outcome = runWith(dialog, held.make(512 * kMiB + 5, 1024 * kMiB), [&] {
            waitUntil([&] { return screenOf(dialog).percent == QStringLiteral("50%"); });
            seen = screenOf(dialog);
            // Released even if the wait above timed out, so that a wrong screen fails the checks
            // below instead of hanging the run.
            held.release.release();
        });
        QVERIFY(outcome.done());
        QVERIFY(outcome.error.isEmpty());
        QVERIFY(outcome.kind != JobOutcome::Kind::Cancelled);
        QCOMPARE(seen.percent, QStringLiteral("50%"));
        QCOMPARE(seen.barMinimum, 0);
        QCOMPARE(seen.barMaximum, 1000);
        QCOMPARE(seen.barValue, 500);
        // Within the first 300 ms there is no speed yet.
        QCOMPARE(seen.detail, QStringLiteral("512 / 1024 MB"));
        QVERIFY(seen.visible);
        QVERIFY(!dialog.isVisible());
    }

    void jobWithoutTotalStaysBusy() {
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        HeldJob held;
        Screen seen;
        QVERIFY(runWith(dialog, held.make(123, 0), [&] {
                    waitUntil([&] { return held.reported.load(); });
                    // Delivers whatever the report may have queued. Without this the screen could
                    // look unchanged just because an update had not arrived yet.
                    QApplication::processEvents();
                    seen = screenOf(dialog);
                    held.release.release();
                }).done());
        QCOMPARE(seen.percent, QStringLiteral("0%"));
        QCOMPARE(seen.detail, QStringLiteral("준비 중..."));
        QCOMPARE(seen.barMaximum, 0);
    }

    void jobDoneBeforeTheLoopStartsStillCloses() {
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        // An empty job can end before the loop is entered. If its end were missed then, the loop
        // would have nothing left to close it and runTask would not return.
        QVERIFY(dialog.runTask([](const ProgressFn&) {}).done());
        QVERIFY(!dialog.isVisible());
    }

    void failures_data() {
        // Selects the exception thrown in the switch of failures; 4 has no case of its own and
        // reaches the default.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("passwordFailed");
        QTest::newRow("core error") << 0 << "corrupted archive: bad block" << false << false;
        QTest::newRow("standard error, UTF-8 text") << 1 << "열 수 없음: a/b" << false << false;
        // The text depends on the standard library, so the row leaves it empty and the test fills
        // it in from an equal exception.
        QTest::newRow("file-system error") << 2 << "" << false << false;
        QTest::newRow("cancel is no error") << 3 << "" << true << false;
        QTest::newRow("not a standard exception") << 4 << "unknown error" << false << false;
        QTest::newRow("wrong password") << 5 << "wrong password or corrupted data" << false << true;
        QTest::newRow("missing password") << 6 << "password required for encrypted archive" << false << true;
        QTest::newRow("the word alone is no password failure")
            << 7 << "cannot open: my-password.kiv" << false << false;
    }

    void failures() {
        QFETCH(int, kind);
        QFETCH(QString, error);
        QFETCH(bool, cancelled);
        QFETCH(bool, passwordFailed);
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        const JobOutcome outcome = dialog.runTask([kind](const ProgressFn& progress) {
            // Reports once before failing, so the error arrives while progress is already on its
            // way to the screen.
            progress(1, 2);
            switch (kind) {
                case 0:
                    throw kiv::Corrupted("bad block");
                case 1:
                    // The text is UTF-8 bytes, so it has to be decoded as such to come out
                    // readable in the outcome.
                    throw std::runtime_error("열 수 없음: a/b");
                case 2:
                    throw std::filesystem::filesystem_error("rename",
                                                            std::make_error_code(std::errc::io_error));
                case 3:
                    throw kiv::Canceled();
                case 5:
                    throw kiv::BadPassword();
                case 6:
                    throw kiv::MissingPassword();
                case 7:
                    throw kiv::KivError("cannot open: my-password.kiv");
                default:
                    // Not derived from std::exception, so only a catch-all handler stops it.
                    // Escaping from a thread, it would end the program.
                    throw 42;
            }
        });
        QVERIFY(!outcome.done());
        QCOMPARE((outcome.kind == JobOutcome::Kind::Cancelled), cancelled);
        // Checked against row 7, whose message contains the word password without being a password
        // failure.
        QCOMPARE((outcome.kind == JobOutcome::Kind::NeedsPassword), passwordFailed);
        if (kind == 2)
            error = QString::fromUtf8(
                std::filesystem::filesystem_error("rename", std::make_error_code(std::errc::io_error))
                    .what());
        QCOMPARE(outcome.error, error);
    }

    void cancelRoutes_data() {
        QTest::addColumn<int>("route");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("window close") << 2;
    }

    void cancelRoutes() {
        QFETCH(int, route);
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        Screen afterCancel;
        const JobOutcome outcome = runWith(dialog, reportUntilCancelled(), [&] {
            waitUntil([&] { return dialog.isVisible(); });
            if (route == 0)
                QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
            else if (route == 1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
            // Taken right after the cancel, while the job may still be inside its current step.
            afterCancel = screenOf(dialog);
        });
        QVERIFY(!outcome.done());
        QVERIFY(outcome.kind == JobOutcome::Kind::Cancelled);
        QVERIFY(outcome.error.isEmpty());
        // The dialog stays until the job has stopped.
        QVERIFY(afterCancel.visible);
        QVERIFY(!afterCancel.cancelEnabled);
        QCOMPARE(afterCancel.detail, QStringLiteral("취소하는 중..."));
    }

    void jobThatNeverReportsCannotBeCancelled() {
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        HeldJob held;
        Screen afterCancel;
        // This job makes no call to progress, so there is no point at which the cancel could be
        // thrown into it.
        const JobOutcome outcome = runWith(dialog, held.make(0, 0, false), [&] {
            waitUntil([&] { return dialog.isVisible(); });
            QTest::keyClick(&dialog, Qt::Key_Escape);
            // Gives the dialog 50 ms of events in which it could wrongly close while the job is
            // still held.
            QTest::qWait(50);
            afterCancel = screenOf(dialog);
            held.release.release();
        });
        QVERIFY(afterCancel.visible);
        QCOMPARE(afterCancel.detail, QStringLiteral("취소하는 중..."));
        // It ran to its end: nothing failed and nothing was cancelled.
        QVERIFY(outcome.done());
        QVERIFY(outcome.kind != JobOutcome::Kind::Cancelled);
    }

    void rejectAfterTheJobDoesNothing() {
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        QVERIFY(dialog.runTask([](const ProgressFn&) {}).done());
        // With no job running there is nothing to cancel, so the button and the text must stay as
        // they were at the start.
        dialog.reject();
        QVERIFY(cancelButton(dialog)->isEnabled());
        QCOMPARE(screenOf(dialog).detail, QStringLiteral("준비 중..."));
    }

    void oneSignalPerChangeOfPerMille_data() {
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<int>("emissions");
        Reports fine;
        // The per-mille value is done / 100 here and runs from 0 to 1000, which makes 1001 values.
        // The first 0 counts as a change as well.
        for (quint64 done = 0; done <= 100000; ++done)
            fine.emplace_back(done, 100000);
        QTest::newRow("every byte of 100000: 1001 steps") << fine << 1001;
        // An unknown total is also the state before the first report, so nothing changes.
        QTest::newRow("total 0 throughout: none") << Reports{{0, 0}, {5, 0}, {9, 0}} << 0;
        QTest::newRow("same value repeated") << Reports{{1, 10}, {1, 10}, {1, 10}} << 1;
        // The first report gives 100 per mille, the second changes to unknown, and the third is
        // unknown again.
        QTest::newRow("back to an unknown total") << Reports{{1, 10}, {1, 0}, {2, 0}} << 2;
        // The values are 3000 and 4000 per mille. They are not capped before being compared, so
        // each counts as a change.
        QTest::newRow("done beyond total") << Reports{{30, 10}, {40, 10}} << 2;
    }

    void oneSignalPerChangeOfPerMille() {
        QFETCH(Reports, reports);
        QFETCH(int, emissions);
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        std::atomic<int> emitted{0};
        // A direct connection counts in the thread that emits, at once, hence the atomic counter.
        // A queued one would count on the GUI thread, perhaps after runTask has returned.
        connect(
            &dialog, &TaskDialog::progressed, &dialog, [&] { ++emitted; }, Qt::DirectConnection);
        QVERIFY(dialog
                    .runTask([&reports](const ProgressFn& progress) {
                        for (const auto& [done, total] : reports)
                            progress(done, total);
                    })
                    .done());
        QCOMPARE(emitted.load(), emissions);
    }

    void reportsFromSeveralThreads() {
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        std::atomic<int> emitted{0};
        connect(
            &dialog, &TaskDialog::progressed, &dialog, [&] { ++emitted; }, Qt::DirectConnection);
        QVERIFY(dialog
                    .runTask([](const ProgressFn& progress) {
                        std::vector<std::thread> threads;
                        // Four threads with 20000 calls each make 80000 calls. Each thread passes
                        // through the values 0 to 999, and one that lags behind can set the value
                        // back, so the exact number of signals varies.
                        for (int t = 0; t < 4; ++t)
                            threads.emplace_back([&progress] {
                                for (quint64 done = 0; done < 20000; ++done)
                                    progress(done, 20000);
                            });
                        // The threads use progress by reference and must end before the job does;
                        // destroying a thread that was not joined would end the program.
                        for (auto& thread : threads)
                            thread.join();
                    })
                    .done());
        // At least every per-mille value once; never one per call.
        QVERIFY(emitted.load() >= 1000);
        QVERIFY(emitted.load() < 80000);
    }

    void cancelReachesEveryThreadOfTheJob() {
        TaskDialog dialog(QStringLiteral("t"), nullptr);
        std::atomic<int> stopped{0};
        const JobOutcome outcome = runWith(
            dialog,
            [&stopped](const ProgressFn& progress) {
                std::vector<std::thread> threads;
                for (int t = 0; t < 3; ++t)
                    threads.emplace_back([&] {
                        // An exception that leaves a std::thread ends the program, so each thread
                        // catches the cancel itself and only counts it.
                        try {
                            for (quint64 i = 0; i < 20000; ++i) {
                                progress(i, 40000);
                                QThread::msleep(1);
                            }
                        } catch (const kiv::Canceled&) {
                            ++stopped;
                        }
                    });
                for (auto& thread : threads)
                    thread.join();
                // The threads swallowed their exceptions, so the job's own thread reports once
                // more. The cancel still stands and is thrown here too, which makes the outcome
                // Cancelled instead of done.
                progress(0, 1);
            },
            [&] {
                waitUntil([&] { return dialog.isVisible(); });
                cancelButton(dialog)->click();
            });
        QVERIFY(!outcome.done());
        QVERIFY(outcome.kind == JobOutcome::Kind::Cancelled);
        QCOMPARE(stopped.load(), 3);
    }
};

QTEST_MAIN(TaskDialogTest)
#include "task_dialog_test.moc"
