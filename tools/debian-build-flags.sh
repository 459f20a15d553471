# Sourced by tools/build.sh and tools/build-deb.sh: sets debian_build_flags to the CMake
# options that build with Debian's flags for packages, hardening included (fortify, stack
# protector, read-only relocations, immediate binding). Empty where dpkg-buildflags is
# missing, so the build works off Debian too.
debian_build_flags=()
if command -v dpkg-buildflags >/dev/null 2>&1; then
  # dpkg-buildflags maps the folder it runs in to "." in the debug information.
  flags() { (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
  # CMake has no variable for the preprocessor's flags: they go with the compiler's.
  debian_build_flags=(
    "-DCMAKE_CXX_FLAGS=$(flags CPPFLAGS) $(flags CXXFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)"
  )
  unset -f flags
fi
