// Prints the note store figures: load and save of 10,000 notes (median of 5) and the time to reload the notes
// table with them; given a large media file, the time to find its notes after a rename. Run by
// bench/notes-bench.sh under Xvfb.
#include "inspector/ReviewPanel.h"
#include "notes/MediaFingerprint.h"
#include "notes/ReviewStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
double medianMs(const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

struct FindTimes {
    double found = -1;
    double none = -1;
};

// `big` renamed five times among 2,000 other notes files, half of them for files of the same size: the median
// time to find its notes under the new name and write their copy; and to look in vain for the notes of another
// file of that size (reading the sidecars and hashing the file, nothing written). The files' first and last MiB
// are in the page cache.
FindTimes findMovedNotesMs(const QString &dir, const QString &big)
{
    const ReviewStore store{dir + "/Moved/Review Notes"};
    store.save({{QUuid::createUuid(), 1000, QStringLiteral("kept")}}, big);
    const qint64 size = QFileInfo(big).size();
    QRandomGenerator rng(5);
    const auto randomBytes = [&](int n) {
        QByteArray bytes(n, Qt::Uninitialized);
        for (auto &c : bytes)
            c = char(rng.bounded(256));
        return bytes;
    };
    for (int i = 0; i < 2000; ++i) {
        const QString other = dir + QStringLiteral("/other %1.mov").arg(i);
        const FingerprintRecord record{other, {i % 2 ? size : size + i, randomBytes(32).toHex()}};
        QFile sidecar(store.fingerprintFile(other));
        QFile notes(store.noteFile(other));
        if (!sidecar.open(QIODevice::WriteOnly) || !notes.open(QIODevice::WriteOnly))
            return {};
        sidecar.write(encodeFingerprintRecord(record));
        notes.write(QByteArrayLiteral("[]"));
    }
    FindTimes times;
    QString name = big;
    times.found = medianMs([&] {
        const QString next = big + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate());
        QFile::rename(name, next);
        name = next;
        if (!store.adoptNotesOfSameMedia(name))
            std::fprintf(stderr, "notes not found after a rename\n");
    });
    QFile unrelated(dir + "/unrelated.mov");
    if (!unrelated.open(QIODevice::WriteOnly) || unrelated.write(randomBytes(int(fingerprintSpan))) != fingerprintSpan
        || !unrelated.resize(size))
        return times;
    unrelated.close();
    times.none = medianMs([&] {
        if (store.adoptNotesOfSameMedia(unrelated.fileName()))
            std::fprintf(stderr, "notes found for an unrelated file\n");
    });
    return times;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const ReviewStore store{dir.path() + "/Ostrivan/Review Notes"};
    const QString media = dir.path() + "/media.mov";
    ReviewNotes notes;
    for (int i = 0; i < 10000; ++i)
        notes.append({QUuid::createUuid(), qint64(i) * 137,
                      QStringLiteral("Note %1: the colour shifts / the level dips here, é 😀").arg(i)});

    const double save = medianMs([&] { store.save(notes, media); });
    ReviewNotes loaded;
    const double load = medianMs([&] { loaded = store.load(media); });
    if (loaded != notes)
        return std::fprintf(stderr, "loaded notes differ from the saved ones\n"), 1;

    NotesModel model;
    SpeechModel speech;
    ReviewPanel panel(model, speech);
    panel.resize(356, 600);
    panel.show();
    QApplication::processEvents();
    const double reload = medianMs([&] {
        model.setNotes(loaded);
        QApplication::processEvents();
    });
    std::printf("notes: 10000, file %lld bytes\n", qlonglong(QFileInfo(store.noteFile(media)).size()));
    std::printf("save  median of 5: %.1f ms\n", save);
    std::printf("load  median of 5: %.1f ms\n", load);
    std::printf("table reload median of 5: %.1f ms\n", reload);
    if (argc > 1) {
        const QString big = QString::fromLocal8Bit(argv[1]);
        const double gigabytes = double(QFileInfo(big).size()) / double(1 << 30);
        const FindTimes times = findMovedNotesMs(dir.path(), big);
        std::printf("find and copy the notes of a renamed %.1f GiB file among 2000 notes files, median of 5: %.1f ms\n",
                    gigabytes, times.found);
        std::printf("look for notes of a %.1f GiB file that has none (1000 of that size), median of 5: %.1f ms\n",
                    gigabytes, times.none);
    }
    return 0;
}
