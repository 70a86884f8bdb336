// The progress dialog's arithmetic: the smoothed speed and the detail line.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kivrel {

// Speed in MiB/s, smoothed over the samples it is given (at most one per progress report).
struct SpeedMeter {
    // Samples closer than this to the last one taken are ignored: over a few milliseconds (or
    // none, when two reports share one) the division gives speeds no disk or network reaches.
    static constexpr qint64 kMinIntervalMs = 250;

    bool started = false;
    quint64 lastDone = 0;
    qint64 lastTime = 0;  // elapsed milliseconds at the last sample taken
    double speed = 0;

    // Takes a sample; the first only records it, speeds start with the next one at least
    // kMinIntervalMs later. A negative instant speed (the count went back) leaves the speed as it
    // was, but the sample is taken.
    void sample(quint64 done, qint64 elapsedMs);
};

// "<done> / <total> MB" in whole MiB, with speed and remaining seconds once the speed exceeds 0.5 MiB/s.
QString progressDetail(quint64 done, quint64 total, double speed);

}  // namespace kivrel
