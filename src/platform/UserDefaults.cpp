#include "platform/UserDefaults.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Console.h"
#include "platform/FileNotices.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>

// File layout: one line "plumewarden-default <kind>", then the raw payload.
// Data is stored as bytes, text as UTF-8, numbers as "%.17g", Booleans as 0/1.

namespace {

const QByteArray magic = QByteArrayLiteral("plumewarden-default ");

QByteArray kindName(UserDefaults::Kind kind) {
    switch (kind) {
    case UserDefaults::Kind::Data:
        return QByteArrayLiteral("data");
    case UserDefaults::Kind::Text:
        return QByteArrayLiteral("text");
    case UserDefaults::Kind::Number:
        return QByteArrayLiteral("number");
    case UserDefaults::Kind::Boolean:
        return QByteArrayLiteral("bool");
    }
    return {};
}

std::optional<UserDefaults::Kind> kindFromName(const QByteArray& name) {
    if (name == "data")
        return UserDefaults::Kind::Data;
    if (name == "text")
        return UserDefaults::Kind::Text;
    if (name == "number")
        return UserDefaults::Kind::Number;
    if (name == "bool")
        return UserDefaults::Kind::Boolean;
    return std::nullopt;
}

// Keys become file names: letters, digits, "_" and "-" stay, the rest is
// percent-encoded, so no key can name "..", a slash or a hidden file.
QString fileNameForKey(const QString& key) {
    return QString::fromLatin1(QUrl::toPercentEncoding(key, QByteArray(), QByteArrayLiteral(".~")));
}

QString keyForFileName(const QString& name) {
    return QUrl::fromPercentEncoding(name.toLatin1());
}

double cLocaleStrtod(const QByteArray& text, char** end) {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.constData(), end, cLocale);
}

std::unique_ptr<UserDefaults> standardStore;

std::atomic<quint64> lastGeneration{0};

quint64 nextGeneration() {
    return ++lastGeneration;
}

} // namespace

// Writes queued key files on its own thread, latest value per key.
class UserDefaults::Writer {
public:
    struct Change {
        QByteArray header; // empty: remove the file
        QByteArray payload;
        UserDefaults::Pieces pieces; // written after the payload
    };

    ~Writer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void enqueue(const QString& path, Change change) {
        {
            std::lock_guard lock(m_mutex);
            m_pending[path] = std::move(change);
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { run(); });
            }
        }
        m_wake.notify_all();
    }

    bool flush() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_pending.empty() && !m_busy; });
        const bool ok = !m_failed;
        m_failed = false;
        return ok;
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            if (m_pending.empty()) {
                return; // stopping, and everything is written
            }
            std::map<QString, Change> batch;
            batch.swap(m_pending);
            m_busy = true;
            lock.unlock();
            bool failed = false;
            for (const auto& [path, change] : batch) {
                failed |= !apply(path, change);
            }
            lock.lock();
            m_busy = false;
            m_failed |= failed;
            if (m_pending.empty()) {
                m_idle.notify_all();
            }
        }
    }

    static bool apply(const QString& path, const Change& change) {
        if (change.header.isEmpty()) {
            QFile::remove(path);
            return true;
        }
        AtomicFileWriter file(path);
        bool ok = file.open() && file.write(change.header.constData(), change.header.size()) &&
                  file.write(change.payload.constData(), change.payload.size());
        // Many small pieces go out in larger writes.
        constexpr qsizetype bufferSize = 1024 * 1024;
        QByteArray buffer;
        for (const QList<QByteArray>& group : change.pieces) {
            for (const QByteArray& piece : group) {
                if (!ok) {
                    break;
                }
                if (buffer.size() + piece.size() > bufferSize && !buffer.isEmpty()) {
                    ok = file.write(buffer.constData(), buffer.size());
                    buffer.clear();
                }
                if (piece.size() >= bufferSize) {
                    ok = ok && file.write(piece.constData(), piece.size());
                } else {
                    if (buffer.capacity() < bufferSize) {
                        buffer.reserve(bufferSize);
                    }
                    buffer.append(piece);
                }
            }
        }
        ok = ok && file.write(buffer.constData(), buffer.size()) && file.commit();
        if (!ok) {
            Console::printLine(
                QStringLiteral("Error writing user default %1: %2").arg(path, file.errorString()));
        }
        return ok;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::map<QString, Change> m_pending;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_failed = false;
    std::thread m_thread;
};

UserDefaults& UserDefaults::standard() {
    if (!standardStore) {
        standardStore = std::make_unique<UserDefaults>(Paths::userDefaultsFolder());
    }
    return *standardStore;
}

void UserDefaults::resetStandard() {
    standardStore.reset();
}

UserDefaults::UserDefaults(const QString& folder)
    : m_folder(folder)
    , m_writer(std::make_unique<Writer>()) {
    loadAll();
}

UserDefaults::~UserDefaults() = default; // the writer finishes every queued file first

void UserDefaults::loadAll() {
    if (m_folder.isEmpty()) {
        return;
    }
    // Nothing of this store is being written yet: what an interrupted write
    // left behind belongs to no one.
    AtomicFileWriter::removeLeftoversIn(m_folder);
    const QDir dir(m_folder);
    // FIFOs and devices too, so that they are reported rather than passed over.
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('.'))) {
            continue; // temporary files of an interrupted write, or files set aside
        }
        QString error;
        const QString path = dir.filePath(name);
        QFile file;
        if (!Files::openRegularFile(file, path, &error)) {
            Console::printLine(
                QStringLiteral("Error reading user default %1: %2").arg(path, error));
            if (Files::isSpecialFile(path)) {
                FileNotices::instance().report(path, QString());
            }
            continue;
        }
        const QByteArray head = file.readLine(128);
        if (!head.endsWith('\n') || !head.startsWith(magic)) {
            continue;
        }
        const auto kind = kindFromName(head.mid(magic.size(), head.size() - magic.size() - 1));
        if (!kind) {
            continue;
        }
        Value value;
        value.kind = *kind;
        value.generation = nextGeneration();
        if (*kind == Kind::Data && file.size() - head.size() > largeValueSize) {
            value.inFile = true; // read when asked for
            m_values.insert(keyForFileName(name), std::move(value));
            continue;
        }
        const QByteArray payload = file.readAll();
        switch (*kind) {
        case Kind::Data:
            value.data = payload;
            break;
        case Kind::Text:
            value.text = QString::fromUtf8(payload);
            break;
        case Kind::Number:
            value.number = cLocaleStrtod(payload, nullptr);
            break;
        case Kind::Boolean:
            value.boolean = payload.trimmed() == "1";
            break;
        }
        m_values.insert(keyForFileName(name), std::move(value));
    }
}

std::optional<QByteArray> UserDefaults::readFromFile(const QString& key) const {
    QFile file;
    QString error;
    if (Files::openRegularFile(file, pathFor(key), &error)) {
        if (file.readLine(128) == magic + kindName(Kind::Data) + '\n') {
            QByteArray payload = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                return payload;
            }
        }
        error = file.errorString();
    }
    Console::printLine(QStringLiteral("Error reading user default %1: %2").arg(key, error));
    return std::nullopt;
}

QString UserDefaults::pathFor(const QString& key) const {
    return m_folder + QLatin1Char('/') + fileNameForKey(key);
}

const UserDefaults::Value* UserDefaults::find(const QString& key) const {
    const auto it = m_values.constFind(key);
    return it == m_values.cend() ? nullptr : &it.value();
}

QStringList UserDefaults::keys() const {
    return m_values.keys();
}

bool UserDefaults::contains(const QString& key) const {
    return find(key) != nullptr;
}

std::optional<UserDefaults::Kind> UserDefaults::kind(const QString& key) const {
    const Value* v = find(key);
    return v ? std::optional<Kind>(v->kind) : std::nullopt;
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const {
    const Value* v = find(key);
    if (!v || v->kind != Kind::Data) {
        return std::nullopt;
    }
    if (v->inFile) {
        return readFromFile(key);
    }
    if (!v->pieces.isEmpty()) {
        qsizetype size = 0;
        for (const QList<QByteArray>& group : v->pieces) {
            for (const QByteArray& piece : group) {
                size += piece.size();
            }
        }
        QByteArray joined;
        joined.reserve(size);
        for (const QList<QByteArray>& group : v->pieces) {
            for (const QByteArray& piece : group) {
                joined.append(piece);
            }
        }
        return joined;
    }
    return v->data;
}

std::optional<QString> UserDefaults::string(const QString& key) const {
    const Value* v = find(key);
    if (!v) {
        return std::nullopt;
    }
    if (v->kind == Kind::Text) {
        return v->text;
    }
    if (v->kind == Kind::Number) {
        return QString::number(v->number, 'g', 17);
    }
    return std::nullopt;
}

double UserDefaults::doubleValue(const QString& key) const {
    const Value* v = find(key);
    if (!v) {
        return 0;
    }
    switch (v->kind) {
    case Kind::Number:
        return v->number;
    case Kind::Boolean:
        return v->boolean ? 1 : 0;
    case Kind::Text: {
        const QByteArray text = v->text.trimmed().toUtf8();
        const double d = cLocaleStrtod(text, nullptr);
        return std::isfinite(d) ? d : 0;
    }
    case Kind::Data:
        return 0;
    }
    return 0;
}

bool UserDefaults::boolValue(const QString& key) const {
    const Value* v = find(key);
    if (!v) {
        return false;
    }
    switch (v->kind) {
    case Kind::Boolean:
        return v->boolean;
    case Kind::Number:
        return v->number != 0;
    case Kind::Text: {
        const QString t = v->text.trimmed();
        if (t.isEmpty()) {
            return false;
        }
        const QChar c = t.at(0);
        return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') ||
               c == QLatin1Char('t') || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
    }
    case Kind::Data:
        return false;
    }
    return false;
}

bool UserDefaults::store(const QString& key, Value value) {
    QByteArray payload;
    switch (value.kind) {
    case Kind::Data:
        payload = value.data;
        break;
    case Kind::Text:
        payload = value.text.toUtf8();
        break;
    case Kind::Number:
        payload = QByteArray::number(value.number, 'g', 17);
        break;
    case Kind::Boolean:
        payload = value.boolean ? "1" : "0";
        break;
    }
    const Kind kind = value.kind;
    Pieces pieces = value.pieces;
    value.generation = nextGeneration();
    m_values.insert(key, std::move(value));
    if (m_folder.isEmpty()) {
        Console::printLine(QStringLiteral("Error writing user default %1: no folder").arg(key));
        return false;
    }
    m_writer->enqueue(pathFor(key), {magic + kindName(kind) + '\n', payload, std::move(pieces)});
    return true;
}

bool UserDefaults::setData(const QString& key, const QByteArray& value) {
    Value v;
    v.kind = Kind::Data;
    v.data = value;
    return store(key, std::move(v));
}

bool UserDefaults::setString(const QString& key, const QString& value) {
    Value v;
    v.kind = Kind::Text;
    v.text = value;
    return store(key, std::move(v));
}

bool UserDefaults::setDouble(const QString& key, double value) {
    Value v;
    v.kind = Kind::Number;
    v.number = value;
    return store(key, std::move(v));
}

bool UserDefaults::setBool(const QString& key, bool value) {
    Value v;
    v.kind = Kind::Boolean;
    v.boolean = value;
    return store(key, std::move(v));
}

bool UserDefaults::setDataPieces(const QString& key, Pieces pieces) {
    Value v;
    v.kind = Kind::Data;
    v.pieces = std::move(pieces);
    return store(key, std::move(v));
}

quint64 UserDefaults::generation(const QString& key) const {
    const Value* v = find(key);
    return v ? v->generation : 0;
}

void UserDefaults::remove(const QString& key) {
    if (m_values.remove(key) > 0 && !m_folder.isEmpty()) {
        m_writer->enqueue(pathFor(key), {});
    }
}

bool UserDefaults::synchronize() {
    return m_writer->flush();
}
