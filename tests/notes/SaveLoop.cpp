// Saves a growing list of notes for one media file until it is killed. Used by the crash-safety test.
// With "add" first: adds `count` notes one action at a time, as a second window would, then exits.
#include "notes/NoteChanges.h"
#include "notes/ReviewStore.h"
#include "notes/SaveLoopNotes.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && QByteArray(argv[1]) == "add") {
        const ReviewStore store{QString::fromLocal8Bit(argv[2])};
        const QString media = QString::fromLocal8Bit(argv[3]);
        const int count = QByteArray(argv[4]).toInt();
        for (int i = 0; i < count; ++i) {
            const ReviewNote note{QUuid::createUuid(), i, QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(argv[5])).arg(i)};
            store.update(media, [&](ReviewNotes current) { return withNoteAdded(std::move(current), note); });
        }
        return 0;
    }
    if (argc != 4)
        return 2;
    const ReviewStore store{QString::fromLocal8Bit(argv[1])};
    const QString media = QString::fromLocal8Bit(argv[2]);
    const int start = QByteArray(argv[3]).toInt();
    for (int n = start;; ++n)
        store.save(saveLoopNotes(n), media);
}
