"""An engine that speaks CECP (xboard protocol 2): features, accepted or rejected as
xboard does, and ping. The handshake is kept in steps, so that a caller driving several
engines at once can run theirs side by side; handshake() does all steps for one."""
import re

from .process import EngineError, EngineProcess, now

# Features xboard knows; anything else is rejected, as xboard does.
KNOWN_FEATURES = {"ping", "setboard", "playother", "san", "usermove", "time", "draw", "sigint",
                  "sigterm", "reuse", "analyze", "myname", "variants", "colors", "ics", "name",
                  "pause", "nps", "debug", "memory", "smp", "egt", "option", "done", "exclude",
                  "setscore", "highlight"}
FEATURE_S, DONE0_S, PING_S = 2.0, 60.0, 10.0


class CecpEngine(EngineProcess):
    def start(self):
        super().start()
        self.features, self.features_done, self.myname = {}, False, self.name
        return self

    def accepts(self, key, value):
        # Moves go out in coordinates only, so an engine asking for SAN is refused.
        return key in KNOWN_FEATURES and not (key == "san" and value == "1")

    def begin_handshake(self):
        self.send("xboard")
        self.send("protover 2")
        self.handshake_began = now()

    def take_features(self, line):
        """Answers each feature of a "feature ..." line."""
        for key, value in re.findall(r'(\w+)=("[^"]*"|\S+)', line):
            value = value.strip('"')
            self.features[key] = value
            self.send(("accepted " if self.accepts(key, value) else "rejected ") + key)
            if key == "done" and value == "1":
                self.features_done = True
            if key == "myname":
                self.myname = value

    def handshake_state(self, feature_s=FEATURE_S, done0_s=DONE0_S):
        """"wait" for more features, "done", or "stall" after done=0 without done=1. An
        engine that says nothing is a protocol-1 one: done once feature_s has passed."""
        if self.features_done:
            return "done"
        done0 = self.features.get("done") == "0"
        if now() - self.handshake_began < (done0_s if done0 else feature_s):
            return "wait"
        if done0:
            return "stall"
        self.features_done = True
        return "done"

    def handshake(self, feature_s=FEATURE_S, done0_s=DONE0_S, ping_s=PING_S):
        """All of it for one engine with its own inbox; EngineError "stall" on done=0
        without done=1, "hang" on a missing pong."""
        self.begin_handshake()
        while True:
            state = self.handshake_state(feature_s, done0_s)
            if state == "stall":
                raise EngineError(self.name, "stall", "no feature done=1 within %gs of done=0" % done0_s)
            if state == "done":
                break
            try:
                _, line = self.read(min(now() + 0.05, self.handshake_began + done0_s))
            except EngineError as error:
                if error.kind != "hang":
                    raise
                continue
            if line.startswith("feature "):
                self.take_features(line)
        if self.features.get("ping") == "1":
            self.ping(1, ping_s)
        return self

    def ping(self, number, seconds=PING_S):
        self.send("ping %d" % number)
        deadline = now() + seconds
        while True:
            _, line = self.read(deadline)
            if line.split()[:2] == ["pong", str(number)]:
                return
