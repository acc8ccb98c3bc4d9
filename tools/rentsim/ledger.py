"""From the runner's trace to rows: one Day per game day, as the game saw it, and the plug-in's
debt and count of unpaid days followed from what the game did see."""

import dataclasses
import re
import sys

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1

@dataclasses.dataclass(slots=True)
class Day:
    day: int                 # the game day, 1 first
    calendar: int            # the calendar day the plug-in read
    settled: bool = False    # whether the plug-in saw a new day and settled
    cash: int = None         # what GetCashCents reported
    due: int = None          # debt + rent of the day
    taken: int = None        # what RemoveCash took (0 on an unpaid day)
    debt: int = 0            # the plug-in's debt after the day
    unpaid: int = 0          # its count of unpaid days after the day
    bounty: int = None       # the bounty put on the player that day
    notices: list = dataclasses.field(default_factory=list)  # each notice: its texts in order


# A native call as the runner writes it: name, arguments, and " -> result" when it has one.
CALL = re.compile(r"^(\w+)\((.*)\)(?: -> (-?\d+))?$")


class TraceReader:
    """Reads the runner's trace line by line: one Day for each "# day" note of the modder's
    run. Nothing else of the trace is kept."""

    def __init__(self):
        self.run = 0        # 1 once the modder's run has begun
        self.days = []
        self.faults = []
        self.calendar = None
        self.settlement = None
        self.texts = []

    def feed(self, line):
        if line.startswith("# working directory Z:"):
            self.run += 1
            self.settlement = None
        elif line.startswith("FAULT: "):
            self.faults.append(line[7:])
        elif line.startswith("# day ") and self.run == 1:
            self.days.append(Day(day=len(self.days) + 1, calendar=int(line[6:])))
            self.settlement = None
        else:
            match = CALL.match(line)
            if match:
                self.call(*match.groups())

    def call(self, name, arguments, result):
        if name == "GetCalendarDay":
            self.calendar = int(result)
        elif name == "GetCashCents":
            if not self.days:
                return
            self.settlement = self.days[-1]
            self.settlement.settled = True
            self.settlement.calendar = self.calendar
            self.settlement.cash = int(result)
        elif self.settlement is None:
            return
        elif name == "RemoveCash":
            self.settlement.taken = int(arguments, 0)
        elif name == "ReportBountyIncident":
            self.settlement.bounty = int(arguments.split(", ")[2], 0)
        elif name == "SetNoticeText":
            # The same few texts come back every day: one copy of each is enough.
            self.texts.append(sys.intern(arguments[1:-1]))
        elif name == "ShowNotice":
            self.settlement.notices.append(tuple(self.texts))
            self.texts = []


def saturated(value):
    return max(INT32_MIN, min(INT32_MAX, value))


def follow_ledger(days, rent):
    """Fills in the due sum, the debt and the count of unpaid days, which the game never
    sees, from what it did see: a paid day takes debt and rent in one sum, so it shows the
    debt as the plug-in held it; a bounty names the whole debt; an unpaid day adds the rent."""
    debt = unpaid = 0
    for row in days:
        if row.settled and row.taken is not None:
            row.due = row.taken
            before = saturated(row.taken - rent)
            # A debt above 0 is cleared; one of 0 or less (a negative rent) stays.
            debt, unpaid = (0 if before > 0 else before), 0
        elif row.settled:
            row.due = saturated(debt + rent)
            row.taken = 0
            debt, unpaid = row.due, unpaid + 1
            if row.bounty is not None:
                debt, unpaid = row.bounty, 0
        row.debt, row.unpaid = debt, unpaid

