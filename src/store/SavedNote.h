#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// A reusable text for the notes of an invoice. Equal when every field is equal.
struct SavedNote {
    QUuid id;
    QString name;
    QString content;

    friend bool operator==(const SavedNote&, const SavedNote&) = default;
};

std::optional<QList<SavedNote>> decodeSavedNotes(const QByteArray& json, QString* error);
std::optional<QByteArray> encodeSavedNotes(const QList<SavedNote>& notes, QString* error);
