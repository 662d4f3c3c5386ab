#pragma once

#include <QObject>

class ContentView;
class Popover;

// For the end-to-end test only: when PLUMEWARDEN_STATE_FILE names a file, a
// few facts (tray, popover geometry, running timers, window mode) are written there
// whenever they change. Without the variable nothing is made.
class StateReport : public QObject {
    Q_OBJECT
public:
    static StateReport* fromEnvironment(QObject* parent, Popover* popover, ContentView* content);

    void setTray(bool available);

private:
    StateReport(const QString& path, Popover* popover, ContentView* content, QObject* parent);
    void write();

    QString m_path;
    Popover* m_popover;
    ContentView* m_content;
    int m_tray = -1;
};
