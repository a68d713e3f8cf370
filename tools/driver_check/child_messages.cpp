/*
 * Encodes and decodes the line protocol between the checking child and its parent. Each message is
 * one line: a kind letter, then tab-separated fields, escaped so that tabs, newlines and
 * backslashes in driver texts cannot split a field or a line. The child writes with the four
 * builders. The parent reads each line with ParseChildMessage, which accepts only the field count
 * of each kind and throws on anything else, including a bad time or verdict name.
 */
#include "child_messages.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "text/whole_number.h"

namespace {

// A message is its kind's letter, then its fields, each after a tab. Fields escape "\", tab and
// newline, so that any text fits.
const char kCallStarted = 'S';
const char kCallEnded = 'E';
const char kRow = 'R';
const char kSessionEnd = 'D';
const char kSeparator = '\t';
const std::size_t kRowFields = 5;
const Verdict kVerdicts[] = {Verdict::kOk, Verdict::kFail, Verdict::kSkipped, Verdict::kCrash,
                             Verdict::kTimeout};

// Each backslash is doubled, so an input of backslash then t becomes two backslashes then t and
// reads back as itself, not as a tab.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == kSeparator) {
            escaped += "\\t";
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string Unescaped(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        if (++i == text.size()) throw std::runtime_error("a message field ends in \"\\\"");
        // Any other escaped character stands for itself, so a doubled backslash gives one
        // backslash.
        plain += text[i] == 't' ? kSeparator : text[i] == 'n' ? '\n' : text[i];
    }
    return plain;
}

std::string Message(char kind, const std::vector<std::string>& fields) {
    std::string message(1, kind);
    // A message without fields is just its letter and the newline, as in "E\n" from
    // CallEndedMessage.
    for (const std::string& field : fields) message += kSeparator + Escaped(field);
    return message + '\n';
}

// The fields after the kind's letter.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    // Without a tab right after the letter there are no fields, so a bare "R" or "S" matches no
    // kind and is refused.
    if (line.size() < 2 || line[1] != kSeparator) return fields;
    // Splitting on raw tabs works because Escaped never leaves one. "R\ta\t\tx" gives "a", "" and
    // "x", since empty fields are kept.
    for (std::string::size_type start = 2;;) {
        const std::string::size_type end = line.find(kSeparator, start);
        fields.push_back(Unescaped(line.substr(start, end - start)));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

std::int64_t ParseMicroseconds(const std::string& text) {
    // More than the longest limit (an hour) wherever unsigned long has only 32 bits.
    const auto microseconds = palumo::text::WholeNumber<unsigned long>(text);
    if (!microseconds) throw std::runtime_error("not a time: \"" + text + "\"");
    return static_cast<std::int64_t>(*microseconds);
}

Verdict ParseVerdict(const std::string& name) {
    for (const Verdict verdict : kVerdicts) {
        if (name == VerdictName(verdict)) return verdict;
    }
    throw std::runtime_error("no verdict is called \"" + name + "\"");
}

}  // namespace

std::string CallStartedMessage(const std::string& call, const std::string& onCrash) {
    return Message(kCallStarted, {call, onCrash});
}

std::string CallEndedMessage() { return Message(kCallEnded, {}); }

std::string RowMessage(const CheckRow& row) {
    // An empty third field stands for a row without a time, and ParseChildMessage leaves
    // microseconds empty for it.
    return Message(kRow,
                   {row.call, row.result, row.microseconds ? std::to_string(*row.microseconds) : "",
                    VerdictName(row.verdict), row.reason});
}

std::string SessionEndMessage(const std::string& token) { return Message(kSessionEnd, {token}); }

ChildMessage ParseChildMessage(const std::string& line) {
    const std::vector<std::string> fields = Fields(line);
    const char kind = line.empty() ? '\0' : line[0];
    ChildMessage message{};
    // kCallEnded must be the bare letter; an "E" with anything after it is refused.
    if (kind == kCallEnded && line.size() == 1) {
        message.kind = ChildMessage::Kind::kCallEnded;
    } else if (kind == kCallStarted && fields.size() == 2) {
        message.kind = ChildMessage::Kind::kCallStarted;
        message.call = fields[0];
        message.onCrash = fields[1];
    } else if (kind == kSessionEnd && fields.size() == 1) {
        message.kind = ChildMessage::Kind::kSessionEnd;
        message.token = fields[0];
    } else if (kind == kRow && fields.size() == kRowFields) {
        message.kind = ChildMessage::Kind::kRow;
        message.row.call = fields[0];
        message.row.result = fields[1];
        if (!fields[2].empty()) message.row.microseconds = ParseMicroseconds(fields[2]);
        // Verdicts travel as their VerdictName text and are matched back against kVerdicts.
        message.row.verdict = ParseVerdict(fields[3]);
        message.row.reason = fields[4];
    } else {
        throw std::runtime_error("not a message of the checking process: \"" + line + "\"");
    }
    return message;
}
