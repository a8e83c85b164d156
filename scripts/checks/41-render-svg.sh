#!/usr/bin/env bash
# kurvix-render's SVG pictures: well-formed, and rasterised at 1:1 by rsvg-convert equal to the
# PNG pictures but for the anti-aliasing along the curve. The suite skips these when the tools
# are missing; here they are installed and required.
set -euo pipefail
"$KURVIX_ROOT/scripts/install-deps.sh" packages librsvg2-bin python3
tests=$KURVIX_ROOT/build/tests/scene/kurvix_scene_tests
filter='Scenes/SvgPicture.*:SvgDocument.*'
# A filter that matches no test would pass.
"$tests" --gtest_filter="$filter" --gtest_list_tests | grep '^  ' >/dev/null ||
  { echo "no test matches $filter in $tests"; exit 1; }
KURVIX_SVG_TOOLS_REQUIRED=1 "$tests" --gtest_filter="$filter"
