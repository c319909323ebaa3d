#include "common/worker.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>

using namespace lumeso;
using namespace std::chrono_literals;

class TestWorker : public QObject {
    Q_OBJECT
private slots:
    void jobsRunInTurn() {
        std::vector<int> order;
        std::atomic<int> done = 0;
        {
            Worker worker;
            for (int i = 1; i <= 3; ++i)
                worker.post([&, i](std::stop_token) {
                    order.push_back(i);
                    ++done;
                });
            QTRY_COMPARE(done.load(), 3);
            QTRY_VERIFY(!worker.busy());
        }
        QCOMPARE(order, std::vector<int>({1, 2, 3}));
    }

    // The owner going away stops the running job (polling its token, or woken from a
    // blocking wait by a stop callback) and drops the queued ones, within moments.
    void destroyingStopsTheRunningJobAndDropsTheRest() {
        std::atomic<bool> started = false;
        std::atomic<bool> pollingStopped = false;
        std::atomic<bool> callbackRan = false;
        std::atomic<int> laterJobs = 0;
        auto worker = std::make_unique<Worker>();
        worker->post([&](std::stop_token stop) {
            const std::stop_callback wake(stop, [&] { callbackRan = true; });
            started = true;
            for (int step = 0; step < 600 && !stop.stop_requested(); ++step)
                std::this_thread::sleep_for(100ms);
            pollingStopped = stop.stop_requested();
        });
        worker->post([&](std::stop_token) { ++laterJobs; });
        QTRY_VERIFY(started.load());
        QVERIFY(worker->busy());
        QElapsedTimer closing;
        closing.start();
        worker.reset();
        QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
        QVERIFY(pollingStopped.load());
        QVERIFY(callbackRan.load());
        QCOMPARE(laterJobs.load(), 0);
    }

    // The job given at construction runs even when the worker is stopped at once, so that an
    // owner waiting for its result always gets one; a stopped worker takes no further job.
    void theFirstJobAlwaysRunsAndNothingAfterAStop() {
        std::atomic<int> ran = 0;
        {
            Worker worker([&](std::stop_token) { ran += 1; });
            worker.requestStop();
            worker.post([&](std::stop_token) { ran += 10; });
        }
        QCOMPARE(ran.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWorker)
#include "test_worker.moc"
