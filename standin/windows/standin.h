#pragma once
// The link between the stand-in ScriptHookRDR2.dll and the runner that plays the game.
// The DLL exports the host's six functions and forwards each call to the runner, which binds
// its callbacks before it loads the plug-in.

#include <cstdint>

struct StandinCallbacks {
  void (*scriptRegister)(void* module, void (*script)());
  void (*scriptUnregister)(void* module);
  void (*scriptWait)(unsigned long milliseconds);
  void (*nativeInit)(std::uint64_t hash);
  void (*nativePush64)(std::uint64_t value);
  std::uint64_t* (*nativeCall)();
};

extern "C" __declspec(dllimport) void standinBind(const StandinCallbacks* callbacks);
