/*
 * Turns planned records into SQL on several threads while one thread, the caller's, sends the
 * batches over a single connection. Workers claim batch numbers from a BatchQueue, build them and
 * put them back in whatever order they finish; loadRecords fetches them strictly by number. The
 * queue's mutex guards all the state they share. Each batch fetched makes room for another to be
 * built, and leaving loadRecords early stops the queue and joins the threads.
 */
#include "bulk_loader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "connection_options.h"
#include "record_batches.h"

namespace tmbench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Batches built ahead of the sender, in number order; the workers stay a bounded distance
// ahead so that memory stays small.
class BatchQueue {
  public:
    BatchQueue(std::size_t batches, std::size_t window) : batches_(batches), window_(window) {}

    // The next batch number to build, or false when all are taken or the load stopped.
    bool take(std::size_t& number) {
        // The number is claimed before the wait, so no two workers build the same batch. With a
        // window of 12 and nothing fetched, batches 0 to 11 may be built and 12 waits until batch
        // 0 is taken. The batch the sender needs next is inside the window, so the two sides
        // cannot block each other.
        std::unique_lock lock(mutex_);
        if (next_ >= batches_) return false;
        number = next_++;
        room_.wait(lock, [&] { return stopped_ || number < sent_ + window_; });
        return !stopped_;
    }

    void put(std::size_t number, BatchSql batch) {
        std::lock_guard lock(mutex_);
        ready_.emplace(number, std::move(batch));
        arrived_.notify_all();
    }

    // Waits for batch `number`; false when the load stopped.
    bool get(std::size_t number, BatchSql& batch) {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return stopped_ || ready_.count(number) != 0; });
        if (stopped_) return false;
        batch = std::move(ready_.at(number));
        ready_.erase(number);
        // Moves the window on by one, which may release a worker waiting in take().
        sent_ = number + 1;
        room_.notify_all();
        return true;
    }

    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        room_.notify_all();
        arrived_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable room_;
    std::condition_variable arrived_;
    std::map<std::size_t, BatchSql> ready_;
    std::size_t batches_;
    std::size_t window_;
    std::size_t next_ = 0;
    std::size_t sent_ = 0;
    bool stopped_ = false;
};

class Workers {
  public:
    // The threads keep references to the queue, the specs and the settings, which must therefore
    // outlive this object.
    Workers(int count, BatchQueue& queue, const std::vector<RecordSpec>& specs,
            const LoadSettings& settings)
        : queue_(queue) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([&queue, &specs, &settings] {
                std::size_t number = 0;
                while (queue.take(number)) {
                    const std::size_t begin = number * settings.batchRows;
                    // The last batch may be short: with 1201 specs and 500 per batch, batch 2
                    // covers 1000 to 1200.
                    const std::size_t end = std::min(specs.size(), begin + settings.batchRows);
                    queue.put(number,
                              buildBatch(specs, begin, end, settings.seed, settings.serialBase));
                }
            });
        }
    }
    ~Workers() {
        // Has to come before the joins, or a worker waiting for room would never return.
        queue_.stop();
        for (std::thread& thread : threads_)
            thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

  private:
    BatchQueue& queue_;
    std::vector<std::thread> threads_;
};

// The total must not be 0; loadRecords returns before this for an empty plan. The carriage return
// makes each report overwrite the last.
void printProgress(const LoadSettings& settings, const LoadResult& result, std::size_t total,
                   double seconds) {
    const double rate = seconds > 0 ? static_cast<double>(result.rows) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(total - result.rows) / rate : 0;
    std::fprintf(stderr,
                 "\r  %s: %zu / %zu rows (%.0f%%), %.0f MB of blobs, %.0f rows/s, %.0f s left   ",
                 settings.label.c_str(), result.rows, total,
                 100.0 * static_cast<double>(result.rows) / static_cast<double>(total),
                 static_cast<double>(result.blobBytes) / 1048576.0, rate, left);
    std::fflush(stderr);
}

}  // namespace

LoadResult loadRecords(std::int32_t connection, const std::vector<RecordSpec>& specs,
                       const LoadSettings& settings) {
    LoadResult result;
    const Clock::time_point start = Clock::now();
    if (specs.empty()) {
        result.ok = true;
        return result;
    }
    // Rounds up, so 1201 specs in batches of 500 make 3. batchRows must not be 0.
    const std::size_t batches = (specs.size() + settings.batchRows - 1) / settings.batchRows;
    const int threads = settings.threads < 1 ? 1 : settings.threads;
    BatchQueue queue(batches, static_cast<std::size_t>(threads) * 3);
    // Declared after the queue, so the threads are joined before the queue is destroyed, on early
    // returns too.
    Workers workers(threads, queue, specs, settings);

    Clock::time_point lastReport = start;
    bool inTransaction = false;
    for (std::size_t number = 0; number < batches; ++number) {
        BatchSql batch;
        if (!queue.get(number, batch)) return result;
        if (!inTransaction) {
            if (!run(connection, "START TRANSACTION")) return result;
            inTransaction = true;
        }
        if (!run(connection, batch.records)) return result;
        // A batch without attachments has no second statement to send.
        if (!batch.attachments.empty() && !run(connection, batch.attachments)) return result;
        // These totals count what was sent, not what was committed, so after a failure only `ok`
        // tells whether the load is complete.
        result.rows += batch.rows;
        result.attachmentRows += batch.attachmentRows;
        result.blobBytes += batch.blobBytes;
        // With the defaults a commit covers 20 batches, or 10000 rows. The last batch commits as
        // well, however few came before it.
        if ((number + 1) % settings.batchesPerTransaction == 0 || number + 1 == batches) {
            if (!run(connection, "COMMIT")) return result;
            inTransaction = false;
        }
        if (secondsSince(lastReport) >= 2.0 || number + 1 == batches) {
            printProgress(settings, result, specs.size(), secondsSince(start));
            lastReport = Clock::now();
        }
    }
    std::fprintf(stderr, "\n");
    result.seconds = secondsSince(start);
    result.ok = true;
    return result;
}

}  // namespace tmbench
