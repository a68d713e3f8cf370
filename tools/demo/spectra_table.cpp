/*
 * Prints spectra side by side: a header of angle names, then one row per wavelength, with each
 * angle's values split at the spectrum separator. The rows run to the longest spectrum, and
 * shorter columns print blank there. Row r is labelled 400 + 10·r nm, so row 30 reads 700.
 */
#include "spectra_table.h"

#include <iomanip>

#include "palumo/protocol.h"
#include "text/split.h"

namespace {

const int kFirstWavelength = 400;
const int kWavelengthStep = 10;
const int kColumnWidth = 10;

}  // namespace

void PrintSpectraTable(std::ostream& out, const std::vector<AngleSpectrum>& spectra) {
    std::vector<std::vector<std::string>> columns;
    std::size_t rows = 0;
    out << std::setw(6) << "nm";
    for (const AngleSpectrum& spectrum : spectra) {
        out << std::setw(kColumnWidth) << spectrum.angle;
        columns.push_back(palumo::text::Split(spectrum.values, PALUMO_SPECTRUM_SEPARATOR));
        if (columns.back().size() > rows) rows = columns.back().size();
    }
    out << '\n';
    for (std::size_t row = 0; row < rows; ++row) {
        out << std::setw(6) << kFirstWavelength + kWavelengthStep * static_cast<int>(row);
        for (const std::vector<std::string>& column : columns) {
            out << std::setw(kColumnWidth) << (row < column.size() ? column[row] : "");
        }
        out << '\n';
    }
}
