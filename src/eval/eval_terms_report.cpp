/*
 * Prints the term table as text lines and judges quietness by static exchange. The eval line is
 * from the side to move, so with black to move its sign is opposite to that of the features'
 * weighted sum.
 */
#include "eval/eval_terms_report.h"

#include <cstdio>

#include "eval/eval.h"
#include "eval/eval_terms.h"
#include "io/output.h"
#include "movegen/exchange.h"
#include "movegen/generate.h"

bool isQuiet(Position& p) {
    if (p.attackCount[p.opponent()][p.kingSquare[p.sideToMove]] > 0) return false;
    static MoveList captures;
    // Only a gain above 0 makes the position unquiet; an even trade, or no capture at all, still
    // gives true.
    const int count = generateCaptures(p, captures.moves);
    for (int i = 0; i < count; ++i)
        if (staticExchange(p, p.sideToMove, captures.moves[i]) > 0) return false;
    return true;
}

void printEvalTerms(Position& p) {
    char text[160];
    for (const EvalTerm& term : evalTerms()) {
        std::snprintf(text, sizeof text, "term %s %d %d\n", term.name, *term.weight, term.feature(p));
        sendText(text);
    }
    std::snprintf(text, sizeof text, "fixed %d\neval %d\nquiet %d\n", fixedEvalPart(p), eval(p), isQuiet(p) ? 1 : 0);
    sendText(text);
}
