#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The per-user key-value store. Each key is one file under
// Paths::userDefaultsFolder(), written atomically on every change, so a large
// value (the usage tracker's data) rewrites only itself. Values are typed; data
// stays data, so callers can tell bytes from text.
//
// Reads come from memory, except that a large data value found on disk stays
// in its file until it is asked for. Files are written on a background thread
// so a large value never stalls the window; a key changed again before its
// file was written is written once, with its latest value. synchronize() (and
// the destructor) wait until every change is on disk.
class UserDefaults {
public:
    enum class Kind { Data, Text, Number, Boolean };

    // The standard store of the process, in the folder current at first use.
    static UserDefaults& standard();
    // Tests: forget the standard store so the next use opens the folder anew.
    static void resetStandard();

    explicit UserDefaults(const QString& folder);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QString folder() const { return m_folder; }

    QStringList keys() const;
    bool contains(const QString& key) const;
    std::optional<Kind> kind(const QString& key) const;

    // Data only; nullopt for any other kind.
    std::optional<QByteArray> data(const QString& key) const;
    // Text, or a number given as text; nullopt for data, Booleans and absent keys.
    std::optional<QString> string(const QString& key) const;
    // Number; a Boolean as 1 or 0; text read as a leading decimal number (else 0).
    double doubleValue(const QString& key) const;
    // Boolean; a number other than 0; text starting with Y, y, T, t or 1-9.
    bool boolValue(const QString& key) const;

    // Each setter changes the value at once and queues its file; false when there
    // is no folder to write to.
    bool setData(const QString& key, const QByteArray& value);
    bool setString(const QString& key, const QString& value);
    bool setDouble(const QString& key, double value);
    bool setBool(const QString& key, bool value);
    // Data given in pieces, grouped: the value is every piece of every group in
    // order. They are kept and written as they are, never joined (data() joins
    // them), so pieces the caller keeps as well cost no memory twice, and a
    // caller that keeps its groups hands over a changed value by changing only
    // the groups that changed.
    using Pieces = QList<QList<QByteArray>>;
    bool setDataPieces(const QString& key, Pieces pieces);
    void remove(const QString& key);

    // Changes with every setting, removal or loading of the key's value and is
    // never the same for two values, in any store of the process: an equal
    // number means an unchanged value. 0 for an absent key.
    quint64 generation(const QString& key) const;

    // Data values larger than this are left in their files when the store opens.
    static constexpr qint64 largeValueSize = 1024 * 1024;

    // Waits until every change is written; false when a write failed since the
    // last call.
    bool synchronize();

private:
    struct Value {
        Kind kind = Kind::Data;
        QByteArray data;
        Pieces pieces;       // data set in pieces
        bool inFile = false; // data not read yet
        QString text;
        double number = 0;
        bool boolean = false;
        quint64 generation = 0;
    };

    class Writer;

    void loadAll();
    std::optional<QByteArray> readFromFile(const QString& key) const;
    bool store(const QString& key, Value value);
    QString pathFor(const QString& key) const;
    const Value* find(const QString& key) const;

    QString m_folder;
    QHash<QString, Value> m_values;
    std::unique_ptr<Writer> m_writer;
};
