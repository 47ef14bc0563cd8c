#!/usr/bin/python3
"""Lighthouse (tests/page/node_modules, from npm) on the page served on 127.0.0.1, with Debian's
Chromium, in its mobile and its desktop preset: performance, accessibility, best practices and
SEO must each score 100. Text compression and cache lifetimes are the server's, not the page's,
and are left out.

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
                result = self.audit(preset)
                failed = ["%s %s" % (a["id"], a["score"]) for a in result["audits"].values()
                          if a["scoreDisplayMode"] in ("binary", "numeric")
                          and a["score"] is not None and a["score"] < 1]
                scores = {c: result["categories"][c]["score"] for c in CATEGORIES}
                self.assertEqual(scores, dict.fromkeys(CATEGORIES, 1), failed)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
