#include "app/FolderDialog.h"

#include <QAbstractItemView>
#include <QDBusConnection>
#include <QFileDialog>

namespace tidwick {

void showFolderDialog(const FolderChoice &choice, FolderAnswer answer)
{
    auto *dialog = new QFileDialog(nullptr, choice.message, choice.startFolder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog: the platform's may not let several folders be chosen.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // Choosing only: no new folders, no renaming or deleting from here.
    dialog->setOption(QFileDialog::ReadOnly);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setLabelText(QFileDialog::Accept, choice.acceptLabel);
    // In folder mode the dialog lets one folder be selected; its views take several.
    for (auto *view : dialog->findChildren<QAbstractItemView *>(QStringLiteral("listView")))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (auto *view : dialog->findChildren<QAbstractItemView *>(QStringLiteral("treeView")))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        if (result == QDialog::Accepted)
            answer(dialog->selectedFiles());
        else
            answer(std::nullopt);
    });
    dialog->open();
}

void chooseFolders(const FolderChoice &choice, FolderAnswer answer)
{
    chooseFoldersThroughPortal(QDBusConnection::sessionBus(), choice, answer,
                               [choice, answer] { showFolderDialog(choice, answer); });
}

} // namespace tidwick
