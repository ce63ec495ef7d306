// Makes every clip the test programs read, in one directory, once per CTest run (the test-media fixture).
// A clip is made again only when its FFmpeg arguments change: each keeps them in .recipes/ beside it.
#include "shell/FrameReader.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

struct Recipe {
    QString name; // relative to the media directory
    QStringList arguments; // FFmpeg's, before the output path
};

QList<Recipe> recipes()
{
    const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    const QStringList aac{"-c:a", "aac", "-shortest"};
    const auto lavfi = [](const QStringList &sources) {
        QStringList inputs;
        for (const QString &source : sources)
            inputs << "-f" << "lavfi" << "-i" << source;
        return inputs;
    };
    const QStringList pictureWithTone = lavfi({"testsrc=size=320x240:rate=25:duration=4", "sine=frequency=440:duration=4"});
    const QStringList shortPicture = lavfi({"testsrc=size=320x240:rate=25:duration=1.5"});
    const QStringList everyFifth{"-g", "5"}; // the viewer tests seek; key frames close together make that quick
    QList<Recipe> all{
        {"viewer/video clip.mp4", pictureWithTone + x264 + everyFifth + aac},
        {"viewer/short.mp4", shortPicture + x264 + everyFifth},
        {"viewer/colours.mp4", lavfi({"color=c=red:s=320x240:r=25:d=2", "color=c=lime:s=320x240:r=25:d=2",
                                      "color=c=blue:s=320x240:r=25:d=2"})
                                   + QStringList{"-filter_complex", "[0:v][1:v][2:v]concat=n=3:v=1:a=0"} + x264 + everyFifth},
        {"viewer/tone.wav", lavfi({"sine=frequency=330:duration=3"})},
        {"effects/video clip.mp4", pictureWithTone + x264 + aac},
        {"effects/short.mp4", shortPicture + x264},
        {"effects/long.mp4", lavfi({"testsrc2=size=640x360:rate=25:duration=10", "sine=duration=10"}) + x264 + aac},
        // A folder whose name has a space, quotes and non-ASCII; odd-sized picture (FFV1 keeps odd sizes) with a
        // tone, picture without sound, stereo 44.1 kHz sound.
        {"effects/média 'in' \"here\"/-odd 'clip' ü.mov",
         lavfi({"testsrc2=size=320x240:rate=25:duration=12,scale=321:241", "sine=frequency=440:duration=12:sample_rate=44100"})
             + QStringList{"-c:v", "ffv1", "-c:a", "aac", "-shortest"}},
        {"effects/média 'in' \"here\"/silent.mkv",
         lavfi({"testsrc2=size=160x120:rate=25:duration=3"}) + QStringList{"-c:v", "libx264", "-preset", "ultrafast"}},
        {"effects/média 'in' \"here\"/stereo \"talk\".wav",
         lavfi({"sine=frequency=300:duration=10:sample_rate=44100", "anoisesrc=duration=10:sample_rate=44100:amplitude=0.1"})
             + QStringList{"-filter_complex", "[0][1]amerge=inputs=2", "-c:a", "pcm_s16le"}},
        {"report/-a 'clip' é.mp4", lavfi({"testsrc2=size=320x240:rate=25:duration=2"}) + x264},
        {"report/talk.mkv", lavfi({"sine=duration=1"}) + QStringList{"-c:a", "flac"}},
        {"process/clip one.mp4", lavfi({"testsrc=size=320x240:rate=25:duration=5"}) + x264},
        {"process/tone.m4a", lavfi({"sine=duration=10"}) + QStringList{"-c:a", "aac"}},
        {"process/red.mp4", lavfi({"color=c=red:s=320x240:r=25:d=12"}) + x264},
        {"speech/talk.mkv", lavfi({"sine=duration=3:sample_rate=44100"}) + QStringList{"-ac", "2", "-c:a", "flac"}},
        {"speech/movie.final.mkv", lavfi({"testsrc=size=160x120:rate=25:duration=4", "sine=frequency=440:duration=4"}) + x264 + aac},
        {"speech/speech.wav", lavfi({"sine=frequency=440:duration=3"}) + QStringList{"-ar", "44100"}},
        {"speech/picture-only.mkv", lavfi({"testsrc=duration=1:size=64x48:rate=10"})},
        {"speech/interview.mov", lavfi({"testsrc=duration=70:size=158x90:rate=25", "sine=duration=70"})
                                     + QStringList{"-c:v", "mpeg4", "-c:a", "pcm_s16le", "-shortest"}},
        {"speech/voice.mkv", lavfi({"sine=duration=2"})},
    };
    // The container's facts: start timecodes (drop-frame too), a lone frame, sound with a cover picture.
    const QStringList tiny = lavfi({"testsrc=size=64x48:rate=25:duration=1"});
    all.append({"facts/timecode.mov", tiny + x264 + QStringList{"-timecode", "01:00:00:00"}});
    all.append({"facts/timecode.mp4", tiny + x264 + QStringList{"-timecode", "10:20:30:12"}});
    all.append({"facts/drop.mov", lavfi({"testsrc=size=64x48:rate=30000/1001:duration=1"}) + x264
                                      + QStringList{"-timecode", "00:59:59;28"}});
    all.append({"facts/plain.mkv", tiny + x264});
    all.append({"facts/one-frame.mp4", lavfi({"testsrc=size=64x48:rate=25"}) + x264 + QStringList{"-frames:v", "1"}});
    all.append({"facts/cover.mp3", lavfi({"sine=duration=2", "testsrc=size=64x48:rate=1:duration=1"})
                                       + QStringList{"-map", "0", "-map", "1", "-frames:v", "1", "-c:v", "mjpeg",
                                                     "-disposition:v:0", "attached_pic", "-c:a", "libmp3lame"}});
    for (const int fps : {24, 25, 30, 60})
        all.append({QStringLiteral("frames/frames-%1fps.mkv").arg(fps), numberedclip::recipe(fps, 8)});
    // As encoders write by default: B-frames, key frames far apart, in MP4.
    all.append({"frames/frames-bframes.mp4",
                numberedclip::recipe(25, 8) + QStringList{"-bf", "3", "-g", "60", "-movflags", "+faststart"}});
    // As phones write when the light falls: 4 s at 30 fps, then 8 s at 15 fps (240 frames).
    all.append({"frames/frames-vfr.mp4", numberedclip::recipe(30, 8) + QStringList{"-vf", "setpts='if(lt(N,120),N,120+(N-120)*2)/30/TB'", "-fps_mode", "passthrough"}});
    // The other containers, codecs and rates reviewers are sent, as their encoders write them by default (key
    // frames far apart), with sound in most; and one short 3840x2160 clip.
    const QStringList withTone = lavfi({"sine=frequency=440:duration=8"});
    const QStringList x265{"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-tag:v", "hvc1"};
    all.append({"frames/h264-aac-29.97fps.mov",
                numberedclip::source("30000/1001", 8) + withTone + x264 + QStringList{"-c:a", "aac"}});
    all.append({"frames/vp9-opus-50fps.webm",
                numberedclip::source("50", 8) + withTone
                    + QStringList{"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-crf", "30", "-b:v", "0",
                                  "-c:a", "libopus"}});
    all.append({"frames/hevc-aac-23.976fps.mp4",
                numberedclip::source("24000/1001", 8) + withTone + x265 + QStringList{"-c:a", "aac"}});
    all.append({"frames/hevc-2160p-25fps.mp4",
                numberedclip::source("25", 4) + QStringList{"-vf", "scale=3840:2160:flags=neighbor", "-g", "25"} + x265});
    for (const auto &[layout, rate] : {std::pair{"mono", 16000}, {"stereo", 48000}, {"5.1", 44100}})
        all.append({QStringLiteral("tools/%1.wav").arg(layout),
                    lavfi({QStringLiteral("sine=duration=2.5:sample_rate=%1").arg(rate)})
                        + QStringList{"-af", QStringLiteral("aformat=channel_layouts=") + layout, "-c:a", "pcm_s16le"}});
    // Raw 48 kHz mono samples, as the denoiser reads them.
    const QStringList samples{"-ac", "1", "-ar", "48000", "-f", "s16le"};
    all.append({"denoise/pink-burst.raw", lavfi({"anoisesrc=color=pink:amplitude=0.5:sample_rate=48000:duration=1:seed=7"}) + samples});
    all.append({"denoise/pink-noise.raw", lavfi({"anoisesrc=color=pink:amplitude=0.02:sample_rate=48000:duration=10"}) + samples});
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MEDIA_DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir root(QFile::decodeName(argv[1]));
    int made = 0, kept = 0;
    for (const Recipe &recipe : recipes()) {
        const QString path = root.filePath(recipe.name);
        const QString stamp = root.filePath(".recipes/" + recipe.name + ".txt");
        const QByteArray wanted = recipe.arguments.join('\n').toUtf8();
        if (QFileInfo(path).isFile() && testsupport::readAll(stamp) == wanted) {
            ++kept;
            continue;
        }
        // FFmpeg writes beside the clip under a name that keeps its extension, then the finished file takes its place.
        const QFileInfo info(path);
        const QString partial = info.dir().filePath(".partial-" + info.fileName());
        const bool ok = QDir().mkpath(info.path()) && QDir().mkpath(QFileInfo(stamp).path())
                        && testsupport::ffmpeg(recipe.arguments + QStringList{partial})
                        && (!QFile::exists(path) || QFile::remove(path)) && QFile::rename(partial, path)
                        && testsupport::writeAll(stamp, wanted);
        if (!ok) {
            QFile::remove(partial);
            std::fprintf(stderr, "FFmpeg could not make %s\n", qPrintable(path));
            return 1;
        }
        ++made;
    }
    std::printf("test media in %s: %d made, %d kept\n", qPrintable(root.path()), made, kept);
    return 0;
}
