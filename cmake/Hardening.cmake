# Debian's hardening flags (what `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives
# on Debian 12) for optimised builds: checked string and memory functions, stack protector,
# format checks, and a read-only relocation table bound at start-up. Position-independent
# executables come with Debian's compiler and with Qt's own requirement.
#
# _FORTIFY_SOURCE needs optimisation, so Debug builds go without it; sanitizer and fuzz builds
# too, as the fortified functions bypass AddressSanitizer's checks.

option(PICPOPUP_HARDEN "Debian's hardening flags in optimised builds" ON)

if(PICPOPUP_HARDEN AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32 AND NOT APPLE)
  set(picpopup_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  if(NOT PICPOPUP_SANITIZE AND NOT PICPOPUP_FUZZ)
    # -U first: a _FORTIFY_SOURCE that the caller's flags already set is replaced, not redefined.
    add_compile_options("$<${picpopup_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  add_compile_options("$<${picpopup_optimised}:-fstack-protector-strong;-Wformat;-Werror=format-security>")
  add_link_options("$<${picpopup_optimised}:LINKER:-z,relro;LINKER:-z,now>")
endif()
