#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

// Alerts that ask before a destructive action: window-modal over the window of
// `parent`, with "Abbrechen" (cancel role) and "Löschen" (destructive role).
// Tests answer the next alert in advance instead of clicking.
class MessageBox {
public:
    enum class Answer { none, cancel, destructive };

    // The next alert is not shown; it is answered at once with `answer`.
    static void setNextAnswer(Answer answer);
    // What the last alert asked, for tests: its title and message.
    static QString lastTitle();
    static QString lastMessage();

    // Shows the alert; `onConfirm` runs when "Löschen" is chosen. The alert is
    // a child of `parent`, so a parent that goes away takes the alert and the
    // callback with it. Returns the box, or nullptr when it was answered in advance.
    static QMessageBox* confirmDestructive(QWidget* parent, const QString& title,
                                           const QString& message, std::function<void()> onConfirm);
    // As confirmDestructive, with another text on the destructive button
    // ("Beenden"); `Answer::destructive` answers it in advance.
    static QMessageBox* confirm(QWidget* parent, const QString& title, const QString& message,
                                const QString& confirmText, std::function<void()> onConfirm);
    // A warning with one button "OK": something failed or needs the user's
    // notice. `onClosed` runs when it goes (also when answered in advance).
    static QMessageBox* warn(QWidget* parent, const QString& title, const QString& message,
                             std::function<void()> onClosed = {});

    static QString cancelText();      // "Abbrechen"
    static QString destructiveText(); // "Löschen"
};
