#pragma once
// Tests of the drop-chess terms start from the fitted weights with every further term off
// and no partner requests, and every setting is put back afterwards.

#include <gtest/gtest.h>

#include "eval/eval_settings.h"
#include "support/engine_fixture.h"
#include "support/state_snapshot.h"

class DropTermsTest : public ::testing::Test {
protected:
    void SetUp() override {
        initEngineForTests();
        saved = takeSnapshot();
        withoutDropChessTerms();
        partnerOutlook.partnerSitting = partnerOutlook.partnerSaidGo = 0;
    }
    void TearDown() override { restoreSnapshot(saved); }

    StateSnapshot saved;
};
