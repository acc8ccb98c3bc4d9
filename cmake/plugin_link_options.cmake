# How the plug-in DLL is linked: the release build uses these, and so does the PE check's
# well-formed fixture, so the check is proven against the flags that actually ship.
set(RENT_PLUGIN_LINK_OPTIONS
  # Players have no MinGW runtime DLLs: the C++ runtime goes into the plug-in.
  -static -static-libgcc -static-libstdc++
  # GNU ld exports every symbol of a DLL that marks none; the plug-in exports nothing.
  -Wl,--exclude-all-symbols
  -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat
  # Same sources, same bytes: no link time stamp in the headers.
  -Wl,--no-insert-timestamp
  # MinGW's driver links a DLL with --enable-auto-image-base, which derives the preferred load
  # address from a hash of the output's full path: the same sources built in another directory
  # gave another DLL. A fixed default keeps the bytes a function of the sources alone; the
  # loader relocates the plug-in anyway (ASLR).
  -Wl,--disable-auto-image-base
  -s)
