#!/usr/bin/python3
"""Lighthouse (tests/page/node_modules, from npm) on the page served on 127.0.0.1, with Debian's
Chromium, in its mobile and its desktop preset: performance, accessibility, best practices and
SEO must each score 100. Text compression and cache lifetimes are the server's, not the page's,
and are left out.

Performance is timed, and a run that the machine slows scores below 100 with nothing changed in
the page: on one processor, this page without its script scored 93 here, all of it lost to
blocking time. So performance is judged by the median of five runs, which Lighthouse's notes on
variability give as twice as steady as one, and the runs stop once the median is known. The
other three categories are counted, not timed, and must score 100 in every run.

Usage: lighthouse_test.py SITE_DIR [REPORTS_DIR]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from page_driver import serve  # noqa: E402

SITE = sys.argv[1]
REPORTS = sys.argv[2] if len(sys.argv) > 2 else None
LIGHTHOUSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", ".bin",
                          "lighthouse")
CATEGORIES = ["performance", "accessibility", "best-practices", "seo"]
SERVERS = ["uses-text-compression", "uses-long-cache-ttl"]
RUNS = 5


class Lighthouse(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(LIGHTHOUSE):
            raise FileNotFoundError(LIGHTHOUSE + " is missing: npm ci --prefix tests/page")
        cls.server, cls.origin = serve(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()

    def audit(self, preset):
        home = tempfile.mkdtemp()
        try:
            flags = "--headless=new --disable-gpu --no-first-run --disable-background-networking"
            if os.geteuid() == 0:
                flags += " --no-sandbox"
            report = os.path.join(home, "report.json")
            args = [LIGHTHOUSE, self.origin + "/index.html", "--quiet", "--output=json",
                    "--output-path=" + report, "--chrome-flags=" + flags,
                    "--only-categories=" + ",".join(CATEGORIES),
                    "--skip-audits=" + ",".join(SERVERS)]
            if preset == "desktop":
                args.append("--preset=desktop")
            subprocess.run(args, check=True, timeout=240, env=dict(
                os.environ, HOME=home, CHROME_PATH=shutil.which("chromium") or "/usr/bin/chromium"))
            with open(report, encoding="utf-8") as f:
                result = json.load(f)
            if REPORTS:
                shutil.copy(report, os.path.join(REPORTS, "lighthouse-%s.json" % preset))
            return result
        finally:
            shutil.rmtree(home, ignore_errors=True)

    def test_every_category_scores_100(self):
        for preset in ["mobile", "desktop"]:
            with self.subTest(preset=preset):
                # The median of the runs scores 100 once more than half of them have.
                full, slowed = 0, []
                while full <= RUNS // 2 and len(slowed) <= RUNS // 2:
                    result = self.audit(preset)
                    scores = {c: result["categories"][c]["score"] for c in CATEGORIES}
                    self.assertEqual({c: scores[c] for c in CATEGORIES[1:]},
                                     dict.fromkeys(CATEGORIES[1:], 1), below_100(result))
                    if scores["performance"] == 1:
                        full += 1
                    else:
                        slowed.append("%s: %s" % (scores["performance"], below_100(result)))
                self.assertGreater(full, RUNS // 2, "\n".join(slowed))


def below_100(result):
    """The audits of `result` that scored below 100, each with its score and its value."""
    return ", ".join("%s %s (%s)" % (a["id"], a["score"], a.get("displayValue", ""))
                     for a in result["audits"].values()
                     if a["scoreDisplayMode"] in ("binary", "numeric")
                     and a["score"] is not None and a["score"] < 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
