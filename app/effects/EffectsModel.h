#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// A rendered preview played in place of the opened media: the rendered file and the media time it starts at.
struct PreviewShown {
    QString url;
    qint64 start = 0;
};

// The effect chosen in the pop-up and the rendered preview being shown, if any. A preview's folder goes when
// the preview does.
class EffectsModel final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    int selectedEffect() const { return effectIndex; } // the pop-up's index; -1 for no selection
    void setSelectedEffect(int index);
    const std::optional<PreviewShown> &preview() const { return shown; }
    // Shows `next` in place of the shown preview (none goes back to no preview). `load` runs in between, and
    // only then does the old preview's folder go, so the player never reads a removed file.
    void replacePreview(std::optional<PreviewShown> next, const std::function<void()> &load = {});
    // At quit: the shown preview's folder goes; nothing runs after, so the record stays.
    void removePreviewFolder() const;

signals:
    void changed();

private:
    int effectIndex = 0;
    std::optional<PreviewShown> shown;
};
