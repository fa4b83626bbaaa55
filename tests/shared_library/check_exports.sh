#!/usr/bin/env bash
# Fails when the shared library exports anything but the public API: the classes of
# include/tivaro/ and the platform types a host drives (see include/tivaro/host_navigation.hpp).
set -euo pipefail
library="$1"
public='tivaro::(Tivaro|TivaroDelegate|TivaroAppearance|TivaroColorScheme|TVKDynamicColor|TivaroObjcOAuthToken|platform::(Node|HostNavigation|ViewHost|MainQueue|Cancellable))\b|tivaro::platform::(mainQueue|mainScheduler|isMainThread)\(\)'
# Type identities the compiler may export for internal types on its own (std::any's manager of a
# stored type, an enumeration's typeinfo) describe no entry point; the linker's version script
# keeps them local, and they are not counted here either.
exported="$(nm -D --defined-only -C "$library" | cut -d' ' -f3- |
  grep -Ev '^std::any::_Manager_(external|internal)<|^typeinfo (name )?for tivaro::' || true)"
count="$(grep -c . <<<"$exported" || true)"
stray="$(grep -Ev "$public" <<<"$exported" || true)"
if [ -n "$stray" ]; then
  echo "exported but not public:" >&2
  head -n 40 <<<"$stray" >&2
  exit 1
fi
if ! grep -q 'tivaro::Tivaro::shared()' <<<"$exported"; then
  echo "the public API is missing from the exports" >&2
  exit 1
fi
echo "$count exported symbols, all public"
