#!/usr/bin/env bash
# The module as a host project takes it: installed into a prefix of its own, then used from there.
#   installed_package_test.sh install BUILD_DIR WORK_DIR
#       cmake --install of the build into WORK_DIR/prefix (the other modes' fixture), with the
#       shared library under its versioned names
#   installed_package_test.sh headers WORK_DIR CXX SOURCE_DIR
#       every installed header compiles on its own with the prefix as the only include folder, and
#       reaches no header of the libraries the module keeps inside (ICU, Pango, Cairo, curl, ...)
#       nor of the source tree
#   installed_package_test.sh find-package WORK_DIR CXX EXAMPLE_DIR SANDBOX [LAUNCHER]
#       the example host, copied out of the source tree, configured with find_package against the
#       prefix alone, built, and run against the fake platform: it must exit 0 and save a PNG
#   installed_package_test.sh pkg-config WORK_DIR CXX EXAMPLE_DIR SANDBOX
#       the same with `c++ minimal_host.cpp $(pkg-config --cflags --libs tivaro libcurl)`
#   installed_package_test.sh compile WORK_DIR CXX EXAMPLE_DIR [LAUNCHER]
#       the example host configured with find_package by another compiler than the one that built
#       the prefix, and its object compiled: the example sets no C++ standard, so the headers
#       compile only through the one the package's targets ask for. Not linked: a sanitized build
#       links only with the compiler that made it.
set -uo pipefail
mode="$1"
shift

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the fake platform, runs HOST against it and checks that it exits 0 and writes a PNG.
run_against_sandbox() {
  local sandbox="$1" host="$2" png="$3" out="$4"
  rm -f "$png"
  "$sandbox" >"$out" 2>&1 &
  local pid=$!
  # The fake platform is ended on every way out, by its process id.
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null" EXIT
  local url=""
  for _ in $(seq 100); do
    url="$(sed -n 's/^tivaro-sandbox listening on //p' "$out")"
    [ -n "$url" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$url" ] || { cat "$out" >&2; fail "the fake platform did not start"; }
  "$host" "$url" "$png"
  local rc=$?
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  trap - EXIT
  [ "$rc" -eq 0 ] || fail "$(basename "$host") exited with $rc"
  [ "$(head -c 8 "$png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no PNG at $png"
  echo "$(basename "$host"): exit 0, $(stat -c %s "$png") bytes of PNG"
}

case "$mode" in
  install)
    build="$1" work="$2"
    rm -rf "$work"
    mkdir -p "$work"
    cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
    # Hosts record the major version: libtivaro.so.1, a link to the library of the full version.
    lib="$(dirname "$(find "$work/prefix" -name 'libtivaro.so.1.0.0' | head -1)")"
    [ "$(readlink "$lib/libtivaro.so.1")" = libtivaro.so.1.0.0 ] || fail "libtivaro.so.1 is no link to libtivaro.so.1.0.0"
    readelf -d "$lib/libtivaro.so.1.0.0" | grep -q 'SONAME.*\[libtivaro\.so\.1\]' || fail "SONAME is not libtivaro.so.1"
    echo "installed $(grep -c . "$work/install.log") files into $work/prefix"
    ;;

  headers)
    work="$1" cxx="$2" source="$3"
    prefix="$work/prefix"
    out="$work/headers"
    rm -rf "$out" && mkdir -p "$out"
    headers="$(cd "$prefix/include" && find . -name '*.hpp' | sed 's#^\./##' | sort)"
    [ -n "$headers" ] || fail "no headers installed"
    # One translation unit per header, -H listing every header it reaches.
    export cxx prefix out
    xargs -P "$(nproc)" -I{} sh -c '
      log="$out/$(echo "{}" | tr / _).log"
      echo "#include <{}>" | "$cxx" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -H -I"$prefix/include" \
        -x c++ - >"$log" 2>&1 || { echo "does not compile alone: {}"; sed "/^\.* \//d" "$log" | head -20; }
    ' <<<"$headers" >"$out/failures.txt"
    [ -s "$out/failures.txt" ] && { cat "$out/failures.txt"; fail "headers"; }
    hidden='/(unicode|pango-1\.0|cairo|glib-2\.0|harfbuzz|freetype2|fontconfig|librsvg-2\.0|curl|openssl|httplib|gtest)/|nlohmann/json\.hpp'
    leaks="$(cat "$out"/*.log | sed -n 's/^\.* //p' | sort -u | grep -E "$hidden|^$source/(src|include)/")"
    [ -z "$leaks" ] || { echo "$leaks"; fail "installed headers reach hidden or source-tree headers"; }
    echo "$(grep -c . <<<"$headers") installed headers compile alone"
    ;;

  find-package | pkg-config)
    work="$1" cxx="$2" example="$3" sandbox="$4" launcher="${5:-}"
    prefix="$work/prefix"
    dir="$work/$mode"
    rm -rf "$dir" && mkdir -p "$dir"
    # A copy: nothing in the build may find its way back into the source tree.
    cp -r "$example" "$dir/source"
    if [ "$mode" = find-package ]; then
      cmake -S "$dir/source" -B "$dir/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
        ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; fail "configure"; }
      grep -q "TivaroSDK_DIR:PATH=$prefix/" "$dir/build/CMakeCache.txt" || fail "TivaroSDK was not found in the prefix"
      cmake --build "$dir/build" >"$dir/build.log" 2>&1 || { cat "$dir/build.log"; fail "build"; }
      host="$dir/build/minimal_host"
    else
      export PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name tivaro.pc | head -1)")"
      flags="$(pkg-config --cflags --libs tivaro libcurl)" || fail "pkg-config"
      host="$dir/minimal_host"
      # shellcheck disable=SC2086
      "$cxx" -std=c++20 "$dir/source/minimal_host.cpp" -o "$host" $flags >"$dir/build.log" 2>&1 ||
        { cat "$dir/build.log"; fail "build"; }
      export LD_LIBRARY_PATH="$(dirname "$(find "$prefix" -name 'libtivaro.so.1' | head -1)")"
    fi
    run_against_sandbox "$sandbox" "$host" "$dir/first-screen.png" "$dir/sandbox.log"
    ;;

  compile)
    work="$1" cxx="$2" example="$3" launcher="${4:-}"
    prefix="$work/prefix"
    dir="$work/compile-$(basename "$cxx")"
    rm -rf "$dir" && mkdir -p "$dir"
    cp -r "$example" "$dir/source"
    cmake -S "$dir/source" -B "$dir/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
      ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; fail "configure"; }
    grep -q "TivaroSDK_DIR:PATH=$prefix/" "$dir/build/CMakeCache.txt" || fail "TivaroSDK was not found in the prefix"
    object=CMakeFiles/minimal_host.dir/minimal_host.cpp.o
    cmake --build "$dir/build" --target "$object" >"$dir/build.log" 2>&1 || { cat "$dir/build.log"; fail "compile with $cxx"; }
    [ -s "$dir/build/$object" ] || fail "no object at $dir/build/$object"
    echo "minimal_host.cpp compiles with $("$cxx" --version | head -1)"
    ;;

  *)
    fail "unknown mode $mode"
    ;;
esac
