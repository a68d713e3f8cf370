#include "measurement_geometry.h"

namespace sim {

namespace {

struct Angle {
    const char* name;
    double aspecularDegrees;
};

// The usual set of a multi-angle instrument for effect paints: close to the gloss for the
// brightness of the flakes, far from it for the flop.
const Angle kAngles[kAngleCount] = {
    {"45as15", 15.0}, {"45as25", 25.0}, {"45as45", 45.0}, {"45as75", 75.0}, {"45as110", 110.0},
};

const int kFirstWavelength = 400;
const int kWavelengthStep = 10;

}  // namespace

bool IsAngleIndex(int index) { return index >= 0 && index < kAngleCount; }

bool IsWavelengthIndex(int index) { return index >= 0 && index < kWavelengthCount; }

const char* AngleName(int index) { return kAngles[index].name; }

double AspecularDegrees(int index) { return kAngles[index].aspecularDegrees; }

int Wavelength(int index) { return kFirstWavelength + kWavelengthStep * index; }

}  // namespace sim
