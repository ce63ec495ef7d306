/*
 * Tests the search and note-text helpers: a filter is split by searchWords and matched by
 * containsSearchWords, which folds case, accents and compatibility forms, while lineBreaksAsSpaces
 * and firstLineOf turn note text into a single line for display.
 */
#include "notes/NoteFilter.h"
#include "notes/NoteText.h"

#include <gtest/gtest.h>

TEST(NoteFilter, WordsMatchIgnoringCaseAndAccents)
{
    struct Case {
        const char *text;
        const char *filter;
        bool found;
    };
    // A blank or whitespace-only filter has no words, so it matches any text; an empty text fails
    // any filter that has a word.
    const Case cases[] = {
        {"Café au lait", "CAFE", true},
        {"cafe noir", "café", true},
        {"Second take\nlooks ÉCOLE", "ecole second", true}, // words in any order, across a line break
        {"naïve ﬁnish", "NAIVE finish", true},               // compatibility forms: the ﬁ ligature
        {"İstanbul at dusk", "istanbul", true},
        {"Ἀθῆναι", "αθηναι", true},
        {"Colour grade", "color", false},
        {"Colour grade", "colour blue", false}, // every word must occur
        {"anything", "", true},
        {"anything", " \t\n", true},
        {"", "x", false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString filter = QString::fromUtf8(c.filter);
        EXPECT_EQ(containsSearchWords(text, searchWords(filter)), c.found) << c.text << " / " << c.filter;
    }
    // Folding lowercases and drops the accents but keeps the space, so "ÅÇ" becomes "ac".
    EXPECT_EQ(foldForSearch(QString::fromUtf8("ÀÉÎÕÜ ÅÇ")), QString("aeiou ac"));
}

TEST(NoteText, LineBreaksShowAsSpacesAndNothingElseChanges)
{
    // "\r\n" counts as one break and gives one space, while the double space and the trailing tab
    // and space stay as they are.
    const QString text = QString::fromUtf8("one\r\ntwo\nthree\rfour\u2028five  six\t ");
    EXPECT_EQ(lineBreaksAsSpaces(text), QString::fromUtf8("one two three four five  six\t "));
    EXPECT_EQ(lineBreaksAsSpaces("plain text "), QString("plain text "));
}

TEST(NoteText, ATableRowShowsTheFirstLineThatHasText)
{
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {
        {"one line  ", "one line  "},
        {"first\r\nsecond", "first …"},
        {"first\u2028second\rthird", "first …"},
        {"\n \t\nfirst\n\n", "first"}, // blank lines say nothing
        {" \n ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstLineOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}
