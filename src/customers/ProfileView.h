#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <span>

#include "ui/HeadingRow.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QPushButton;
class QScrollArea;
class UserProfile;

// The heading of a card of the profile screen.
class SectionHeader : public HeadingRow {
    Q_OBJECT
public:
    SectionHeader(const QString& title, const QString& systemImage, QWidget* parent = nullptr);
};

// The logo preview: the image fitted into 200 × 100, or "Kein Logo" when there
// is no logo or its bytes do not decode.
class LogoPreview : public QWidget {
    Q_OBJECT
public:
    explicit LogoPreview(QWidget* parent = nullptr);

    void setLogo(const std::optional<QByteArray>& bytes);
    bool showsImage() const { return !m_image.isNull(); }
    // Where the image is drawn, proportions kept; empty without an image.
    QRect imageRect() const;
    QSize sizeHint() const override { return {200, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QByteArray m_decodedBytes;
    bool m_hasBytes = false;
};

// The "Profil" section: a scrolling form of the sender profile. There is no
// save button: every edit of a field is assigned to the profile at once,
// which writes its file; changes made elsewhere show at once.
class ProfileView : public QWidget {
    Q_OBJECT
public:
    // One input of the form (the tables are in the source).
    struct FieldSpec;

    explicit ProfileView(UserProfile& profile, QWidget* parent = nullptr);

    // The input bound to a profile field, by the field's name ("companyName", ...).
    QLineEdit* field(const QString& name) const;
    QStringList fieldNames() const;
    LogoPreview* logoPreview() const { return m_logoPreview; }
    QAbstractButton* chooseLogoButton() const { return m_chooseLogo; }
    QPushButton* removeLogoButton() const { return m_removeLogo; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QList<QWidget*> cards() const { return m_cards; }

private:
    struct BoundField {
        QString name;
        QLineEdit* edit;
        QString (UserProfile::*get)() const;
    };

    void refresh();
    QGridLayout* makeFieldGrid(QWidget* card, std::span<const FieldSpec> fields);
    QWidget* makeLogoCard();
    QWidget* makeHintCard();
    QLineEdit* makeField(const QString& name, const QString& accessibleName,
                         const QString& placeholder, QString (UserProfile::*get)() const,
                         void (UserProfile::*set)(const QString&));

    UserProfile& m_profile;
    QScrollArea* m_scrollArea;
    LogoPreview* m_logoPreview = nullptr;
    QAbstractButton* m_chooseLogo = nullptr;
    QPushButton* m_removeLogo = nullptr;
    QList<BoundField> m_fields;
    QList<QWidget*> m_cards;
};
