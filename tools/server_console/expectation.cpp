/*
 * Builds, tests and describes what a script line expects of a reply. Only patterns are compiled,
 * and only once, when the expectation is made; a default-made expectation accepts any reply.
 */
#include "expectation.h"

#include <utility>

#include "script_error.h"
#include "text_escapes.h"

Expectation::Expectation(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

Expectation Expectation::Exact(std::string text) { return {Kind::Exact, std::move(text)}; }

Expectation Expectation::Prefix(std::string text) { return {Kind::Prefix, std::move(text)}; }

Expectation Expectation::Pattern(const std::string& pattern) {
    Expectation expectation(Kind::Pattern, pattern);
    try {
        expectation.pattern_ = std::regex(pattern);
    } catch (const std::regex_error& error) {
        throw ScriptError("the pattern '" + pattern + "' does not compile: " + error.what());
    }
    return expectation;
}

bool Expectation::Matches(const std::string& reply) const {
    switch (kind_) {
        case Kind::Exact:
            return reply == text_;
        case Kind::Prefix:
            // For a reply shorter than text_, compare takes the whole reply and differs, so "OK"
            // does not match the prefix "OK|".
            return reply.compare(0, text_.size(), text_) == 0;
        case Kind::Pattern:
            return std::regex_match(reply, pattern_);
        case Kind::Any:
            break;
    }
    return true;
}

std::string Expectation::Describe() const {
    switch (kind_) {
        case Kind::Exact:
            return "exactly " + EncodeEscapes(text_);
        case Kind::Prefix:
            return "starting with " + EncodeEscapes(text_);
        case Kind::Pattern:
            // Patterns appear as written; only literal texts pass through EncodeEscapes.
            return "matching " + text_;
        case Kind::Any:
            break;
    }
    return "any reply";
}
