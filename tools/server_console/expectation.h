// What a script line expects of its reply: anything, exactly a text, a text at its start, or a
// regular expression matching the whole reply.
#pragma once

#include <regex>
#include <string>

class Expectation {
public:
    enum class Kind { Any, Exact, Prefix, Pattern };

    Expectation() = default;
    static Expectation Exact(std::string text);
    static Expectation Prefix(std::string text);
    // ECMAScript syntax; throws ScriptError when the pattern does not compile.
    static Expectation Pattern(const std::string& pattern);

    bool Matches(const std::string& reply) const;
    // For a failure message: "exactly OK|Hello", "starting with OK|", "matching OK\|[0-9]+".
    std::string Describe() const;

private:
    Expectation(Kind kind, std::string text);

    Kind kind_ = Kind::Any;
    std::string text_;
    std::regex pattern_;
};
