/*
 * Polls a condition on the calling thread; the time limit is looked at between two polls, so a
 * slow condition can overrun it.
 */
#include "tests/support/Attente.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace zov::test {

bool Attendre(const std::function<bool()>& condition, int ms, int pauseMs)
{
    QElapsedTimer t;
    t.start();
    // Tested before the clock, so a condition that already holds succeeds even with ms at 0.
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(pauseMs);
    }
    return true;
}

} // namespace zov::test
