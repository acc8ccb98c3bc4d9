#pragma once
// The plug-in's module state as a fresh load of the DLL leaves it, for the native build, where
// the plug-in's code is linked into the test and never loaded again.

#include <string>

// Gives every module variable the value it held when the program started: the value its
// definition in src/ gives it, which is what LoadLibrary gives the DLL's copy.
void giveFreshLoadState();

// The bytes of every module variable, one after the other in a fixed order.
std::string moduleStateBytes();
