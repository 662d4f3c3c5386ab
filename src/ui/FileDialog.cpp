#include "ui/FileDialog.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
std::optional<QString> nextFileName;
QString lastShownTitle;
QString lastShownProposedName;
} // namespace

void FileDialog::setNextFileName(const QString& path) {
    nextFileName = path;
}

QString FileDialog::lastTitle() {
    return lastShownTitle;
}

QString FileDialog::lastProposedName() {
    return lastShownProposedName;
}

void FileDialog::getSaveFileName(QWidget* parent, const QString& title, const QString& proposedName,
                                 const QString& nameFilter,
                                 std::function<void(const QString& path)> done) {
    lastShownTitle = title;
    lastShownProposedName = proposedName;
    if (nextFileName) {
        const QString path = *nextFileName;
        nextFileName.reset();
        if (!path.isEmpty() && done) {
            done(path);
        }
        return;
    }

    auto* dialog = new QFileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_WindowPropagation);
    // The desktop's own dialog may open as a separate, non-modal window.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!nameFilter.isEmpty()) {
        dialog->setNameFilter(nameFilter);
    }
    const QString documents = Paths::documents();
    dialog->setDirectory(documents.isEmpty() ? QDir::homePath() : documents);
    dialog->selectFile(proposedName);
    // A name typed without the proposed extension gets it, as the filter says.
    const QString suffix = QFileInfo(proposedName).suffix();
    if (!suffix.isEmpty()) {
        dialog->setDefaultSuffix(suffix);
    }
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [done = std::move(done)](const QString& path) {
                         if (!path.isEmpty() && done) {
                             done(path);
                         }
                     });
    dialog->open();
}
