#pragma once

#include "effects/EffectsModel.h"
#include "tools/FileJob.h"
#include "tools/ToolLocator.h"

#include <QObject>
#include <optional>

class ExportWriter;
class JobController;
class StatusLine;
class Transport;

// The effect actions (preview, export, back to the original) and the rendered-file jobs that previews and
// exports of any kind run as.
class EffectsController final : public QObject {
    Q_OBJECT

public:
    EffectsController(EffectsModel &model, Transport &transport, JobController &jobs, StatusLine &status,
                      ExportWriter &exports, QObject *parent = nullptr);

    void previewEffect();
    void exportEffect();
    void showOriginal();

    // FFmpeg for the effects, looked up now; its fixed message on the status line when it is missing.
    std::optional<EffectRender> makeEffectRender();
    // A job that renders one file: a preview (no destination) shown in place of the media, or an export.
    void startFileJob(const QString &extension, const std::optional<QString> &destination, qint64 start,
                      const QString &status, FileRender render);

private:
    std::optional<EffectRender> effectToolsForMedia();
    void finishFileJob(const QString &output, const std::optional<QString> &destination, qint64 start);

    EffectsModel &model;
    Transport &transport;
    JobController &jobs;
    StatusLine &status;
    ExportWriter &exports;
};
