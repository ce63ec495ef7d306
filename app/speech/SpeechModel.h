#pragma once

#include "speech/SpeechResult.h"

#include <QList>
#include <QObject>
#include <optional>

// The last speech analysis of the open media: its captions and suggested clips.
class SpeechModel final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<SpeechResult> &result() const { return speech; }
    const QList<SpeechClip> &clips() const { return clipList; }
    void setResult(std::optional<SpeechResult> result)
    {
        speech = std::move(result);
        clipList = speech ? speech->clips : QList<SpeechClip>();
        emit changed();
    }

signals:
    void changed();

private:
    std::optional<SpeechResult> speech;
    QList<SpeechClip> clipList;
};
