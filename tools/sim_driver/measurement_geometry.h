// Where the simulated instrument looks: its viewing angles and the wavelengths it resolves.
#pragma once

namespace sim {

const int kAngleCount = 5;
const int kWavelengthCount = 31;

bool IsAngleIndex(int index);
bool IsWavelengthIndex(int index);

// The angle's name: illumination at 45 degrees, then "as" and the aspecular viewing angle, e.g.
// "45as15". Requires IsAngleIndex(index).
const char* AngleName(int index);
// How far the viewing direction lies from the specular reflection, in degrees.
double AspecularDegrees(int index);
// In nanometres: 400, 410, ..., 700. Requires IsWavelengthIndex(index).
int Wavelength(int index);

}  // namespace sim
