#include "sample_spectra.h"

#include <cmath>

namespace sim {

namespace {

double Bell(double nanometres, double centre, double width) {
    const double distance = (nanometres - centre) / width;
    return std::exp(-0.5 * distance * distance);
}

// A smooth step from 0 to 1 around edge, as the absorption edge of a pigment.
double Step(double nanometres, double edge, double width) {
    return 1.0 / (1.0 + std::exp(-(nanometres - edge) / width));
}

double Ramp(double nanometres) { return (nanometres - 400.0) / 300.0; }

double RedBody(double nm) {
    return 4.0 + 3.0 * Bell(nm, 400.0, 25.0) + 52.0 * Step(nm, 600.0, 14.0);
}
double BlueBody(double nm) {
    return 5.0 + 36.0 * Bell(nm, 455.0, 40.0) + 10.0 * Step(nm, 685.0, 12.0);
}
double WhiteBody(double nm) { return 84.0 + 4.0 * Step(nm, 420.0, 15.0); }
double BlackBody(double nm) { return 3.0 + Ramp(nm); }
double SilverBody(double nm) { return 38.0 + 4.0 * Ramp(nm); }

struct SampleModel {
    const char* name;
    // The pigmented layer's reflectance seen away from the gloss, in percent.
    double (*body)(double nanometres);
    // 0 for a solid colour, towards 1 the more of the light aluminium flakes reflect: they are
    // bright near the gloss angle and dark far from it (the flop of a metallic paint).
    double flakeShare;
    // Peak of the fluorescence of an optical brightener, in percent; 0 for none.
    double brightener;
};

const SampleModel kSamples[] = {
    // A brightened solid white, as the white of a paper or a plastic.
    {"White", WhiteBody, 0.0, 9.0},
    // A solid black, slightly rising towards the red.
    {"Black", BlackBody, 0.0, 0.0},
    // A red metallic: red pigment with a fair share of flakes.
    {"Red", RedBody, 0.6, 0.0},
    // A blue metallic.
    {"Blue", BlueBody, 0.5, 0.0},
    // A silver: almost all flakes, strongest flop, nearly neutral.
    {"Silver", SilverBody, 0.9, 0.0},
};

const SampleModel& ModelOf(const std::string& name) {
    for (const SampleModel& model : kSamples) {
        if (name == model.name) return model;
    }
    return kSamples[0];
}

double FlakeGain(double aspecularDegrees, double flakeShare) {
    return 1.0 - flakeShare + flakeShare * 1.8 * std::exp(-(aspecularDegrees - 15.0) / 30.0);
}

// The spectrally flat surface reflection that every glossy sample adds close to the gloss angle.
double SurfaceGloss(double aspecularDegrees) {
    return 2.0 * std::exp(-(aspecularDegrees - 15.0) / 10.0);
}

}  // namespace

std::vector<std::string> SampleNames() {
    std::vector<std::string> names;
    for (const SampleModel& model : kSamples) names.push_back(model.name);
    return names;
}

Reading ReflectanceOf(const std::string& sample, bool ultravioletIncluded) {
    const SampleModel& model = ModelOf(sample);
    const double brightener = ultravioletIncluded ? model.brightener : 0.0;
    Reading reading;
    for (int angle = 0; angle < kAngleCount; ++angle) {
        const double gain = FlakeGain(AspecularDegrees(angle), model.flakeShare);
        const double gloss = SurfaceGloss(AspecularDegrees(angle));
        for (int index = 0; index < kWavelengthCount; ++index) {
            const double nm = Wavelength(index);
            const double body = model.body(nm) + brightener * Bell(nm, 440.0, 18.0);
            reading[angle][index] = static_cast<float>(body * gain + gloss);
        }
    }
    return reading;
}

}  // namespace sim
