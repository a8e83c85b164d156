#!/usr/bin/env bash
# kurvix-render's SVG pictures: well-formed, and rasterised at 1:1 by rsvg-convert equal to the
# PNG pictures but for the anti-aliasing along the curve. The suite skips these when the tools
# are missing; here they are installed and required.
set -euo pipefail
"$KURVIX_ROOT/scripts/install-deps.sh" packages librsvg2-bin python3
KURVIX_SVG_TOOLS_REQUIRED=1 "$KURVIX_ROOT/build/tests/scene/kurvix_scene_tests" \
  --gtest_filter='Scenes/SvgPicture.*:SvgDocument.*'
