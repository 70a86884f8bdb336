/*
 * Checks the detail line under a progress bar and the meter that supplies its speed.
 * progressDetail turns done and total bytes and a speed in MiB per second into text, leaving out
 * speed and time while the speed is 0.5 or less. SpeedMeter gets byte counts with times in
 * milliseconds and smooths the rate between the samples it accepts. The meter is given its times
 * as arguments, so no test waits for a clock.
 */
#include <QTest>

#include "jobs/progress_text.h"

using kivrel::progressDetail;
using kivrel::SpeedMeter;

namespace {
constexpr quint64 kMiB = 1048576;
}

class ProgressTextTest : public QObject {
    Q_OBJECT

  private slots:
    void detailLine_data() {
        // Each value in a row must have exactly its column's type, hence 0ull and not 0 for a zero
        // count.
        QTest::addColumn<quint64>("done");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("text");
        QTest::newRow("no speed yet") << 3 * kMiB << 10 * kMiB << 0.0 << "3 / 10 MB";
        QTest::newRow("whole MiB, truncated") << 2 * kMiB - 1 << 5 * kMiB + kMiB / 2 << 0.0 << "1 / 5 MB";
        QTest::newRow("speed of 0.5 is not shown") << 1 * kMiB << 2 * kMiB << 0.5 << "1 / 2 MB";
        QTest::newRow("speed and seconds left")
            << 10 * kMiB << 110 * kMiB << 10.0 << "10 / 110 MB · 10 MB/s · 남은 시간 10초";
        // 29 MiB at 10 per second take 2.9 seconds, shown as 2.
        QTest::newRow("seconds truncated toward zero")
            << 0ull << 29 * kMiB << 10.0 << "0 / 29 MB · 10 MB/s · 남은 시간 2초";
        // The speed is rounded, 2.6 to 3, but the time is cut: 1 / 2.6 is about 0.38, so 0.
        QTest::newRow("speed without decimals") << 0ull << kMiB << 2.6 << "0 / 1 MB · 3 MB/s · 남은 시간 0초";
        // The counts are unsigned, so a plain total minus done would wrap round to a huge time.
        QTest::newRow("done beyond total: 0 seconds")
            << 50 * kMiB << 20 * kMiB << 4.0 << "50 / 20 MB · 4 MB/s · 남은 시간 0초";
    }

    void detailLine() {
        QFETCH(quint64, done);
        QFETCH(quint64, total);
        QFETCH(double, speed);
        QFETCH(QString, text);
        QCOMPARE(progressDetail(done, total, speed), text);
    }

    void separatorsAreMiddleDots() {
        const QString text = progressDetail(0, 100 * kMiB, 1.0);
        QCOMPARE(text.count(QChar(0x00B7)), 2);
        QVERIFY(text.contains(QStringLiteral(" \u00B7 1 MB/s \u00B7 ")));
    }

    void speedSamples() {
        SpeedMeter meter;
        // The first sample only records.
        meter.sample(10 * kMiB, 400);
        QCOMPARE(meter.speed, 0.0);
        QCOMPARE(meter.lastDone, 10 * kMiB);
        QCOMPARE(meter.lastTime, 400);
        // 20 MiB in one second.
        meter.sample(30 * kMiB, 1400);
        QVERIFY(qAbs(meter.speed - 20.0) < 1e-6);
        // Smoothed: 0.3 * 10 + 0.7 * 20.
        meter.sample(40 * kMiB, 2400);
        QVERIFY(qAbs(meter.speed - 17.0) < 1e-6);
        // A count that went back leaves the speed, but the sample is taken.
        meter.sample(35 * kMiB, 3400);
        QVERIFY(qAbs(meter.speed - 17.0) < 1e-6);
        QCOMPARE(meter.lastDone, 35 * kMiB);
        QCOMPARE(meter.lastTime, 3400);
    }

    void samplesTooCloseAreIgnored() {
        SpeedMeter meter;
        meter.sample(0, 500);
        // Same millisecond, then just under the minimum interval: no speed from either.
        meter.sample(kMiB, 500);
        meter.sample(2 * kMiB, 500 + SpeedMeter::kMinIntervalMs - 1);
        QCOMPARE(meter.speed, 0.0);
        QCOMPARE(meter.lastTime, 500);
        // The next one far enough away measures from the last sample taken: 4 MiB in 0.5 s.
        meter.sample(4 * kMiB, 1000);
        QVERIFY(qAbs(meter.speed - 8.0) < 1e-6);
    }

    void steadyStreamGivesItsRate() {
        // 10 MiB/s reported every millisecond, often twice in one: the speed stays near 10.
        SpeedMeter meter;
        for (qint64 ms = 301; ms < 5000; ++ms) {
            const quint64 done = quint64(ms) * 10 * kMiB / 1000;
            meter.sample(done, ms);
            // One byte more in the same millisecond: no time has passed, so a rate from it would
            // divide by zero.
            meter.sample(done + 1, ms);
            if (meter.speed > 0)
                QVERIFY2(meter.speed > 9.9 && meter.speed < 10.1, qPrintable(QString::number(meter.speed)));
        }
        // Keeps the check in the loop from passing merely because no speed was ever measured.
        QVERIFY(meter.speed > 0);
    }

    void sampleAtTimeZeroCounts() {
        SpeedMeter meter;
        // Time 0 is a real sample. If 0 meant "none yet", the next one would only record and the
        // speed would stay 0.
        meter.sample(0, 0);
        meter.sample(5 * kMiB, 1000);
        QVERIFY(qAbs(meter.speed - 5.0) < 1e-6);
    }
};

QTEST_MAIN(ProgressTextTest)
#include "progress_text_test.moc"
