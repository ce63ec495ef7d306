/*
 * Holds the fixed texts the effect actions show on the status line, kept in one place so the
 * controller and the render code use the same wording.
 */
#pragma once

#include <QString>

// What the effect actions put on the status line.
inline const QString previewRenderingStatus = QStringLiteral("Rendering up to 8 seconds…");
inline const QString exportRenderingStatus = QStringLiteral("Rendering the export…");
inline const QString previewPlayingMessage = QStringLiteral("Playing the rendered preview.");
inline const QString originalMediaMessage = QStringLiteral("Original media.");
inline const QString exportCompleteMessage = QStringLiteral("Export complete.");
inline const QString noMediaInRangeMessage = QStringLiteral("There is no media in the selected range.");
inline const QString denoiserMissingMessage = QStringLiteral("The RNNoise helper is missing. Reinstall this preview.");
