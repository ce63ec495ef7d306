#pragma once

// Owners of FFmpeg's library handles, and the one way a file is opened with them.
#include <QFile>
#include <QString>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace libav {
struct FormatClose {
    void operator()(AVFormatContext *p) const { avformat_close_input(&p); }
};
struct CodecFree {
    void operator()(AVCodecContext *p) const { avcodec_free_context(&p); }
};
struct FrameFree {
    void operator()(AVFrame *p) const { av_frame_free(&p); }
};
struct PacketFree {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct ScaleFree {
    void operator()(SwsContext *p) const { sws_freeContext(p); }
};
using Format = std::unique_ptr<AVFormatContext, FormatClose>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

// The file's container, with its streams' facts read; nothing when FFmpeg cannot open it as media.
inline Format openFormat(const QString &path)
{
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return nullptr;
    Format format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return nullptr;
    return format;
}

// The picture stream the decoder shows (not a cover picture); -1 when there is none.
inline int pictureStream(AVFormatContext *format, const AVCodec **decoder = nullptr)
{
    const int best = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, decoder, 0);
    if (best < 0 || (format->streams[best]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        return -1;
    return best;
}

// The stream's first presentation time, from which its frames' times count.
inline int64_t firstPts(const AVStream *stream)
{
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}
} // namespace libav
