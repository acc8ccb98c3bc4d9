#pragma once
// The daily settlement of rent and debt, and the bounty for unpaid rent.

#include <cstdint>

#include "rent/cents.h"

// Cents owed from unpaid days; starts at 0 on every load.
extern Cents Debt;
// Unpaid days since the last paid day or the last bounty; starts at 0 on every load.
extern std::int32_t UnpaidDays;

// Charges one DailyRent, plus any debt, for a change of day the watcher has seen. When the
// cash covers Debt + DailyRent it takes that sum in one RemoveCash and clears the debt;
// otherwise it takes nothing, adds the rent to Debt, counts the day, and on the
// BountyAfterDays-th unpaid day puts the debt on the player as a bounty. Tells the player in
// a notice either way. The due sum saturates at the bounds of Cents instead of wrapping.
void settleDailyRent();

// Reports the whole Debt for the local player and sets it as the player's bounty, then shows
// the bounty notice. Reads Debt once, writes nothing of the ledger.
void applyRentBounty();
