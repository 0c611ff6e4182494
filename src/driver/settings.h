#pragma once
// Built-in values of the tuning settings.

void setDefaultSettings();
