#pragma once

#include <ostream>
#include <string>
#include <vector>

// One measured spectrum: the angle's name and the reply value of "GetSpectralDataAll".
struct AngleSpectrum {
    std::string angle;
    std::string values;
};

// Prints the spectra side by side: one row per wavelength (400 nm upwards in steps of 10 nm),
// one column of reflectance values in percent per angle.
void PrintSpectraTable(std::ostream& out, const std::vector<AngleSpectrum>& spectra);
