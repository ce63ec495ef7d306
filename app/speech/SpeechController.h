#pragma once

#include "speech/SpeechModel.h"
#include "tools/ToolLocator.h"

#include <QObject>
#include <optional>

class EffectsController;
class ExportWriter;
class JobController;
class StatusLine;
class Transport;

// The speech actions: analysis, the captions export, and a suggested clip's preview and export.
class SpeechController final : public QObject {
    Q_OBJECT

public:
    SpeechController(SpeechModel &model, Transport &transport, JobController &jobs, StatusLine &status,
                     ExportWriter &exports, EffectsController &renders, QObject *parent = nullptr);

    // Another language makes the last analysis stale.
    void languageChanged();
    // Analyses the media in the language at `languageIndex` of the language pop-up.
    void analyzeSpeech(int languageIndex);
    void exportSRT();
    void previewClip(const std::optional<SpeechClip> &clip);
    void exportClip(const std::optional<SpeechClip> &clip);

private:
    std::optional<SpeechEngine> makeSpeechEngine();
    std::optional<SpeechEngine> clipEngine(const std::optional<SpeechClip> &clip);

    SpeechModel &model;
    Transport &transport;
    JobController &jobs;
    StatusLine &status;
    ExportWriter &exports;
    EffectsController &renders;
};
