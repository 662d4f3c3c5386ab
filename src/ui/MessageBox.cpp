#include "ui/MessageBox.h"

#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/Sheet.h"

#include <QMessageBox>
#include <QPushButton>

namespace {
MessageBox::Answer nextAnswer = MessageBox::Answer::none;
QString lastShownTitle;
QString lastShownMessage;
} // namespace

void MessageBox::setNextAnswer(Answer answer) {
    nextAnswer = answer;
}

QString MessageBox::lastTitle() {
    return lastShownTitle;
}

QString MessageBox::lastMessage() {
    return lastShownMessage;
}

QString MessageBox::cancelText() {
    return QStringLiteral("Abbrechen");
}

QString MessageBox::destructiveText() {
    return QStringLiteral("Löschen");
}

namespace {

// An alert is part of the popover as a sheet is: no title bar (a window
// manager offers minimise on every window that has one), the title in bold
// inside, centred over its parent's window and kept above it.
class AlertBox : public QMessageBox {
public:
    explicit AlertBox(QWidget* parent)
        : QMessageBox(parent) {
        // QMessageBox sets its flags anew with the modality: set both here.
        setWindowModality(Qt::WindowModal);
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // sizes the box
        Sheet::centreOverParent(this);
    }
    void paintEvent(QPaintEvent* event) override {
        QMessageBox::paintEvent(event);
        Sheet::paintEdge(this);
    }
};

QMessageBox* makeBox(QWidget* parent, const QString& title, const QString& message) {
    auto* box = new AlertBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Follows the popover's colour scheme rather than the desktop's.
    box->setAttribute(Qt::WA_WindowPropagation);
    box->setWindowTitle(title);
    box->setText(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()));
    box->setTextFormat(Qt::RichText);
    box->setInformativeText(message);
    box->setIconPixmap(Icons::applicationIcon().pixmap(48, 48));
    return box;
}

} // namespace

QMessageBox* MessageBox::confirmDestructive(QWidget* parent, const QString& title,
                                            const QString& message,
                                            std::function<void()> onConfirm) {
    return confirm(parent, title, message, destructiveText(), std::move(onConfirm));
}

QMessageBox* MessageBox::confirm(QWidget* parent, const QString& title, const QString& message,
                                 const QString& confirmText, std::function<void()> onConfirm) {
    lastShownTitle = title;
    lastShownMessage = message;
    if (nextAnswer != Answer::none) {
        const Answer answer = nextAnswer;
        nextAnswer = Answer::none;
        if (answer == Answer::destructive && onConfirm) {
            onConfirm();
        }
        return nullptr;
    }

    QMessageBox* box = makeBox(parent, title, message);
    QPushButton* cancel = box->addButton(cancelText(), QMessageBox::RejectRole);
    QPushButton* destroy = box->addButton(confirmText, QMessageBox::DestructiveRole);
    QPalette red = destroy->palette();
    red.setColor(QPalette::ButtonText, CustomStyles::color(parent ? parent->palette() : red,
                                                           CustomStyles::SystemColor::red));
    destroy->setPalette(red);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [destroy, onConfirm = std::move(onConfirm)](QAbstractButton* clicked) {
                         if (clicked == destroy && onConfirm) {
                             onConfirm();
                         }
                     });
    box->open();
    return box;
}

QMessageBox* MessageBox::warn(QWidget* parent, const QString& title, const QString& message,
                              std::function<void()> onClosed) {
    lastShownTitle = title;
    lastShownMessage = message;
    if (nextAnswer != Answer::none) {
        nextAnswer = Answer::none;
        if (onClosed) {
            onClosed();
        }
        return nullptr;
    }
    QMessageBox* box = makeBox(parent, title, message);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    if (onClosed) {
        QObject::connect(box, &QDialog::finished, box,
                         [onClosed = std::move(onClosed)] { onClosed(); });
    }
    box->open();
    return box;
}
