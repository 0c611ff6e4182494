#pragma once
// Table sizes and learning: "hash", "memory" and "learn".

#include <cstdint>

#include "driver/command_words.h"

constexpr int64_t BYTES_PER_MEGABYTE = 1048576;

void hashCommand(const CommandWords& words);
void memoryCommand(const CommandWords& words);
void learnCommand(const CommandWords& words);
