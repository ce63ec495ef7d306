#pragma once

#include <QString>
#include <QStringList>

// The argument fragments every FFmpeg command here is built from.

// The container formats FFmpeg may open: any local media, or only those that can hold a picture.
inline const QString mediaDemuxers = QStringLiteral("mov,matroska,avi,wav,aiff,mp3,flac,ogg,aac,mpegts,asf");
inline const QString videoDemuxers = QStringLiteral("mov,matroska,avi,mpegts,asf");

// No banner, no reading from standard input, errors only.
QStringList ffmpegQuietHead();
// Local files only, of the listed container formats.
QStringList ffmpegLocalInput(const QString &demuxers);
// The first picture stream and the first sound stream when there is one.
QStringList ffmpegPictureAndSoundMaps();
// Pads odd frame sizes to even ones, which H.264 in 4:2:0 requires.
inline const QString evenFramePad = QStringLiteral("pad=ceil(iw/2)*2:ceil(ih/2)*2");
// libx264's speed presets: previews must be ready before the stretch they show would have played; exports
// take the encoder's own default, its balance of speed and quality at the fixed bit rate.
inline const QString previewPreset = QStringLiteral("ultrafast");
inline const QString exportPreset = QStringLiteral("medium");
// H.264 (at `preset`, when given) and AAC (with `audioOptions` after the codec) in an MP4 that starts playing
// before it is whole.
QStringList h264Mp4Tail(const QString &output, const QStringList &audioOptions = {}, const QString &preset = {});
