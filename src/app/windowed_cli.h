// AddWindowedOptions: the command-line options of the windowed run. Included by main.cpp only:
// CLI11 costs seconds of compile time in every file that includes it.
#pragma once

#include <CLI/CLI.hpp>

#include "app/windowed.h"

// Binds the window options to CLI11, which writes parsed values straight into the caller's struct.
// That struct must therefore outlive the parse, and an option not given keeps the default it
// already had. ToWindowRunOptions later repeats the numeric limits and checks what spans two
// options.
inline void AddWindowedOptions(CLI::App& app, WindowedOptions& options) {
  app.add_option("--width", options.width, "Window width in points (portrait 540 by default)")
      ->check(CLI::Range(64, 16384));
  app.add_option("--height", options.height, "Window height in points (960 by default)")
      ->check(CLI::Range(64, 16384));
  app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles)");
  app.add_flag("--no-vsync", options.noVsync, "Do not wait for the display's refresh");
  // One value per flag, so repeats build the list: --screenshot a.png --at 1 --screenshot b.png
  // --at 2 pairs a.png with 1 and b.png with 2.
  app.add_option("--screenshot", options.screenshotPaths, "Write a PNG of the frame at the matching --at time")
      ->allow_extra_args(false);
  // Negative or non-finite times are rejected later, in ToWindowRunOptions.
  app.add_option("--at", options.screenshotTimes, "Seconds of run time for the matching --screenshot")
      ->allow_extra_args(false);
  app.add_option("--input", options.inputScript, "Play a script of timed pointer and key events")
      ->check(CLI::ExistingFile);
  app.add_option("--exit-at", options.exitAt, "Close the window after this many seconds of run time")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--stats", options.stats, "Print draw calls and CPU frame time (mean, p95) at exit");
  app.add_option("--frame-time", options.frameTime,
                 "Count every frame as this many seconds whatever the wall clock (automation on slow GL)")
      ->check(CLI::Range(0.0, 0.25));
#if defined(SKYHULL_DEV_TOOLS)
  app.add_flag("--fill-fleets", options.fillFleets,
               "Development: fill every fleet, bots included, to its full size when the match starts");
#endif
}
