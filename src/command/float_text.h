// A float written as printf's "%.<digits>g" writes it in the classic locale, whatever the host's
// locale, and quickly: replies carry whole spectra of them. Exact integer arithmetic for the
// floats from 2^-40 to 2^40, std::to_chars for the others.
#pragma once

#include <string>

namespace palumo::plugin {

std::string GeneralFloatText(float value, int digits);

}  // namespace palumo::plugin
