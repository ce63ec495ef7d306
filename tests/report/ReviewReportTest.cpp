/*
 * Tests the HTML review report: reviewReportHtml's output is written to a file, must pass xmllint
 * with no warnings, and is then read back by a Python HTML parser that prints the note cells,
 * picture sources and alternative texts, and header names as JSON. The tests cover escaping of
 * hostile text, line breaks, control characters, a still embedded as base64, the optional picture,
 * timecode, author and status columns, and leaving done notes out.
 */
#include "report/ReviewReport.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
// Collects the note cells' text (a <br> read as a line feed) and every picture's source and alternative text.
const char *const readPage = R"(import html.parser, json, sys
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.notes, self.images, self.columns, self.cell = [], [], [], None
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'td' and a.get('class') == 'note':
            self.cell = ''
        elif tag == 'br' and self.cell is not None:
            self.cell += '\n'
        elif tag == 'img':
            self.images.append([a['src'], a['alt']])
        elif tag == 'th':
            self.columns.append('')
    def handle_endtag(self, tag):
        if tag == 'td' and self.cell is not None:
            self.notes.append(self.cell)
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        elif self.columns and self.columns[-1] == '':
            self.columns[-1] = data
page = Page()
page.feed(open(sys.argv[1], encoding='utf-8').read())
print(json.dumps({'notes': page.notes, 'images': page.images, 'columns': page.columns}))
)";

// Lint must exit 0 and write nothing to stderr. The parser's stdout becomes the returned object;
// if it is not valid JSON, QJsonDocument yields an empty object and the later comparisons fail.
QJsonObject readBack(const QString &path)
{
    const auto lint = testsupport::runProgram(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path});
    EXPECT_EQ(lint.exitCode, 0);
    EXPECT_EQ(lint.err, QByteArray()) << "xmllint: " << lint.err.toStdString();
    const auto parsed = testsupport::runProgram(QStringLiteral("python3"), {QStringLiteral("-c"), readPage, path});
    EXPECT_EQ(parsed.exitCode, 0) << parsed.err.toStdString();
    return QJsonDocument::fromJson(parsed.out).object();
}
} // namespace

TEST(ReviewReportHtml, HostileNotesAndEmbeddedStillsReadBack)
{
    // Quotes and commas, all three line-end forms, markup with a comment opener, mixed scripts,
    // and two control characters.
    const QStringList texts{QStringLiteral("quote \" ' and, comma"), QStringLiteral("line\nbreak\r\nCR\rend"),
                            QStringLiteral("</td></tr><script>alert(1)</script> & &amp; <!-- x"),
                            QStringLiteral("pipe | emoji 😀 RTL שלום عليكم"),
                            QStringLiteral("ctl ") + QChar(1) + QChar(0x7F) + QStringLiteral(" end")};
    // All 256 byte values, so the base64 round trip covers every byte.
    QByteArray anyBytes;
    for (int i = 0; i < 256; ++i)
        anyBytes.append(char(i));
    ReviewReport report;
    report.fileName = QStringLiteral("<a href=x>clip</a> & \"co\".mov");
    report.duration = 125000;
    report.date = QDateTime(QDate(2024, 5, 1), QTime(9, 30));
    // i runs downward, so notes[0] is the latest note, at 4000 ms, and the page must sort the
    // notes back to times 0–4000.
    for (qsizetype i = texts.size() - 1; i >= 0; --i) // reversed: the page sorts
        report.notes.append({QUuid::createUuid(), 1000 * i, texts[i]});
    report.stills.insert(report.notes[0].id, anyBytes); // the latest note; the others have none

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.html"));
    const QByteArray html = reviewReportHtml(report);
    ASSERT_TRUE(testsupport::writeAll(path, html));
    const QJsonObject page = readBack(path);
    EXPECT_EQ(page["columns"].toArray(), QJsonArray({"File", "Duration", "Date", "Notes", "Time", "Note", "Frame"}));
    const QJsonArray notes = page["notes"].toArray();
    ASSERT_EQ(notes.size(), texts.size());
    const QString fffd(QChar::ReplacementCharacter);
    // CR LF and a lone CR both come back as a single line feed through <br>, and U+0001 and U+007F
    // each come back as U+FFFD.
    const QStringList expected{texts[0], QStringLiteral("line\nbreak\nCR\nend"), texts[2], texts[3],
                               QStringLiteral("ctl ") + fffd + fffd + QStringLiteral(" end")};
    for (qsizetype i = 0; i < texts.size(); ++i)
        EXPECT_EQ(notes[i].toString(), expected[i]) << i;
    const QJsonArray images = page["images"].toArray();
    ASSERT_EQ(images.size(), 1);
    const QString source = images[0].toArray()[0].toString();
    ASSERT_TRUE(source.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    // 23 is the length of the "data:image/jpeg;base64," prefix.
    EXPECT_EQ(QByteArray::fromBase64(source.mid(23).toLatin1()), anyBytes);
    EXPECT_EQ(images[0].toArray()[1].toString(), QStringLiteral("Frame at 0:04.000"));
    // The file name is escaped in the title too, not only in the table.
    EXPECT_TRUE(html.contains("<title>Review notes: &lt;a href=x&gt;clip&lt;/a&gt; &amp; &quot;co&quot;.mov</title>"));
    // 125000 ms is shown as 2:05.000.
    EXPECT_TRUE(html.contains("<td>2:05.000</td>") && html.contains("<td>2024-05-01 09:30</td>"));

    // Audio: no stills, no picture column.
    report.stills.clear();
    // With no stills the Frame column is dropped altogether.
    ASSERT_TRUE(testsupport::writeAll(path, reviewReportHtml(report)));
    EXPECT_EQ(readBack(path)["columns"].toArray(), QJsonArray({"File", "Duration", "Date", "Notes", "Time", "Note"}));
}

// A range that is done and has an author shows all three; left out, the facts still count it.
TEST(ReviewReportHtml, RangesStatusAndAuthorsAndLeavingDoneNotesOut)
{
    ReviewReport report;
    report.fileName = QStringLiteral("clip.mov");
    report.timecode = ReportTimecode{{25, 1}, {90000, false}}; // 01:00:00:00
    // The range runs from 5000 to 6480 ms, is done and has an author; the point note has only a
    // time and text.
    report.notes = {{QUuid::createUuid(), 5000, "range", 6480, true, "Ann & <b>"}, {QUuid::createUuid(), 1000, "point"}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.html"));
    // Runs xmllint's XPath on the written file and returns its trimmed output.
    const auto xpath = [&path](const char *expression) {
        return QString::fromUtf8(testsupport::runProgram("xmllint", {"--html", "--xpath", expression, path}).out).trimmed();
    };
    ASSERT_TRUE(testsupport::writeAll(path, reviewReportHtml(report)));
    EXPECT_EQ(readBack(path)["columns"].toArray(),
              QJsonArray({"File", "Duration", "Date", "Notes", "Time", "Timecode", "Note", "Author", "Status"}));
    EXPECT_EQ(xpath("string(//table[@class='facts']//tr[th='Notes']/td)"), "2 (1 done)");
    QStringList cells;
    for (int column = 1; column <= 5; ++column)
        cells.append(xpath(qPrintable(QStringLiteral("string(//table[@class='notes']//tr[3]/td[%1])").arg(column))));
    // 6480 ms at 25 fps is 162 frames, that is 6 s and 12 frames, so the end timecode reads
    // 01:00:06:12; the author's markup is shown as text.
    EXPECT_EQ(cells, QStringList({"0:05.000 – 0:06.480", "01:00:05:00 – 01:00:06:12", "range", "Ann & <b>", "Done"}));
    EXPECT_EQ(xpath("string(//table[@class='notes']//tr[2]/td[5])"), "Open");

    // Leaving the done range out also drops the Author and Status columns, since no note that is
    // shown fills them.
    report.leaveDoneOut = true;
    ASSERT_TRUE(testsupport::writeAll(path, reviewReportHtml(report)));
    const QJsonObject page = readBack(path);
    EXPECT_EQ(page["notes"].toArray(), QJsonArray({"point"}));
    EXPECT_EQ(page["columns"].toArray(), QJsonArray({"File", "Duration", "Date", "Notes", "Time", "Timecode", "Note"}))
        << "no note shown has an author or is done";
    EXPECT_EQ(xpath("string(//table[@class='facts']//tr[th='Notes']/td)"), "1 open (1 done left out)");
}
