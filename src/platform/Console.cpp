#include "platform/Console.h"

#include <cstdio>

namespace {
Console::Capture* activeCapture = nullptr;
}

namespace Console {

void printLine(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (activeCapture) {
        activeCapture->append(line);
    }
}

Capture::Capture() : m_previous(activeCapture) { activeCapture = this; }

Capture::~Capture() { activeCapture = m_previous; }

bool Capture::contains(const QString& text) const {
    for (const QString& line : m_lines) {
        if (line.contains(text)) {
            return true;
        }
    }
    return false;
}

} // namespace Console
