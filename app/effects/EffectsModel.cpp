/*
 * Holds the effect selection and the shown preview, and emits changed after each update. A
 * preview's scratch folder goes when the preview is replaced, or at quit.
 */
#include "effects/EffectsModel.h"

#include "tools/ScratchFiles.h"

#include <QFileInfo>
#include <utility>

namespace {
void removeFolderOf(const PreviewShown &shown)
{
    // Quietly: a directory that cannot be removed is left behind without a message.
    systemScratchFiles().removeItemQuietly(QFileInfo(shown.url).absolutePath());
}
} // namespace

void EffectsModel::setSelectedEffect(int index)
{
    // changed is emitted even when the index is the same.
    effectIndex = index;
    emit changed();
}

void EffectsModel::replacePreview(std::optional<PreviewShown> next, const std::function<void()> &load)
{
    // The new record is set before load runs; the old one is kept only to remove its folder
    // afterwards.
    const std::optional<PreviewShown> previous = std::exchange(shown, std::move(next));
    if (load)
        load();
    if (previous)
        removeFolderOf(*previous);
    emit changed();
}

void EffectsModel::removePreviewFolder() const
{
    if (shown)
        removeFolderOf(*shown);
}
