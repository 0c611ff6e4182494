#include "driver/settings.h"

#include <cstdio>

#include "io/output.h"
#include "search/search_control.h"
#include "search/setting_table.h"

// Start-up and a new game search nothing yet, so there is no search to start again.
void setDefaultSettings() { redoAfterSettings(storeDefaultSettings()); }

int32_t* settingField(const char* keyword) {
    const SettingRow* row = findSetting(keyword);
    return row ? row->field : nullptr;
}

bool changeSetting(const char* keyword, int32_t value) {
    const SettingRow* row = findSetting(keyword);
    if (!row) return false;
    const uint32_t stale = storeSetting(*row, value);
    redoAfterSettings(stale);
    // A search under way scores with the old values, on its own copy of the position;
    // it starts again from the corrected game position (an analysis shows the new scores).
    if (stale != REDO_NOTHING) restartSearch();
    return true;
}

void listSettings() {
    for (const SettingRow& row : settingRows()) {
        char text[TEXT_SIZE];
        std::snprintf(text, sizeof text, "setting %s %d %d %d %d\n", row.name, *row.field, row.lowest, row.highest,
                      row.byDefault);
        sendText(text);
    }
    sendText("setting end\n");
}
