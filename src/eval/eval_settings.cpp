/*
 * Defines the shared settings, all zero at start, so optional terms stay off until weighted.
 */
#include "eval/eval_settings.h"

EvalWeights evalWeights{};
PartnerOutlook partnerOutlook{};
