#include "notes/NoteExportFormats.h"

#include "notes/NoteExports.h"

const QList<NoteExportFormat> &noteExportFormats()
{
    static const QList<NoteExportFormat> formats{
        {QStringLiteral("Kdenlive Markers (.json)"), QStringLiteral("-markers"), QStringLiteral("json"),
         QStringLiteral("Kdenlive markers exported."), QStringLiteral("Match the Kdenlive frame rate"),
         [](const ReviewNotes &notes, const NoteExportSettings &settings) {
             return ReviewExport::kdenliveMarkers(notes, settings.frameRate);
         }},
        {QStringLiteral("Audacity Labels (.txt)"), QStringLiteral("-labels"), QStringLiteral("txt"),
         QStringLiteral("Audacity labels exported."), QString(),
         [](const ReviewNotes &notes, const NoteExportSettings &) { return ReviewExport::audacityLabels(notes); }},
    };
    return formats;
}
