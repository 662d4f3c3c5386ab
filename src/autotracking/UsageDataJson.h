#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

struct DailyAppUsage;

// The JSON form of the recorded days, the content of "autoTrackingData": an
// array of day objects, compact, dates as seconds since 2001, icons as Base64.
// Reading fails as a whole on any unreadable record; unknown keys are ignored,
// the optional "endTime" and "iconData" may be absent or null.
//
// The whole history is written on every change of application and every
// session carries its own icon, so the codec keeps what never changes: icons
// with equal bytes share one buffer in memory, and the Base64 text of each
// such buffer is made once.
class UsageDataCodec {
public:
    bool decode(const QByteArray& json, QList<DailyAppUsage>* days, QString* error);
    // False with an error text when a number is not finite.
    bool encode(const QList<DailyAppUsage>& days, QByteArray* json, QString* error);

    // The shared buffer holding these bytes (the bytes themselves when the
    // pool is full).
    QByteArray intern(const QByteArray& icon);

    // Distinct icons are few (one or two per application); past this many the
    // rest are kept as they come.
    static constexpr qsizetype maxPooledIcons = 4096;

private:
    QByteArray base64Of(const QByteArray& icon) const;

    struct Pooled {
        qsizetype size = 0;
        QByteArray base64;
    };
    QHash<QByteArray, QByteArray> m_base64ByIcon;
    // The same texts, found by the pooled buffer without hashing the bytes; a
    // pooled buffer is shared, so its bytes cannot change while it is held.
    QHash<const char*, Pooled> m_base64ByBuffer;
    qsizetype m_lastSize = 0;
};
