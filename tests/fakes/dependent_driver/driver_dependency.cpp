// The library the dependent driver imports: it only has to be found.
extern "C" __declspec(dllexport) int DriverDependencyAnswer() { return 1; }
