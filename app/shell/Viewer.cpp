#include "shell/Viewer.h"

#include "inspector/ReviewPanel.h"
#include "shell/MainWindow.h"
#include "shell/Player.h"
#include "shell/VideoSurface.h"
#include "tools/ScratchFiles.h"

#include <QFileInfo>
#include <QLabel>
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

Viewer::~Viewer()
{
    // The window goes first and without this Viewer watching: its children's last events (hide, removal) must not
    // reach a filter that reads a half-destroyed window.
    window->removeEventFilter(this);
    window->surface->removeEventFilter(this);
    window->empty->removeEventFilter(this);
    window.reset();
}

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
