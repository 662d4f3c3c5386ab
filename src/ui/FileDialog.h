#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The save panel: a window-modal file dialog over the window of `parent`.
// Tests give the next answer in advance instead of choosing a file.
class FileDialog {
public:
    // The next panel is not shown; it is answered at once with `path`
    // (an empty path answers as a cancelled panel).
    static void setNextFileName(const QString& path);
    // The title and proposed name of the last panel, for tests.
    static QString lastTitle();
    static QString lastProposedName();

    // `done` runs with the chosen path when the user confirms; a cancelled
    // panel runs nothing. The panel is a child of `parent`: it and the callback
    // go away with it.
    static void getSaveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                                const QString& nameFilter,
                                std::function<void(const QString& path)> done);
};
