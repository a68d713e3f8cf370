// Where a local program finds the plug-in: beside itself, as the build tree and the Windows
// packages have it, else where the packages install it as seen from the installed program.
#pragma once

#include <string>

// The folder of the running program's own file, with a trailing separator; "" when the operating
// system cannot tell (the current folder).
std::string ProgramFolder();

// The plug-in's file name on this platform.
std::string PluginFileName();

// The plug-in beside the program when it is there, else the installed one (which may be missing
// too: loading it then says where it was looked for).
std::string DefaultPluginPath();
