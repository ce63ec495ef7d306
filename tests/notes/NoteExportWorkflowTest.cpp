// Every format of the export pop-up, through the running Viewer with answered dialogs, read back by a program
// that is not ours; no export ever replaces a file.
#include "notes/NoteExportFormats.h"
#include "notes/NoteMessages.h"
#include "report/ReportMessages.h"
#include "support/ViewerFixtures.h"
#include "tools/JobMessages.h"

namespace {

// Note text that mixes a quote, a comma, a newline, markup with an entity, a pipe, an emoji and
// Hebrew, so each read-back shows how the format escapes these or keeps them.
const QString hostile = QStringLiteral("quote \" , comma\nline <b>&amp;</b> | 😀 שלום");

struct Workflow : ViewerTest {
    // Chooses the pop-up item titled `title`, and waits for a job it starts.
    void exportAs(const QString &title)
    {
        // findText gives -1 for an unknown title, and index 0 is the placeholder item that the
        // pop-up returns to. Requiring an index above 0 rules out both cases.
        const int item = panel().exportNotes->findText(title);
        ASSERT_GT(item, 0) << title.toStdString();
        panel().exportNotes->setCurrentIndex(item);
        v().exportNotes();
        // Waits up to 60 s, so a job started by the export, such as grabbing report stills, has
        // finished before the caller checks the status or the file.
        ASSERT_TRUE(h->waitForIdle(60000));
    }

    QString run(const QString &program, const QStringList &arguments)
    {
        // A nonzero exit is recorded with stderr, but the output is still returned so the caller's
        // own check runs too. Trimming removes the final newline.
        const auto result = testsupport::runProgram(program, arguments);
        EXPECT_EQ(result.exitCode, 0) << program.toStdString() << ": " << result.err.toStdString();
        return QString::fromUtf8(result.out).trimmed();
    }
};

// One export format as the reviewer meets it, and how its file is read back.
struct Row {
    QString title;
    // Both the name the save panel must propose and the name the answered panel saves under.
    QString proposedName;
    // The status line expected after a successful export.
    QString doneMessage;
    QString question; // the frame-rate alert's message; empty when none is asked
    // Checks the written file with an outside reader, given the fixture for running programs.
    std::function<void(Workflow &, const QString &path)> readBack;
};

// Notes at 500 ms (frame 13 at the 25 fps chosen below) and 2,500 ms.
const QList<Row> rows{
    {"Kdenlive Markers (.json)", "interview.final-markers.json", kdenliveExportedMessage,
     "Match the Kdenlive frame rate",
     [](Workflow &w, const QString &path) {
         // Positions are frames at 25 fps: 500 ms is 12.5 frames and is written as 13, and 2,500
         // ms is 62.5 frames and is written as 63, so half frames round up.
         EXPECT_EQ(w.run("python3", {"-c", "import json,sys; print([m['pos'] for m in json.load(open(sys.argv[1]))])",
                                     path}),
                   "[13, 63]");
     }},
    {"Audacity Labels (.txt)", "interview.final-labels.txt", audacityExportedMessage, "",
     [](Workflow &, const QString &path) {
         // A label's start and end are both the note time in seconds, and the note's newline comes
         // out as a space.
         EXPECT_TRUE(testsupport::readAll(path).startsWith("0.500\t0.500\tquote \" , comma line"));
     }},
    {"CSV (.csv)", "interview.final-notes.csv", csvExportedMessage, "Choose the timecode frame rate",
     [](Workflow &w, const QString &path) {
         // utf-8-sig drops a leading byte-order mark if there is one, newline='' lets quoted
         // newlines through, and [1:] skips the header row. json.dumps prints the rows with
         // escapes.
         const QString rows = w.run(
             "python3", {"-c", "import csv,sys,json; print(json.dumps(list(csv.reader(open(sys.argv[1], "
                               "encoding='utf-8-sig', newline='')))[1:]))",
                         path});
         // The raw string holds json.dumps escapes, so \" and \n here are the quote and the
         // newline kept inside the CSV field. The timecode column gives frame 13 at 25 fps.
         EXPECT_TRUE(rows.contains(R"(["0:00.500", "0.500", "00:00:00:13", "quote \" , comma\nline <b>&amp;</b> |)"))
             << rows.toStdString();
     }},
    {"DaVinci Resolve Markers (.edl)", "interview.final-markers.edl", resolveExportedMessage,
     "Match the Resolve timeline",
     [](Workflow &, const QString &path) {
         const QByteArray edl = testsupport::readAll(path);
         // The marker is one frame long, from frame 13 to 14, counted from the default timeline
         // start of 01:00:00:00, and the line ends in CRLF.
         EXPECT_TRUE(edl.contains("001  001      V     C        01:00:00:13 01:00:00:14 01:00:00:13 01:00:00:14\r\n"))
             << edl.toStdString();
     }},
    {"Final Cut Pro Markers (.fcpxml)", "interview.final-markers.fcpxml", finalCutExportedMessage,
     "Match the Final Cut Pro frame rate",
     [](Workflow &w, const QString &path) {
         EXPECT_EQ(w.run("xmllint", {"--xpath", "count(//asset-clip/marker)", path}), "2");
         // The first marker's start is a rational time in seconds: frame 13 over the rate of 25.
         EXPECT_EQ(w.run("xmllint", {"--xpath", "string(//asset-clip/marker[1]/@start)", path}), "13/25s");
     }},
    {"Note Captions (.srt)", "interview.final-notes.srt", noteCaptionsExportedMessage, "Match the video frame rate",
     [](Workflow &w, const QString &path) {
         // Each pair is a caption's start and its length: the first caption runs from 0.5 s for 2
         // s, up to the second note, and the second runs from 2.5 s for 4 s.
         EXPECT_EQ(w.run("ffprobe", {"-v", "error", "-show_entries", "packet=pts_time,duration_time", "-of",
                                     "csv=p=0", path}),
                   "0.500000,2.000000\n2.500000,4.000000");
     }},
    {"Note Captions (.vtt)", "interview.final-notes.vtt", noteCaptionsExportedMessage, "Match the video frame rate",
     [](Workflow &w, const QString &path) {
         EXPECT_EQ(w.run("ffprobe", {"-v", "error", "-show_entries", "packet=pts_time,duration_time", "-of",
                                     "csv=p=0", path}),
                   "0.500000,2.000000\n2.500000,4.000000");
     }},
    {"Review Report (.html)", "interview.final-report.html", reportExportedMessage, "",
     [](Workflow &w, const QString &path) {
         // Only the exit code matters here: run fails the test if the page does not parse as HTML.
         w.run("xmllint", {"--html", "--noout", path});
         // One embedded JPEG still for each of the two notes.
         EXPECT_EQ(w.run("xmllint", {"--html", "--xpath", "count(//img[starts-with(@src, 'data:image/jpeg;base64,')])",
                                     path}),
                   "2");
     }},
    {"Review Report (.pdf)", "interview.final-report.pdf", reportExportedMessage, "",
     [](Workflow &w, const QString &path) {
         // Qt's layout sets "fi" as a ligature glyph, which pdftotext gives back as U+FB01.
         const QString text = w.run("pdftotext", {"-enc", "UTF-8", path, "-"}).normalized(QString::NormalizationForm_KC);
         // NFKC turns the U+FB01 ligature back into "fi", so the file name can match.
         EXPECT_TRUE(text.contains("interview.final.mov")) << text.toStdString();
         EXPECT_TRUE(text.contains("שלום")) << text.toStdString();
         // A header of two lines, then one line per picture.
         EXPECT_EQ(w.run("pdfimages", {"-list", path}).count('\n') - 1, 2);
     }},
};

} // namespace

// Checks that the table covers the whole pop-up, then exports each format once and reads the file
// back, and exports it again to the same name to see the export refused.
TEST_F(Workflow, EveryFormatExportsReadsBackAndNeverReplacesAFile)
{
    ASSERT_NO_FATAL_FAILURE(openCopy(clips.video, "interview.final.mov"));
    // A picture gives the file's own 25 fps choice and the report stills that the rows expect.
    ASSERT_TRUE(probe(v()).transport.mediaHasVideo());
    // Index 0 is the placeholder, so the titles start at 1.
    const QStringList items = [&] {
        QStringList titles;
        for (int i = 1; i < panel().exportNotes->count(); ++i)
            titles.append(panel().exportNotes->itemText(i));
        return titles;
    }();
    QStringList tested;
    for (const Row &row : rows)
        tested.append(row.title);
    // A pop-up item with no row, or rows in another order, fails here.
    EXPECT_EQ(items, tested) << "every pop-up item, in order, is in the table";

    const QString out = temp.filePath("exports");
    ASSERT_TRUE(QDir().mkpath(out));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        // Shown again for each row, because the refused export at the end of the last row left
        // other notes.
        showNotes({{QUuid::createUuid(), 500, hostile}, {QUuid::createUuid(), 2500, "second"}});
        const QString path = out + "/" + row.proposedName;
        h->answerSave(path);
        h->answerAlert({0, 0, {}}); // Continue at the file's own 25 fps, fields as proposed
        // Only alerts raised by this export are counted, so a format without a question must ask
        // nothing.
        const qsizetype alertsBefore = h->asked().alerts.size();
        exportAs(row.title);
        // After each export the pop-up goes back to its placeholder.
        EXPECT_EQ(panel().exportNotes->currentIndex(), 0);
        // Fatal, because .last() below would read an earlier alert or none.
        ASSERT_EQ(h->asked().alerts.size(), alertsBefore + (row.question.isEmpty() ? 0 : 1));
        if (!row.question.isEmpty()) {
            EXPECT_EQ(h->asked().alerts.last().message, row.question);
            // The file's own rate is offered first and chosen by default.
            EXPECT_EQ(h->asked().alerts.last().choices[0], "25 (this file)");
            EXPECT_EQ(h->asked().alerts.last().selectedChoice, 0);
        }
        // Fatal before .last() is read.
        ASSERT_FALSE(h->asked().savePanels.isEmpty());
        EXPECT_EQ(h->asked().savePanels.last().proposedName, row.proposedName);
        EXPECT_EQ(status(), row.doneMessage);
        // Fatal, since readBack would fail on a missing file in ways that say less.
        ASSERT_TRUE(QFile::exists(path));
        row.readBack(*this, path);

        // Again to the same name, with other notes: refused, the file as it was, no scratch left.
        const QByteArray before = testsupport::readAll(path);
        // A single note at 100 ms, so a file that was replaced would differ from before.
        showNotes({{QUuid::createUuid(), 100, "other"}});
        exportAs(row.title);
        EXPECT_EQ(status(), exportFailedMessage);
        EXPECT_EQ(testsupport::readAll(path), before);
        // No temporary file from the refused write is left beside the exports.
        EXPECT_TRUE(testsupport::scratchEntries(out).isEmpty());
    }
}

TEST_F(Workflow, ResolveTimelineStartIsTheReviewersChoice)
{
    ASSERT_NO_FATAL_FAILURE(openCopy(clips.video, "interview.final.mov"));
    showNotes({{QUuid::createUuid(), 500, "a"}});
    const QString path = temp.filePath("start.edl");
    h->answerSave(path);
    // The third value is the field text answered to the alert, here one that is not a timecode.
    h->answerAlert({0, 0, "not a timecode"});
    exportAs("DaVinci Resolve Markers (.edl)");
    const AlertRequest &alert = h->asked().alerts.last();
    EXPECT_EQ(alert.fieldLabel, "Timeline start");
    EXPECT_EQ(alert.fieldText, "01:00:00:00");
    EXPECT_EQ(status(), "The timeline start is not a timecode at this frame rate.");
    // The start is checked before any save panel, so nothing was asked or written.
    EXPECT_TRUE(h->asked().savePanels.isEmpty());

    // At 25 fps, 00:59:30:24 plus frame 13 gives 37 frames, which is 1 s and 12 frames: in at
    // 00:59:31:12 and out one frame later.
    h->answerAlert({0, 0, "00:59:30:24"});
    exportAs("DaVinci Resolve Markers (.edl)");
    EXPECT_EQ(status(), resolveExportedMessage);
    EXPECT_TRUE(testsupport::readAll(path).contains(" 00:59:31:12 00:59:31:13 00:59:31:12 00:59:31:13\r\n"));
}

TEST_F(Workflow, CancellingTheReportJobLeavesNoFile)
{
    ASSERT_NO_FATAL_FAILURE(openCopy(clips.video, "interview.final.mov"));
    ASSERT_TRUE(probe(v()).transport.mediaHasVideo()) << "without a picture there is nothing to grab, and so nothing to cancel";
    ReviewNotes notes;
    for (int i = 0; i < 40; ++i)
        notes.append({QUuid::createUuid(), i * 97, QString::number(i)});
    showNotes(notes);
    const QString path = temp.filePath("report.pdf");
    h->answerSave(path);
    // Called directly rather than through exportAs, so the job can be seen running before it
    // finishes.
    panel().exportNotes->setCurrentIndex(panel().exportNotes->findText("Review Report (.pdf)"));
    v().exportNotes();
    ASSERT_TRUE(probe(v()).jobs.current()) << "the stills are grabbed in a job";
    EXPECT_EQ(status(), reportMakingStatus);
    EXPECT_TRUE(panel().spinner->isVisible());
    EXPECT_TRUE(panel().cancel->isVisible());
    panel().cancel->click();
    ASSERT_TRUE(h->waitForIdle(60000));
    EXPECT_EQ(status(), jobCancelledMessage);
    // The stills are grabbed before the save panel is asked, so cancelling leaves no panel and no
    // file.
    EXPECT_TRUE(h->asked().savePanels.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(panel().spinner->isVisible());
}

TEST_F(Workflow, SoundHasAReportWithoutStills)
{
    // Sound only, so the report has no picture to take stills from.
    ASSERT_NO_FATAL_FAILURE(openCopy(clips.audio, "talk.wav", ViewerHarness::Picture::none));
    ASSERT_FALSE(probe(v()).transport.mediaHasVideo());
    showNotes({{QUuid::createUuid(), 1000, "breath"}});
    const QString path = temp.filePath("talk-report.html");
    h->answerSave(path);
    exportAs("Review Report (.html)");
    EXPECT_EQ(status(), reportExportedMessage);
    EXPECT_EQ(run("xmllint", {"--html", "--xpath", "count(//img)", path}), "0");
    EXPECT_TRUE(testsupport::readAll(path).contains("breath"));
}

// Sound has no rate of its own to offer; a report asks about done notes only when there are some, and can
// leave them out.
TEST_F(Workflow, SoundKeepsTheEditorsRatesAndTheReportCanLeaveDoneNotesOut)
{
    ASSERT_NO_FATAL_FAILURE(openCopy(clips.audio, "talk.wav", ViewerHarness::Picture::none));
    showNotes({{QUuid::createUuid(), 1000, "fixed", 1500, true, "Ann"}, {QUuid::createUuid(), 2000, "still open"}});
    // Button 1 cancels, but the alert is still recorded, so its choices can be checked.
    h->answerAlert({1, 0, {}}); // Cancel
    exportAs("CSV (.csv)");
    // Without a picture there is no "(this file)" rate to offer first.
    EXPECT_EQ(h->asked().alerts.last().choices, (QStringList{"23.976", "24", "25", "29.97", "30", "50", "59.94", "60"}));
    // 24 fps is selected by default when the file gives no rate.
    EXPECT_EQ(h->asked().alerts.last().selectedChoice, 1);

    const QString page = temp.filePath("open.html");
    h->answerSave(page);
    // Choice 1 leaves the done notes out of the report.
    h->answerAlert({0, 1, {}}); // Open notes only
    exportAs("Review Report (.html)");
    const AlertRequest &asked = h->asked().alerts.last();
    EXPECT_EQ(asked.message, reportNotesQuestion);
    // Only one of the two notes is done, so the question is asked.
    EXPECT_EQ(asked.informative, "1 of 2 notes are done.");
    EXPECT_EQ(asked.choices, reportNotesChoices);
    EXPECT_EQ(status(), reportExportedMessage);
    EXPECT_EQ(run("xmllint", {"--html", "--xpath", "string(//td[@class='note'])", page}), "still open");
    EXPECT_EQ(run("xmllint", {"--html", "--xpath", "count(//td[@class='note'])", page}), "1");

    // Every note done: nothing open to report, and no save panel.
    showNotes({{QUuid::createUuid(), 1000, "fixed", 1500, true, "Ann"}});
    // Counted so the check below can show that no new panel was opened.
    const qsizetype panels = h->asked().savePanels.size();
    h->answerAlert({0, 1, {}});
    exportAs("Review Report (.html)");
    EXPECT_EQ(status(), noOpenNotesMessage);
    EXPECT_EQ(h->asked().savePanels.size(), panels);
}

// The file's own timecode reaches the exports from the open media, also at a rate other than its own.
TEST_F(Workflow, ExportsCountFromTheFilesOwnTimecode)
{
    OV_REQUIRE_MEDIA(clip, testsupport::testMedia("facts/timecode.mov")); // 01:00:00:00 at 25 fps
    ASSERT_NO_FATAL_FAILURE(openCopy(clip, "graded.mov"));
    showNotes({{QUuid::createUuid(), 520, "a"}});
    const QString csv = temp.filePath("tc.csv");
    h->answerSave(csv);
    // The choices are "25 (this file)", "23.976", "24", so index 2 is 24 fps. 520 ms at 24 fps is
    // 12.48 frames, giving frame 12 after 01:00:00:00.
    h->answerAlert({0, 2, {}}); // 24 fps, after the file's own 25: frame 12
    exportAs("CSV (.csv)");
    EXPECT_EQ(run("python3", {"-c", "import csv,sys; print(list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', "
                                    "newline='')))[1][2])",
                              csv}),
              "01:00:00:12");
    const QString page = temp.filePath("tc.html");
    h->answerSave(page);
    // The report asks no rate and uses the file's 25 fps: 520 ms is 13 frames. Row 2 skips the
    // header row.
    exportAs("Review Report (.html)");
    EXPECT_EQ(run("xmllint", {"--html", "--xpath", "string(//table[@class='notes']//tr[2]/td[2])", page}),
              "01:00:00:13");
}
