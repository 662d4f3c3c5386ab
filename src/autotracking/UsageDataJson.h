#pragma once

#include "platform/Date.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

struct DailyAppUsage;

// The JSON form of the recorded days, the content of "autoTrackingData": an
// array of day objects, compact, dates as seconds since 2001, icons as Base64.
// Reading fails as a whole on any unreadable record; unknown keys are ignored,
// the optional "endTime" and "iconData" may be absent or null.
//
// The whole history is written on every change of application and every
// session carries its own icon, so the codec keeps what never changes: icons
// with equal bytes share one buffer in memory, the Base64 text of each such
// buffer is made once, and encodePieces() keeps each day's form until the day
// changes.
class UsageDataCodec {
public:
    bool decode(const QByteArray& json, QList<DailyAppUsage>* days, QString* error);
    // False with an error text when a number is not finite.
    bool encode(const QList<DailyAppUsage>& days, QByteArray* json, QString* error);
    // The same value in pieces whose concatenation is what encode() gives, one
    // group per day between the brackets; an icon's Base64 text is a piece of
    // its own, shared with the pool. A day whose id, date, number of sessions
    // and last session are those of the last call at its position keeps the
    // group made then: filed sessions never change, they are only added.
    bool encodePieces(const QList<DailyAppUsage>& days, QList<QList<QByteArray>>* pieces,
                      QString* error);

    // The shared buffer holding these bytes (the bytes themselves when the
    // pool is full).
    QByteArray intern(const QByteArray& icon);

    // Distinct icons are few (one or two per application); past this many the
    // rest are kept as they come.
    static constexpr qsizetype maxPooledIcons = 4096;

private:
    struct Output;
    bool encodeDay(const DailyAppUsage& day, bool first, Output& out, QString* error) const;
    QByteArray base64Of(const QByteArray& icon) const;

    struct EncodedDay {
        QUuid id;
        Date date;
        qsizetype sessionCount = -1;
        QUuid lastSession;
        QList<QByteArray> pieces;
    };
    static bool isUnchanged(const EncodedDay& encoded, const DailyAppUsage& day);
    QList<EncodedDay> m_encodedDays;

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
