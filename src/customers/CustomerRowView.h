#pragma once

#include "store/Customer.h"

#include <QAbstractButton>
#include <QString>
#include <optional>

// One customer of the customer list as a card: the salutation with the company
// at the right end, the address line, and the e-mail and telephone line. The
// whole card is one button (a click anywhere on it opens the customer's form).
// It paints its texts itself, so a list of a thousand customers builds quickly,
// and long texts are cut off with an ellipsis instead of widening the list.
class CustomerRowView : public QAbstractButton {
    Q_OBJECT
public:
    explicit CustomerRowView(const Customer& customer, QWidget* parent = nullptr);

    const Customer& customer() const { return m_customer; }
    // Redraws only when the customer differs.
    void setCustomer(const Customer& customer);

    // The texts of the card's lines, exactly as shown before any cutting off.
    // The first line always exists (it may be empty); the others are absent
    // when the card leaves them out.
    static QString salutationText(const Customer& customer);
    static std::optional<QString> companyText(const Customer& customer);
    static std::optional<QString> addressLine(const Customer& customer);
    static std::optional<QString> emailText(const Customer& customer);
    static std::optional<QString> phoneText(const Customer& customer);
    // Number of lines the card shows: 1 to 3.
    static int lineCount(const Customer& customer);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateAccessibleText();

    Customer m_customer;
    int m_lineCount;
};
