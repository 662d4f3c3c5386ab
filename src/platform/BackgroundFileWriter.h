#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Replaces files on a thread of its own, so that the window never waits for
// the disk. Content queued for a file replaces what is still waiting for that
// file (the latest content wins), one file is written at a time, and every
// write goes through AtomicFileWriter: the file on disk is always the old or
// the new whole content, flushed to disk before it takes the old one's place.
// A file's folder is made when it is missing.
class BackgroundFileWriter {
public:
    // Told on the main thread, by its event loop soon after the write failed
    // or by waitForWrites(), whichever comes first.
    using FailureHandler = std::function<void(const QString& error)>;

    // The process's writer; it finishes every queued write before the
    // process ends.
    static BackgroundFileWriter& shared();

    ~BackgroundFileWriter(); // finishes every queued write first
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // `pieces`, one after the other, become the content of `path`.
    void enqueue(const QString& path, QList<QByteArray> pieces, FailureHandler onFailure);
    // Returns when every write queued so far is finished, after telling the
    // failures among them. Call on the main thread.
    void waitForWrites();

private:
    // Only the shared one: a failure is told through a queued call that
    // must not outlive its writer.
    BackgroundFileWriter() = default;

    struct Write {
        QList<QByteArray> pieces;
        FailureHandler onFailure;
    };
    struct Failure {
        FailureHandler onFailure;
        QString error;
    };

    void run();
    void tellFailures();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::map<QString, Write> m_pending;
    bool m_busy = false;
    bool m_stopping = false;
    QList<Failure> m_failures;
    std::thread m_thread;
};
