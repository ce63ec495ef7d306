/*
 * Writes and reads the notes file as JSON. encodeNotes builds the bytes by hand, so keys come in a
 * fixed order and optional keys are left out. decodeNotes parses with nlohmann::json and checks
 * each element through member, readId, readTime and readAdded. Each of these calls fail on the
 * first bad value, and the ReviewError it throws discards the whole file rather than keeping the
 * notes read so far.
 */
#include "notes/NotesCodec.h"

#include "notes/JsonText.h"

#include <cstdint>
#include <limits>
// Not Qt's JSON, which reads every number as a double: a stored time must be an exact integer token.
#include <nlohmann/json.hpp>

QByteArray encodeNotes(const ReviewNotes &notes)
{
    QByteArray out("[");
    bool first = true;
    for (const ReviewNote &note : notes) {
        if (!first)
            out.append(',');
        first = false;
        out.append("{\"id\":");
        // The id is written in upper case without braces, a form isUuidText accepts on reading.
        out.append(jsonString(note.id.toString(QUuid::WithoutBraces).toUpper(), SolidusEscape::Escaped));
        out.append(",\"time\":");
        // The time is written as a decimal integer token, which readTime requires.
        out.append(QByteArray::number(note.time));
        out.append(",\"text\":");
        out.append(jsonString(note.text, SolidusEscape::Escaped));
        if (note.end) {
            out.append(",\"end\":");
            out.append(QByteArray::number(*note.end));
        }
        // A note that is not done writes no key at all, matching what older releases wrote.
        if (note.done)
            out.append(",\"done\":true");
        if (!note.author.isEmpty()) {
            out.append(",\"author\":");
            out.append(jsonString(note.author, SolidusEscape::Escaped));
        }
        out.append('}');
    }
    out.append(']');
    return out;
}

namespace {

[[noreturn]] void fail(const QString &why)
{
    // Every failure message starts with the same prefix and ends with the reason passed in.
    throw ReviewError{QStringLiteral("The notes file is not valid: ") + why};
}

const nlohmann::json &member(const nlohmann::json &object, const char *key)
{
    // Only called on elements already known to be objects.
    const auto found = object.find(key);
    if (found == object.end())
        fail(QStringLiteral("a note has no \"%1\".").arg(QLatin1String(key)));
    return *found;
}

// The 8-4-4-4-12 form in either case, nothing around it (QUuid::fromString would also take braces).
bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isUuidText(const std::string &text)
{
    // 36 characters are 32 hex digits plus 4 hyphens.
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Hyphens sit at 8, 13, 18 and 23, splitting the digits 8-4-4-4-12.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !isHexDigit(text[i]))
            return false;
    }
    return true;
}

QUuid readId(const nlohmann::json &value)
{
    if (!value.is_string())
        fail(QStringLiteral("\"id\" is not a string."));
    const std::string &text = value.get_ref<const std::string &>();
    if (!isUuidText(text))
        fail(QStringLiteral("\"id\" is not a UUID."));
    // The text is already known to be plain ASCII in the 8-4-4-4-12 form, so reading it as Latin-1
    // is exact.
    return QUuid::fromString(QLatin1String(text.data(), qsizetype(text.size())));
}

qint64 readTime(const nlohmann::json &value, const char *key = "time")
{
    // The parser keeps integer tokens apart from 1.0 or 1e3 and from integers beyond 64 bits, which a
    // double-based reader would blur.
    if (value.is_number_unsigned()) {
        // Non-negative integer tokens are held as unsigned, so a value such as 9223372036854775808
        // lands here and is refused rather than wrapping negative.
        const auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            fail(QStringLiteral("\"%1\" does not fit 64 bits.").arg(QLatin1String(key)));
        return qint64(u);
    }
    // Floats such as 1.0 or 1e3 fail here; negative integer tokens pass through to the signed
    // read.
    if (!value.is_number_integer())
        fail(QStringLiteral("\"%1\" is not an integer.").arg(QLatin1String(key)));
    return value.get<std::int64_t>();
}

// The members newer releases add; a note without them is as older releases wrote it.
void readAdded(const nlohmann::json &element, ReviewNote &note)
{
    if (const auto end = element.find("end"); end != element.end()) {
        note.end = readTime(*end, "end");
        // An end equal to the time is accepted; only an earlier one fails.
        if (*note.end < note.time)
            fail(QStringLiteral("\"end\" is before \"time\"."));
    }
    if (const auto done = element.find("done"); done != element.end()) {
        if (!done->is_boolean())
            fail(QStringLiteral("\"done\" is not true or false."));
        note.done = done->get<bool>();
    }
    if (const auto author = element.find("author"); author != element.end()) {
        if (!author->is_string())
            fail(QStringLiteral("\"author\" is not a string."));
        note.author = QString::fromStdString(author->get_ref<const std::string &>());
        // The limit counts UTF-16 units after decoding from UTF-8, not bytes.
        if (note.author.size() > maxAuthorLength)
            fail(QStringLiteral("\"author\" is too long."));
    }
}

} // namespace

ReviewNotes decodeNotes(const QByteArray &bytes)
{
    // Parsing without exceptions: a discarded value marks any syntax error, invalid UTF-8 included.
    const nlohmann::json document = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    // The null callback and disabled exceptions make a syntax error come back as a discarded value
    // rather than a throw.
    if (document.is_discarded())
        fail(QStringLiteral("it is not well-formed JSON."));
    if (!document.is_array())
        fail(QStringLiteral("the top level is not an array."));
    ReviewNotes notes;
    notes.reserve(qsizetype(document.size()));
    for (const nlohmann::json &element : document) {
        if (!element.is_object())
            fail(QStringLiteral("a note is not an object."));
        // All three keys are looked up before any of their values is checked, so a missing key is
        // reported ahead of a wrong type.
        const nlohmann::json &id = member(element, "id");
        const nlohmann::json &time = member(element, "time");
        const nlohmann::json &text = member(element, "text");
        if (!text.is_string())
            fail(QStringLiteral("\"text\" is not a string."));
        // A braced list evaluates left to right, so a bad id is reported before a bad time.
        ReviewNote note{readId(id), readTime(time), QString::fromStdString(text.get_ref<const std::string &>())};
        // The optional keys are read only after the time is known, since "end" is checked against
        // it.
        readAdded(element, note);
        notes.append(std::move(note));
    }
    return notes;
}
