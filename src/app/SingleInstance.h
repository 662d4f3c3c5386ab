#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;

// One running instance per user and data folder: each instance keeps its own
// copy of the data and rewrites whole files, so a second one would overwrite
// what the first saved. The first start holds a lock file in the app's config
// folder and listens on a local socket; a later start asks it to show its
// popover and ends before it reads or writes any data. A lock left by a
// process that no longer runs is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        first,      // this is the one instance: go on starting
        handedOver, // another instance runs and shows itself: end (exit code 0)
        unanswered, // another instance holds the lock but does not answer: end
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or hands over to the instance that holds it.
    Outcome claim();

    // The lock file and the socket of the current user's config folder. The
    // socket lies in the user's runtime folder (which only its owner may
    // enter) and is named after the config folder, so other users can neither
    // reach nor take it, and another home (a test's) is another instance.
    static QString lockFilePath();
    static QString socketPath();

Q_SIGNALS:
    // A later start asked this instance to show itself.
    void showRequested();

private:
    bool listen();
    bool askToShow();
    void answer();

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
