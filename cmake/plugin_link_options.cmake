# How the programs players get are linked: the plug-in DLL and the settings check. The PE check's
# well-formed fixture links as the plug-in does, so the check is proven against the flags that
# actually ship.
set(RENT_SHIPPED_LINK_OPTIONS
  # Players have no MinGW runtime DLLs: the C++ runtime goes into the program.
  -static -static-libgcc -static-libstdc++
  -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat
  # Same sources, same bytes: no link time stamp in the headers.
  -Wl,--no-insert-timestamp
  -s)
set(RENT_PLUGIN_LINK_OPTIONS ${RENT_SHIPPED_LINK_OPTIONS}
  # GNU ld exports every symbol of a DLL that marks none; the plug-in exports nothing.
  -Wl,--exclude-all-symbols
  # MinGW's driver links a DLL with --enable-auto-image-base, which derives the preferred load
  # address from a hash of the output's full path: the same sources built in another directory
  # gave another DLL. A fixed default keeps the bytes a function of the sources alone; the
  # loader relocates the plug-in anyway (ASLR).
  -Wl,--disable-auto-image-base)
