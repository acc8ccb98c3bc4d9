#pragma once
// The script host's six functions, as the plug-in calls them.
//
// The host library exports them under MSVC x64 type-decorated C++ names, listed once in
// host_names.txt. On Windows each declaration carries an assembler label with that exact name,
// so the linker binds the import and nothing else; the native build links a test double that
// defines the plain names. None of the functions returns a status.

#include <cstdint>

#if defined(_WIN32)
#include "host/host_names.h"  // made by the build from host_names.txt
#define RENT_HOST_SYMBOL(function) __asm__("\"" RENT_HOST_NAME_##function "\"")
#else
#define RENT_HOST_SYMBOL(function)
#endif

// The HINSTANCE of the plug-in module, as its entry point received it.
using ModuleHandle = void*;
// A script function: takes nothing, returns nothing, and in the plug-in's case never returns.
using ScriptFunction = void (*)();

extern "C" {

// Registers `script` for `module`. Returns without running it; the host calls it later, in
// a script context of its own, and keeps running it as long as it keeps calling scriptWait.
void scriptRegister(ModuleHandle module, ScriptFunction script) RENT_HOST_SYMBOL(scriptRegister);

// Stops running the script registered for `module` (the same handle that was registered).
void scriptUnregister(ModuleHandle module) RENT_HOST_SYMBOL(scriptUnregister);

// Suspends the script for `milliseconds` while the game runs on. 0 gives the host one turn.
// The parameter is the platform's unsigned long, 32 bits on Windows.
void scriptWait(std::uint32_t milliseconds) RENT_HOST_SYMBOL(scriptWait);

// Begins a call of the native named by `hash`.
void nativeInit(std::uint64_t hash) RENT_HOST_SYMBOL(nativeInit);

// Appends one 64-bit argument value to the call begun, first argument first.
void nativePush64(std::uint64_t value) RENT_HOST_SYMBOL(nativePush64);

// Runs the native. The returned slot holds its result until the next host call, no longer.
std::uint64_t* nativeCall() RENT_HOST_SYMBOL(nativeCall);

}  // extern "C"
