#pragma once

#include "ViewerHarness.h"

// Tests with a viewer make, copy and read files.
#include <QDir>
#include <QFile>

// A launched viewer with fake dialogs, its notes store inside a temporary directory; skipped without the
// generated clips.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { h.reset(); }

    Viewer &v() { return h->viewer(); }
    ReviewPanel &panel() { return *probe(*h).inspector; }
    QString status() { return h->status(); }

    // Copies `source` into the temporary directory as `name`: the media the test opens.
    void copyMedia(const QString &source, const QString &name);
    // Copies it and opens it paused.
    void openCopy(const QString &source, const QString &name,
                  ViewerHarness::Picture picture = ViewerHarness::Picture::video);
    void openPaused() { ASSERT_NO_FATAL_FAILURE(h->openPaused(media)); }

    // The media's notes as the store holds them.
    ReviewNotes stored() { return probe(*h).notes.store.load(media); }
    void showNotes(const ReviewNotes &notes) { probe(*h).notes.setNotes(notes); }
    // Notes as if loaded from the notes file: stored and shown.
    void storeNotes(const ReviewNotes &notes);

    QTemporaryDir temp;
    GeneratedMedia clips;
    QString media;
    std::unique_ptr<ViewerHarness> h;
};

// A viewer with a copy of the generated video open and paused on a held frame.
class OpenVideo : public ViewerTest {
protected:
    void SetUp() override;
};
