// The colour samples the simulation can put under the instrument, and what they reflect.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "measurement_geometry.h"

namespace sim {

// Reflectance in percent at every wavelength of one angle, and at every angle of one measurement.
using Spectrum = std::array<float, kWavelengthCount>;
using Reading = std::array<Spectrum, kAngleCount>;

// The built-in samples, in the order they are offered.
std::vector<std::string> SampleNames();

// What the named sample (one of SampleNames()) reflects. With ultraviolet light reaching it, an
// optically brightened sample shows its fluorescence as extra reflectance in the blue.
Reading ReflectanceOf(const std::string& sample, bool ultravioletIncluded);

}  // namespace sim
