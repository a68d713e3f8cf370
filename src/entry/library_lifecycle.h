// What the library does when the process loads and unloads it; the platform's entry code calls
// these with the path of the library file.
#pragma once

namespace palumo::plugin {

void OnProcessAttach(const char* modulePath);
void OnProcessDetach();

}  // namespace palumo::plugin
