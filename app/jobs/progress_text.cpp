#include "jobs/progress_text.h"

#include <QCoreApplication>

namespace kivrel {

void SpeedMeter::sample(quint64 done, qint64 elapsedMs) {
    if (started) {
        const qint64 interval = elapsedMs - lastTime;
        if (interval < kMinIntervalMs)
            return;
        const double instant = (double(done) - double(lastDone)) / 1048576 / (double(interval) / 1000);
        if (instant >= 0)
            speed = speed <= 0 ? instant : 0.3 * instant + 0.7 * speed;
    }
    started = true;
    lastDone = done;
    lastTime = elapsedMs;
}

QString progressDetail(quint64 done, quint64 total, double speed) {
    QString text = QStringLiteral("%1 / %2 MB").arg(done >> 20).arg(total >> 20);
    if (speed > 0.5) {
        // Signed, so a count beyond the total turns negative and shows as 0 seconds.
        const double left = double(qint64(total) - qint64(done)) / 1048576 / speed;
        const qint64 seconds = left < 0 ? 0 : qint64(left);
        text += QCoreApplication::translate("TaskDialog", " · %1 MB/s · 남은 시간 %2초")
                    .arg(QString::number(speed, 'f', 0))
                    .arg(seconds);
    }
    return text;
}

}  // namespace kivrel
