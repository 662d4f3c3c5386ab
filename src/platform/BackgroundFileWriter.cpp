#include "platform/BackgroundFileWriter.h"

#include "platform/AtomicFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pthread.h>
#include <sched.h>

BackgroundFileWriter& BackgroundFileWriter::shared() {
    static BackgroundFileWriter writer;
    return writer;
}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    tellFailures();
}

void BackgroundFileWriter::enqueue(const QString& path, QList<QByteArray> pieces,
                                   FailureHandler onFailure) {
    {
        std::lock_guard lock(m_mutex);
        m_pending[path] = Write{std::move(pieces), std::move(onFailure)};
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
        }
    }
    m_wake.notify_all();
}

void BackgroundFileWriter::waitForWrites() {
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_pending.empty() && !m_busy; });
    }
    tellFailures();
}

void BackgroundFileWriter::run() {
#ifdef __linux__
    // Woken by a new save, this thread waits for a free processor instead of
    // taking the window's: the window must never wait for a save.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
        if (m_pending.empty()) {
            return; // stopping, and everything is written
        }
        const auto next = m_pending.begin();
        const QString path = next->first;
        const Write write = std::move(next->second);
        m_pending.erase(next);
        m_busy = true;
        lock.unlock();

        // The folder is made again when the user removed it meanwhile.
        QDir().mkpath(QFileInfo(path).absolutePath());
        AtomicFileWriter file(path);
        const bool written = file.open() && file.write(write.pieces) && file.commit();

        lock.lock();
        m_busy = false;
        if (!written) {
            m_failures.append(Failure{write.onFailure, file.errorString()});
            // Told on the main thread; a store gone by then has waited for
            // its writes, and with them their failures, when it went.
            if (QCoreApplication* application = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    application, [this] { tellFailures(); }, Qt::QueuedConnection);
            }
        }
        if (m_pending.empty()) {
            m_idle.notify_all();
        }
    }
}

void BackgroundFileWriter::tellFailures() {
    QList<Failure> failures;
    {
        std::lock_guard lock(m_mutex);
        failures.swap(m_failures);
    }
    for (const Failure& failure : failures) {
        if (failure.onFailure) {
            failure.onFailure(failure.error);
        }
    }
}
