// The progress dialog's arithmetic: the smoothed speed and the detail line.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kivrel {

// Speed in MiB/s, smoothed over the samples it is given (at most one per progress report).
struct SpeedMeter {
    quint64 lastDone = 0;
    qint64 lastTime = 0;  // elapsed milliseconds at the last sample; 0 = none yet
    double speed = 0;

    // Takes a sample; the first only records it, speeds start with the second. A negative instant
    // speed (the count went back) leaves the speed as it was.
    void sample(quint64 done, qint64 elapsedMs);
};

// "<done> / <total> MB" in whole MiB, with speed and remaining seconds once the speed exceeds 0.5 MiB/s.
QString progressDetail(quint64 done, quint64 total, double speed);

}  // namespace kivrel
