#pragma once
// rentsim's runs on the real plug-in: the simulation engine (standin/simulation) playing days
// on the DLL loaded with LoadLibrary, as the runner plays scenarios.

// runner.exe --rentsim FOLDER PLUGIN_FOLDER; see rentsim_mode.cpp.
int rentsimMode(int argc, wchar_t** argv);
