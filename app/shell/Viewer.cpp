#include "shell/Viewer.h"

#include "inspector/ReviewPanel.h"
#include "shell/MainWindow.h"
#include "shell/Player.h"
#include "tools/ScratchFiles.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

Viewer::Viewer(std::unique_ptr<DialogProvider> dialogs, QObject *parent)
    : QObject(parent),
      window(std::make_unique<MainWindow>(seekRange)),
      inspector(window->inspector),
      dialogProvider(dialogs ? std::move(dialogs) : std::make_unique<QtDialogProvider>())
{
    noteStore.root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                     + QStringLiteral("/Ostrivan/Review Notes");
}

Viewer::~Viewer() = default;

QWidget *Viewer::dialogParent() const
{
    return launched ? window.get() : nullptr;
}

void Viewer::setStatus(const QString &text)
{
    inspector->setStatus(text);
}

void Viewer::replacePreview(std::optional<PreviewShown> next, const std::function<void()> &load)
{
    const std::optional<PreviewShown> previous = std::exchange(preview, std::move(next));
    if (load)
        load();
    if (previous)
        removePreviewFolder(*previous);
}

void Viewer::removePreviewFolder(const PreviewShown &shown) const
{
    // Quietly: a directory that cannot be removed is left behind without a message.
    scratchFiles().removeItemQuietly(QFileInfo(shown.url).absolutePath());
}
