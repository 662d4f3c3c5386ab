#include "app/SingleInstance.h"

#include "platform/Console.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray showRequest = QByteArrayLiteral("show\n");
const QByteArray showAnswer = QByteArrayLiteral("shown\n");
// Long enough for an instance that is busy starting up or saving.
constexpr int handOverTimeoutMs = 5000;
// sun_path holds 108 bytes including the terminating zero.
constexpr qsizetype maximumSocketPath = 107;

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent) {}

SingleInstance::~SingleInstance() {
    if (m_server) {
        m_server->close(); // removes the socket file
    }
}

QString SingleInstance::lockFilePath() {
    const QString folder = Paths::configFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/instance.lock");
}

QString SingleInstance::socketPath() {
    const QString config = Paths::configFolder();
    if (config.isEmpty()) {
        return {};
    }
    const QByteArray key =
        QCryptographicHash::hash(QFile::encodeName(config), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QString name = QStringLiteral("plumewarden-%1.socket").arg(QString::fromLatin1(key));
    // Qt makes sure the runtime folder belongs to this user and is closed to
    // others (or gives none); the config folder is the user's own as well.
    for (const QString& folder :
         {QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), config}) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!folder.isEmpty() && QFile::encodeName(path).size() <= maximumSocketPath) {
            return path;
        }
    }
    return {};
}

SingleInstance::Outcome SingleInstance::claim() {
    const QString lockPath = lockFilePath();
    if (lockPath.isEmpty()) {
        Console::printLine(
            QStringLiteral("No config folder for the instance lock; starting without it"));
        return Outcome::first;
    }
    m_lock = std::make_unique<QLockFile>(lockPath);
    // Never stale by age: the lock lasts as long as its process runs, and a
    // lock whose process is gone is taken over (QLockFile checks the process).
    m_lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(handOverTimeoutMs);
    do {
        if (m_lock->tryLock(0)) {
            if (!listen()) {
                Console::printLine(QStringLiteral("Could not listen for later starts: ") +
                                   m_server->errorString());
            }
            return Outcome::first;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            Console::printLine(
                QStringLiteral("The instance lock %1 cannot be used; starting without it")
                    .arg(lockPath));
            return Outcome::first;
        }
        // The holder may be between taking the lock and listening.
        if (askToShow()) {
            return Outcome::handedOver;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());

    qint64 pid = 0;
    QString host;
    QString application;
    m_lock->getLockInfo(&pid, &host, &application);
    Console::printLine(QStringLiteral("Another instance is running (process %1) but does not "
                                      "answer; this one ends without touching any data")
                           .arg(pid));
    return Outcome::unanswered;
}

bool SingleInstance::listen() {
    const QString path = socketPath();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    if (path.isEmpty()) {
        return false;
    }
    // We hold the lock: a socket file left there belongs to a process that is gone.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

bool SingleInstance::askToShow() {
    const QString path = socketPath();
    if (path.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(500)) {
        return false;
    }
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(1000)) {
        return false;
    }
    QByteArray reply;
    const QDeadlineTimer deadline(handOverTimeoutMs);
    while (!reply.contains('\n') && socket.waitForReadyRead(int(deadline.remainingTime()))) {
        reply += socket.readAll();
    }
    return reply == showAnswer;
}

void SingleInstance::answer() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() > qint64(showRequest.size())) {
                socket->disconnectFromServer(); // not a start of ours
                return;
            }
            if (!socket->canReadLine()) {
                return;
            }
            if (socket->readLine() == showRequest) {
                Q_EMIT showRequested();
                socket->write(showAnswer);
            }
            socket->disconnectFromServer();
        });
    }
}
