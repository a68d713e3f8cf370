// Refers to the dependency, so that the driver imports it.
extern "C" __declspec(dllimport) int DriverDependencyAnswer();

extern "C" __declspec(dllexport) int DependentDriverAnswer() { return DriverDependencyAnswer(); }
