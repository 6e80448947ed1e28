#!/usr/bin/env python3
"""Counts the test cases of one run from the JSON reports each test program
writes (one per suite): passed, failed, skipped. A suite that died before
writing its report counts as one failure of its own (CTest names it)."""
import json
import pathlib
import sys

def main(folder):
    passed = failed = skipped = 0
    for report in sorted(pathlib.Path(folder).glob("*.json")):
        try:
            data = json.loads(report.read_text())
        except (OSError, ValueError):
            failed += 1
            print(f"unreadable report: {report.name}")
            continue
        for suite in data.get("testsuites", []):
            for case in suite.get("testsuite", []):
                if case.get("failures"):
                    failed += 1
                elif case.get("result") == "SKIPPED" or case.get("status") == "NOTRUN":
                    skipped += 1
                else:
                    passed += 1
    print(f"test cases: {passed} passed, {failed} failed, {skipped} skipped")

if __name__ == "__main__":
    main(sys.argv[1])
