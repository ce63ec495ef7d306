#pragma once

#include <QColor>

// The dark appearance's colours, in one place for every widget.
namespace colours {
inline const QColor window = QColor::fromRgbF(0.10f, 0.11f, 0.10f);
inline const QColor base = QColor(0x22, 0x24, 0x22);
inline const QColor alternateBase = QColor(0x2A, 0x2D, 0x2A);
inline const QColor text = QColor(0xEE, 0xEE, 0xE8);
inline const QColor button = QColor(0x33, 0x36, 0x33);
inline const QColor highlight = QColor(0x5E, 0x6E, 0x3A);
inline const QColor placeholder = QColor(0x8A, 0x8D, 0x85);
inline const QColor disabled = QColor(0x70, 0x72, 0x6D);

inline const QColor heading = QColor::fromRgbF(0.94f, 0.94f, 0.90f);
inline const QColor mutedText = QColor::fromRgbF(0.69f, 0.71f, 0.65f);
inline const QColor sectionText = QColor::fromRgbF(0.72f, 0.73f, 0.68f);
inline const QColor accent = QColor::fromRgbF(0.81f, 0.86f, 0.59f);
inline const QColor accentText = QColor(0x1A, 0x1C, 0x16);
inline const QColor timeText = QColor::fromRgbF(0.82f, 0.86f, 0.67f);
inline const QColor warning = QColor(0xFF, 0x9F, 0x0A);
// The keyboard focus ring: a light blue that no other control uses, clear on dark grey and on the accent.
inline const QColor focusRing = QColor(0x7F, 0xC8, 0xFF);
inline const QColor videoBox = QColor::fromRgbF(0.055f, 0.06f, 0.052f);
inline const QColor inspectorBox = QColor::fromRgbF(0.128f, 0.137f, 0.118f);
} // namespace colours
