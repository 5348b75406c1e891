#!/usr/bin/env python3
"""Kills headless play with SIGKILL at random moments and checks that nothing is lost.

Three kinds of rounds, each on its own store:
  launch   a store that owns 99 worker bees at queen 0; the game is killed a few milliseconds after
           its first write (the launch replay of the bees). After a clean relaunch, Bee0 must still
           be 99 and the coins untouched.
  payment  a budget of coins paid into a ground plot, a worker bee and a world gate; the game is
           killed at a random moment of the stretch in which an unkilled run writes to its store. After a clean relaunch (which may credit what was
           in flight), the coins in the purse, the coins paid so far and the price of everything
           bought must add up to the budget.
  upgrade  a budget of coins spent on player and worker upgrades through the upgrade panel. Each
           upgrade's commits follow one another within microseconds, too close for a kill timed by
           the clock, so the kill is aimed at a write: strace's fault injection SIGKILLs the game
           at its k-th write to the store's log, k drawn over the writes of an unkilled run. After
           a clean relaunch, the coins in the purse and the prices of the levels stored must add
           up to the budget.

  bot      the player bot plays on one store from a fresh install; it is killed at a random moment
           of its play, round after round, until at least 120 kills have landed and some landed in
           each of the seven worlds. After each kill the store must pass SQLite's integrity check
           and a clean relaunch must count the same coins, wood and lotus leaves as the store held
           at the kill (purse + paid so far + owed by the bear + the price of everything bought,
           prices read from the scene) and keep everything bought: grounds, hives, queens,
           generals, fighters, gates, worker bees, upgrade levels, worlds and the arena level;
           then the bot plays on from there. A bot that says it is stuck is counted, not faulted
           (the next round plays on from the same store).

Exits 1 when any round lost or gained anything, or a relaunch failed.
"""
import argparse
import glob
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

BUDGET = 60
OWNED_BEES = 99
GROUND_PRICE = {"Ground0": 10}
BEE_PRICES = [5, 10]  # the first and second worker bee at a queen

UPGRADE_BUDGET = 400
UPGRADE_PREFS = {"Money": UPGRADE_BUDGET, "OpenedGrounds": 2, "FlowerTutorial": 1, "HoneyTutorial": 1,
                 "FingerUpgrade": 1}
UPGRADE_KEYS = ["PlayerSpeed", "PlayerCapacity", "PlayerPower", "PlayerAttack", "PlayerSpeed1",
                "PlayerCapacity1", "PlayerPower1"]
PLAYER_BUTTONS = "HUD/UpgradePanel/Playerupgrades/Buttons/"
WORKER_BUTTONS = "HUD/UpgradePanel/Workerupgrades/Buttons/"
UPGRADE_STEPS = [{"frames": 1}, {"click": "HUD/UpgradeButton"}] + [
    {"click": PLAYER_BUTTONS + b} for b in ("SpeedButton", "CapacityButton", "PowerButton", "AttackButton",
                                            "SpeedButton")
] + [{"click": "HUD/UpgradePanel/Playerupgrades/Switch"}] + [
    {"click": WORKER_BUTTONS + b} for b in ("SpeedButton", "CapacityButton", "PowerButton", "CapacityButton")
] + [{"wait": 0.5}]

PAYMENT_STEPS = [
    {"frames": 1},
    {"place": "Player", "position": [1.4, 0, -0.2]}, {"wait": 1.5},     # ground plot 0
    {"place": "Player", "position": [-0.95, 0, 1.15]}, {"wait": 1.2},  # the first worker bee
    {"place": "Player", "position": [0, 0, 3.0]}, {"wait": 4.0},       # the first world gate
    {"place": "Player", "position": [2.2, 0, 2.6]}, {"wait": 1.0},
]


def run(binary, args, timeout=60):
    return subprocess.run([binary, "--headless"] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout, text=True)


def relaunch(binary, prefs, folder):
    """A clean run of two seconds; returns (prefs dict or None, stderr)."""
    dump = os.path.join(folder, "after.json")
    r = run(binary, ["--prefs", prefs, "--seconds", "2", "--dump-state", dump, "--dump-objects", "Director"])
    if r.returncode != 0:
        return None, "relaunch exited %d: %s" % (r.returncode, r.stderr.strip()[-400:])
    with open(dump) as f:
        return json.load(f)["prefs"], r.stderr


def ledger(prefs):
    """Coins accounted for: purse + paid so far (stored, or in flight to a plot) + the price of what was bought."""
    total = prefs.get("Money", 0)
    total += sum(v for k, v in prefs.items() if k.startswith("PayedCoins") or k.startswith("InFlightPayedCoins"))
    total += sum(price for key, price in GROUND_PRICE.items() if prefs.get(key, 0) == 1)
    bees = prefs.get("Bee0", 0)
    total += sum(BEE_PRICES[:bees]) + (10**6 if bees > len(BEE_PRICES) else 0)
    return total


def upgrade_ledger(prefs):
    """Coins accounted for: purse + the price of every level above 1 (25, 50, 100, ... per level)."""
    total = prefs.get("Money", 0)
    for key in UPGRADE_KEYS:
        total += 25 * (2 ** (prefs.get(key, 1) - 1) - 1)
    return total


# kind: (budget, stored before the run, steps, coins accounted for, keys shown when they do not add up,
#        how the kill is aimed: "time" or "write"). The first hints are marked shown: a hint card stops
# time, and the payments with it.
PLANS = {
    "payment": (BUDGET, {"Money": BUDGET, "FlowerTutorial": 1, "HoneyTutorial": 1}, PAYMENT_STEPS, ledger, ("Money", "Bee0", "Ground0", "PayedCoins"),
                "time"),
    "upgrade": (UPGRADE_BUDGET, UPGRADE_PREFS, UPGRADE_STEPS, upgrade_ledger, ("Money", "Player"), "write"),
}


def traced(args, wal, trace, kill_at=None):
    """args run under strace, which logs the writes to the store's log in trace and, given kill_at,
    SIGKILLs the game at the kill_at-th of them (before it is made)."""
    command = ["strace", "-f", "-qq", "-P", wal, "-e", "trace=pwrite64,write", "-o", trace]
    if kill_at is not None:
        command += ["-e", "inject=pwrite64,write:signal=KILL:when=%d" % kill_at]
    return subprocess.Popen(command + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def kill_after(proc, delay):
    """SIGKILLs proc after delay seconds (None: lets it finish); true when the kill landed."""
    if delay is None:
        proc.wait()
        return False
    time.sleep(delay)
    if proc.poll() is None:
        proc.send_signal(signal.SIGKILL)
    proc.wait()
    return proc.returncode == -signal.SIGKILL


def wait_first_write(proc, wal, base_size, limit=5.0):
    """Polls the store's log until it grows past base_size (the run's first commit)."""
    start = time.monotonic()
    while proc.poll() is None and time.monotonic() - start < limit:
        try:
            if os.path.getsize(wal) > base_size:
                return True
        except OSError:
            pass
        time.sleep(0.0001)
    return False


def launch_round(binary, folder, rng):
    prefs = os.path.join(folder, "prefs.sqlite3")
    seed = os.path.join(folder, "seed.json")
    with open(seed, "w") as f:
        json.dump({"scene": "game", "prefs": {"Money": 7, "Queen0": 1, "Bee0": OWNED_BEES}, "steps": [{"frames": 1}]}, f)
    r = run(binary, ["--prefs", prefs, "--scenario", seed])
    if r.returncode != 0:
        return "seeding exited %d: %s" % (r.returncode, r.stderr[-300:]), None
    before, _ = relaunch(binary, prefs, folder)
    proc = subprocess.Popen([binary, "--headless", "--prefs", prefs, "--seconds", "1"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    # The replay's writes go to the store as one batch that may change nothing on disk, so the kill
    # lands at a random moment of the launch (the scene loads and the ledger replays in its first
    # tens of milliseconds) rather than after a write.
    killed = kill_after(proc, rng.uniform(0, 0.06))
    after, err = relaunch(binary, prefs, folder)
    if after is None:
        return err, killed
    problems = []
    if after.get("Bee0") != OWNED_BEES:
        problems.append("Bee0 is %s, was %d" % (after.get("Bee0"), OWNED_BEES))
    if after.get("Money") != before.get("Money"):
        problems.append("Money is %s, was %s" % (after.get("Money"), before.get("Money")))
    if "could not be read" in err:
        problems.append("the store was damaged")
    return "; ".join(problems), killed


def scripted_round(binary, folder, rng, kind, reference):
    """A round of PLANS[kind]. reference: what an unkilled run gave, (first, last) write times in seconds
    from its start for a kill aimed in time (it lands that long after the first write at most), or the
    number of writes to the store's log for one aimed at a write. None runs to the end unkilled and
    returns that in place of whether the kill landed."""
    budget, stored, steps, account, shown, aim = PLANS[kind]
    prefs = os.path.join(folder, "prefs.sqlite3")
    wal = prefs + "-wal"
    trace = os.path.join(folder, "writes.txt")
    scenario = os.path.join(folder, "play.json")
    with open(scenario, "w") as f:
        json.dump({"scene": "game", "prefs": stored, "steps": steps}, f)
    args = [binary, "--headless", "--prefs", prefs, "--scenario", scenario]
    start = time.monotonic()
    if aim == "write":
        proc = traced(args, wal, trace, None if reference is None else rng.randint(1, reference))
        proc.wait()
        if reference is None:
            with open(trace) as f:
                writes = sum(1 for line in f if "write" in line)
            killed = writes or None
        else:
            killed = proc.returncode == -signal.SIGKILL
    else:
        proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if reference is None:
            times, size = [], 0
            while proc.poll() is None:
                try:
                    now = os.path.getsize(wal)
                except OSError:
                    now = 0
                if now != size:
                    times.append(time.monotonic() - start)
                    size = now
                time.sleep(0.0002)
            killed = (times[0], times[-1]) if times else None
        else:
            # Timed from the run's first write, which takes out the variable start-up (loading, parsing).
            wait_first_write(proc, wal, 0)
            killed = kill_after(proc, rng.uniform(0, reference[1] - reference[0]))
    if reference is None and proc.returncode != 0:
        return "the scenario exited %d" % proc.returncode, None
    after, err = relaunch(binary, prefs, folder)
    if after is None:
        return err, killed
    if "Money" not in after:
        return "", killed  # killed before the budget was stored: nothing to account for
    problems = []
    if account(after) != budget:
        problems.append("%d of %d coins accounted for (%s)" % (
            account(after), budget, ", ".join("%s=%s" % kv for kv in sorted(after.items())
                                              if kv[0].startswith(shown))))
    if "could not be read" in err:
        problems.append("the store was damaged")
    return "; ".join(problems), killed


def scene_prices(content):
    """Stored key -> [(resource, price)] for every one-time purchase the scene prices."""
    with open(os.path.join(content, "scenes", "game.json")) as f:
        scene = json.load(f)
    prices = {}

    def plot_of(o):
        for c in o.get("components", []):
            if c.get("type") == "ShopPlane":
                return c.get("fields", {})
        return None

    def resource(fields):
        return "lotus" if fields.get("isLotus") else "wood" if fields.get("isWood") else "coins"

    def walk(o, parents):
        f = plot_of(o)
        if f is not None:
            kind, name = f.get("id"), o["name"]
            parent = parents[-1] if parents else None
            index = None
            if kind == 4 and name.startswith("GroundPlot"):
                key = "Ground" + name[len("GroundPlot"):]
            elif kind == 5:
                key = "Queen" + name[len("OpenQueen"):]
            elif kind == 6:
                key = "General" + name[len("OpenGeneral"):]
            elif kind == 1 and parent and parent["name"].startswith("OpenBeehive"):
                key = "Beehive" + parent["name"][len("OpenBeehive"):]
            elif kind == 7 and parent and parent["name"].startswith("General"):
                key = "Fighter" + parent["name"][len("General"):]
            elif kind == 2 and name.startswith("Gate"):
                key = "Wall" + name[len("Gate"):]
            elif kind == 2 and name.startswith("GatePair"):
                key = "Wall" + name[len("GatePair"):]
            else:
                key = None
            if key:
                prices.setdefault(key, []).append((resource(f), f.get("price", 0)))
        for k in o.get("children", []):
            walk(k, parents + [o])

    for o in scene["objects"]:
        walk(o, [])
    return prices


def paid_resource(plot, prices):
    """The resource a plot takes, from its key's tail after "PayedCoins": a gate's index, "2" and the
    index of a gate pair's second plot, or the key of its purchase ("Ground5", "Bee2")."""
    if plot[:1] == "2" and plot[1:].isdigit():
        pair = prices.get("Wall" + plot[1:], [])
        return pair[1][0] if len(pair) > 1 else "coins"
    if plot.isdigit():
        pair = prices.get("Wall" + plot, [])
        return pair[0][0] if pair else "coins"
    return prices.get(plot, [("coins", 0)])[0][0]


def resources(prefs, prices):
    """Coins, wood and lotus leaves the store accounts for: the purse, the units paid into each plot
    (stored or in flight), the price of a purchase paid in full and waiting for its opening, and the
    price of everything bought."""
    total = {"coins": prefs.get("Money", 0), "wood": prefs.get("Wood", 0) + prefs.get("BearWoodOwed", 0),
             "lotus": prefs.get("LotusLeaf", 0)}
    for key, value in prefs.items():
        for prefix in ("InFlightPayedCoins", "PayedCoins"):
            if key.startswith(prefix):
                total[paid_resource(key[len(prefix):], prices)] += value
                break
        if key.startswith("OpeningPayedCoins") and value == 1:
            plot = key[len("OpeningPayedCoins"):]
            if plot.startswith("Bee") and plot[3:].isdigit():
                queen = int(plot[3:])
                total["coins"] += 5 + 25 * queen + 5 * prefs.get(plot, 0)
            elif plot.isdigit() or (plot[:1] == "2" and plot[1:].isdigit()):
                second = plot[:1] == "2" and len(plot) > 1
                pair = prices.get("Wall" + (plot[1:] if second else plot), [])
                if pair and prefs.get("Wall" + (plot[1:] if second else plot), 0) != 1:
                    res, price = pair[1] if second and len(pair) > 1 else pair[0]
                    total[res] += price
            elif prefs.get(plot, 0) != 1:
                for res, price in prices.get(plot, []):
                    total[res] += price
    for key, plots in prices.items():
        if prefs.get(key, 0) == 1 and key not in ("Beehive0", "Queen0", "General0"):
            for res, price in plots:
                total[res] += price
    for n in range(7):
        total["coins"] += sum(5 + 25 * n + 5 * k for k in range(prefs.get("Bee%d" % n, 0)))
    return total


def read_store(path):
    import sqlite3
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        ok = db.execute("PRAGMA integrity_check").fetchone()[0]
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'")]
        table = "prefs" if "prefs" in tables else tables[0]
        values = dict(db.execute("SELECT key, value FROM %s" % table).fetchall())
    finally:
        db.close()
    return ok, values


# Levels and counts a clean relaunch must keep: the upgrades bought (with coins or a watched ad),
# the grounds and worlds opened, the boost's first purchase and the arena level won.
KEPT_LEVELS = UPGRADE_KEYS + ["OpenedGrounds", "World", "BoostTrail", "IOLevel", "TotalBee"]


def worlds_open(prefs):
    return 1 + sum(1 for n in range(6) if prefs.get("Wall%d" % n, 0) == 1)


def bot_rounds(binary, content, kills, rng, most_rounds):
    """Plays the bot on one store (fresh again each round until a kill lands in world 0), killed at
    random moments, until at least `kills` kills have landed
    and kills have landed in every one of the seven worlds (at most most_rounds rounds).
    Returns (rounds, kills landed, faults, kills landed per world, times the bot said it was stuck)."""
    prices = scene_prices(content)
    bought_keys = list(prices) + ["Bee%d" % n for n in range(7)] + KEPT_LEVELS
    faults = []
    landed = stuck = rounds = 0
    per_world = [0] * 7
    with tempfile.TemporaryDirectory(prefix="hive-botkill-") as folder:
        prefs = os.path.join(folder, "prefs.sqlite3")
        while rounds < most_rounds and (landed < kills or min(per_world) == 0):
            rounds += 1
            # The bot leaves world 0 within a second: until a kill has landed there, each round
            # starts from a fresh store and kills sooner.
            world_0 = per_world[0] == 0
            if world_0:
                for path in glob.glob(prefs + "*"):
                    os.remove(path)
            with open(os.path.join(folder, "bot.txt"), "w+") as log:  # a file: a full pipe would stall the bot
                proc = subprocess.Popen([binary, "--headless", "--autoplay", "--seed", str(rounds), "--until",
                                         "minutes:100000", "--prefs", prefs], stdout=subprocess.DEVNULL, stderr=log)
                killed = kill_after(proc, rng.uniform(0.1, 0.7) if world_0 else rng.uniform(0.3, 3.0))
                log.seek(0)
                said = log.read()
            if proc.returncode == 1 and "autoplay stuck" in said:
                stuck += 1  # the bot's own dead end, not the store's: the next round plays on from it
            elif proc.returncode not in (-signal.SIGKILL, 0):
                faults.append("round %d: the bot exited %d: %s" % (rounds, proc.returncode, said[-300:]))
                break
            if not os.path.exists(prefs):
                continue
            ok, at_kill = read_store(prefs)
            if ok != "ok":
                faults.append("round %d: integrity check: %s" % (rounds, ok))
                break
            if killed:
                landed += 1
                per_world[worlds_open(at_kill) - 1] += 1
            after, err = relaunch(binary, prefs, folder)
            if after is None:
                faults.append("round %d: %s" % (rounds, err))
                break
            ok, _ = read_store(prefs)
            if ok != "ok":
                faults.append("round %d: integrity check after the relaunch: %s" % (rounds, ok))
            a, b = resources(at_kill, prices), resources(after, prices)
            if a != b:
                changed = sorted((k, at_kill.get(k), after.get(k)) for k in set(at_kill) | set(after)
                                 if at_kill.get(k) != after.get(k))
                faults.append("round %d: the store held %s at the kill, the relaunch counts %s (changed: %s)" % (
                    rounds, a, b, ", ".join("%s %s->%s" % c for c in changed)))
            lost = [k for k in bought_keys if after.get(k, 0) < at_kill.get(k, 0)]
            if lost:
                faults.append("round %d: missing after the relaunch: %s" % (rounds, lost))
    return rounds, landed, faults, per_world, stuck


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/default/app/hive-island")
    parser.add_argument("--seed", type=int, default=20261224)
    parser.add_argument("--launch-kills", type=int, default=80)
    parser.add_argument("--payment-kills", type=int, default=140)
    parser.add_argument("--upgrade-kills", type=int, default=60)
    parser.add_argument("--bot-kills", type=int, default=120)
    parser.add_argument("--bot-rounds", type=int, default=600, help="most rounds of the bot")
    parser.add_argument("--content", default="content")
    args = parser.parse_args()
    rng = random.Random(args.seed)

    # When an unkilled run of each plan writes to its store: kills land in that stretch, from the first
    # write (the budget) through the launch, the payments, the purchases and the upgrades.
    # The shortest of three runs, so that kills land in most rounds.
    references = {}
    for kind, plan in PLANS.items():
        for _ in range(3):
            with tempfile.TemporaryDirectory(prefix="hive-kill-") as folder:
                problem, writes = scripted_round(args.binary, folder, rng, kind, None)
            if problem or not writes:
                print("kill trial: the unkilled %s run fails: %s" % (kind, problem or "it wrote nothing"))
                return 1
            span = (lambda w: w) if plan[5] == "write" else (lambda w: w[1] - w[0])
            if kind not in references or span(writes) < span(references[kind]):
                references[kind] = writes

    rows = []
    for kind, count in (("launch", args.launch_kills), ("payment", args.payment_kills),
                        ("upgrade", args.upgrade_kills)):
        kills = landed = 0
        faults = []
        for i in range(count):
            with tempfile.TemporaryDirectory(prefix="hive-kill-") as folder:
                if kind == "launch":
                    problem, killed = launch_round(args.binary, folder, rng)
                else:
                    problem, killed = scripted_round(args.binary, folder, rng, kind, references[kind])
            kills += 1
            landed += bool(killed)
            if problem:
                faults.append("%s round %d: %s" % (kind, i + 1, problem))
        rows.append((kind, kills, landed, faults))

    rounds, landed, faults, per_world, stuck = bot_rounds(args.binary, args.content, args.bot_kills, rng,
                                                          args.bot_rounds)
    rows.append(("bot", rounds, landed, faults))
    if min(per_world) == 0:
        faults.append("bot: no kill landed in world(s) %s within %d rounds" % (
            [w for w in range(7) if per_world[w] == 0], rounds))

    print("kill trial (seed %d); the bot's kills landed per world (worlds 0-6 open): %s; the bot said it was "
          "stuck %d times" % (args.seed, per_world, stuck))
    print("%-8s %6s %12s %12s" % ("window", "rounds", "kills landed", "lost/gained"))
    for kind, kills, landed, faults in rows:
        print("%-8s %6d %12d %12d" % (kind, kills, landed, len(faults)))
    total_faults = [f for row in rows for f in row[3]]
    for f in total_faults[:40]:
        print("  " + f)
    if len(total_faults) > 40:
        print("  ... and %d more" % (len(total_faults) - 40))
    return 1 if total_faults else 0


if __name__ == "__main__":
    sys.exit(main())
