#pragma once
// Sitting wins only on the clock: an opponent with as much time left can outwait the
// engine, and a fallen flag loses whatever the board says.

#include <cstdint>

// Below this, sitting needs more time than the opponent has: what is left must carry the
// rest of the game.
constexpr int32_t SIT_FLOOR_MS = 10000;
// Below this the engine never sits: a move needs time to reach the board.
constexpr int32_t SIT_ABSOLUTE_FLOOR_MS = 3000;

// What the partner hears when the engine stops sitting for want of time; "go", since a
// partner may be sitting for the engine's sake.
inline constexpr char NO_TIME_TO_SIT[] = "go (my clock is too low to sit)";

// Whether waiting with own ms against the opponent's opp ms can still win. A mated engine
// may sit on below both floors, since every move loses and each second helps the partner,
// but not with less time than the opponent.
bool clockAllowsSitting(int64_t own, int64_t opp, bool mated);

// The engine's clock as it runs during its turn: the clock it was given minus the time since
// its turn began.
int64_t ownClockNow();

// Whether the engine, on its turn in a bughouse game, must play rather than sit on.
bool clockEndsSitting(bool mated);

// Checked at every poll: a sitting the clock no longer allows ends, and so does the search it
// keeps going; the partner, who may sit for the engine's sake, is told to go on.
void endSittingOnTheClock();

// The main loop's wait on the opponent's turn: whether asking the partner to sit can still
// win on this board's clocks, the opponent's running since the engine moved.
bool clockAllowsWaiting();
