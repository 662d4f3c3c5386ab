#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Failures are reported as one line on standard output (never to the user).
// Tests capture the lines instead of reading the process's stdout.
namespace Console {

void printLine(const QString& line);

// Every line goes to sink as well as stdout while a capture is active.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& text) const; // any line containing text
    void clear() { m_lines.clear(); }
    void append(const QString& line) { m_lines.append(line); }

private:
    QStringList m_lines;
    Capture* m_previous = nullptr;
};

} // namespace Console
