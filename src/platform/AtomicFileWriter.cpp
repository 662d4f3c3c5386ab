#include "platform/AtomicFileWriter.h"

#include <fcntl.h>

namespace {

// Every few megabytes the written part is handed to the disk, so that the flush
// at commit() has little left to wait for.
constexpr qint64 writebackStep = 2 * 1024 * 1024;

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : m_file(path) {}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_open) {
        m_file.cancelWriting();
    }
}

void AtomicFileWriter::fail() {
    if (m_error.isEmpty()) {
        m_error = m_file.errorString();
        if (m_error.isEmpty()) {
            m_error = QStringLiteral("The file could not be written.");
        }
    }
}

bool AtomicFileWriter::open() {
    // Unbuffered: the pieces are large, an extra copy would only cost time.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail();
        return false;
    }
    m_open = true;
    return true;
}

bool AtomicFileWriter::write(const char* data, qsizetype size) {
    if (!m_open || failed()) {
        return false;
    }
    if (m_file.write(data, size) != size) {
        fail();
        m_file.cancelWriting();
        return false;
    }
    m_written += size;
    if (m_written - m_writebackStarted >= writebackStep) {
        startWriteback();
    }
    return true;
}

void AtomicFileWriter::startWriteback() {
#ifdef __linux__
    // Only starts the writing; a failure here shows again at commit().
    ::sync_file_range(m_file.handle(), m_writebackStarted, m_written - m_writebackStarted,
                      SYNC_FILE_RANGE_WRITE);
#endif
    m_writebackStarted = m_written;
}

bool AtomicFileWriter::commit() {
    if (!m_open || failed()) {
        return false;
    }
    m_open = false;
    if (!m_file.commit()) {
        fail();
        return false;
    }
    return true;
}

void AtomicFileWriter::cancel() {
    if (m_open) {
        m_open = false;
        m_file.cancelWriting();
    }
}
