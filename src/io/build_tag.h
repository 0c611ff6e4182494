#pragma once
// Names the log, personality and learn files and appears in the banner and greeting.

inline constexpr char BUILD_TAG[] = "4kR9";
