#!/usr/bin/env python3
"""Writes the interface's plates into content/sprites/ui/: the panel, the button, the HUD plate,
the on-screen control disc and the HUD's round button, in the world's look (rounded shapes, a dark outline, a lit top,
a darker lip at the bottom).

The panel and the HUD plate keep their own colours; the button and the disc are drawn in greys so
an Image's colour tints them to any hue (the face shows the tint, the lip and the outline darker
shades of it). Panels, plates and buttons are nine-sliced in the prefabs: every detail that must
not stretch sits inside the corners' band (the SLICE numbers below, which the prefabs repeat as
the Image "slice"). Rerun after a change:

    python3 tools/art/make_ui.py [--out content/sprites/ui]
"""

import argparse
import os

SLICE = {"panel": 44, "button": 36, "plate": 34}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def panel():
    # Deep sky blue with a pale rim and a thick navy outline; the bottom lip is thicker, so the
    # panel sits like a tile of the world.
    return svg(160, 160, """  <defs>
    <linearGradient id="body" x1="0" y1="10" x2="0" y2="150" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#4f9be6"/>
      <stop offset="1" stop-color="#2f68bd"/>
    </linearGradient>
  </defs>
  <rect x="2" y="2" width="156" height="156" rx="40" fill="#1a3566"/>
  <rect x="8" y="7" width="144" height="141" rx="34" fill="url(#body)"/>
  <rect x="14" y="13" width="132" height="129" rx="28" fill="none" stroke="#a9d4ff" stroke-opacity="0.55" stroke-width="3"/>
  <rect x="22" y="18" width="116" height="12" rx="6" fill="#ffffff" fill-opacity="0.18"/>
""")


def button():
    # Greys for tinting: outline 0.2, lip 0.6, face 0.88, gloss 1.
    return svg(160, 120, """  <rect x="2" y="2" width="156" height="116" rx="32" fill="#333333"/>
  <rect x="7" y="7" width="146" height="106" rx="27" fill="#999999"/>
  <rect x="7" y="7" width="146" height="94" rx="27" fill="#e0e0e0"/>
  <rect x="19" y="12" width="122" height="18" rx="9" fill="#ffffff"/>
""")


def plate():
    # The HUD's counters: an opaque navy plate with a lit rim, so the sky never shows through.
    return svg(120, 120, """  <rect x="2" y="2" width="116" height="116" rx="30" fill="#12244a"/>
  <rect x="7" y="6" width="106" height="106" rx="25" fill="#24467e"/>
  <rect x="7" y="6" width="106" height="98" rx="25" fill="#2d5694"/>
  <rect x="12" y="11" width="96" height="88" rx="21" fill="none" stroke="#7fb2f0" stroke-opacity="0.6" stroke-width="3"/>
""")


def round_button():
    # The on-screen controls' disc: a see-through navy face inside a white ring (the Button's
    # pressed colour tints the ring).
    return svg(160, 160, """  <circle cx="80" cy="80" r="76" fill="#0f1c2e" fill-opacity="0.35"/>
  <circle cx="80" cy="80" r="70" fill="#22344d" fill-opacity="0.55" stroke="#ffffff" stroke-width="7"/>
  <path d="M 34 64 A 48 48 0 0 1 126 64" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="6" stroke-linecap="round"/>
""")


def hud_button():
    # The round buttons on the HUD and the panels' close buttons: the disc made opaque in the HUD
    # plate's navy, so the sky never shows through.
    return svg(160, 160, """  <circle cx="80" cy="80" r="76" fill="#12244a"/>
  <circle cx="80" cy="80" r="70" fill="#2d5694" stroke="#ffffff" stroke-width="7"/>
  <path d="M 34 64 A 48 48 0 0 1 126 64" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="6" stroke-linecap="round"/>
""")


SPRITES = {"panel.svg": panel, "button.svg": button, "plate.svg": plate, "round_button.svg": round_button,
           "hud_button.svg": hud_button}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "content", "sprites", "ui"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SPRITES.items():
        with open(os.path.join(args.out, name), "w", encoding="utf-8") as f:
            f.write(make())


if __name__ == "__main__":
    main()
