#include "text/whole_number.h"

#include <charconv>
#include <system_error>

namespace palumo::text {

// std::from_chars reads exactly this form: it takes no "+" and no leading space, and a "-" only
// for a signed type.
template <typename Whole>
std::optional<Whole> WholeNumber(std::string_view text, Whole min, Whole max) {
    Whole number{};
    const char* const end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, number);
    if (result.ec != std::errc() || result.ptr != end || number < min || number > max) {
        return std::nullopt;
    }
    return number;
}

template std::optional<int> WholeNumber(std::string_view, int, int);
template std::optional<unsigned long> WholeNumber(std::string_view, unsigned long, unsigned long);

}  // namespace palumo::text
