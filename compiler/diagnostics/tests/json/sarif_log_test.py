#!/usr/bin/env python3
"""Reads back the SARIF logs the probe writes for its cases and checks
their structure, key order included, and that each is valid SARIF 2.1.0.

    sarif_log_test.py PROBE [unittest arguments]
"""
import functools
import json
import os
import subprocess
import sys
import tempfile
import unittest

PROBE = None
A_SOURCE = "int value = 42;\n\tint bb = 1;\nline three\nline four\n"
B_SOURCE = "first line of b\nsecond line of b\n"
WIDE_SOURCE = "\tint\tz = w + 1;\ns = \"\u00e9\U0001F600\"; x\n"
CHECKER = os.path.join(os.environ.get("TARVEL_TESTLIB", ""), "check-diagnostic-logs")
# The cases that write a log, to a file or (the last) to standard error.
LOG_CASES = ["empty", "version", "results", "cwe", "fixits", "provider-and-path", "columns",
             "edge-shapes", "uris", "invalid-utf8", "fatal", "internal-error", "stderr"]


class probe_run:
    def __init__(self, case, directory_name="work"):
        with tempfile.TemporaryDirectory() as directory:
            self.cwd = os.path.join(os.path.realpath(directory), directory_name)
            os.mkdir(self.cwd)
            done = subprocess.run([PROBE, case], cwd=self.cwd, capture_output=True)
            self.status = done.returncode
            self.stderr = done.stderr.decode("utf-8", "replace")
            self.log_bytes = done.stderr if case == "stderr" else None
            path = os.path.join(self.cwd, "out.sarif")
            self.text = None
            if os.path.exists(path):
                with open(path, "rb") as log_file:
                    self.log_bytes = log_file.read()
                # Strict: a log that is not UTF-8 fails here.
                self.text = self.log_bytes.decode("utf-8")

    def log(self):
        assert self.text is not None, "no log written: " + self.stderr
        return json.loads(self.text)


# The directory each case runs in, where it is not "work".
DIRECTORIES = {"uris": "w\u00f6rk dir"}


@functools.lru_cache(maxsize=None)
def probe(case):
    """The run of a case, made once: the schema check reads the same logs."""
    return probe_run(case, DIRECTORIES.get(case, "work"))


def run_of(log):
    return log["runs"][0]


def region(start_line, start_column, end_column, end_line=None):
    value = {"startLine": start_line, "startColumn": start_column}
    if end_line is not None:
        value["endLine"] = end_line
    value["endColumn"] = end_column
    return value


class schema(unittest.TestCase):
    def test_every_log_is_valid_sarif(self):
        with tempfile.TemporaryDirectory() as directory:
            files = []
            for case in LOG_CASES:
                log_bytes = probe(case).log_bytes
                self.assertIsNotNone(log_bytes, case)
                files.append(os.path.join(directory, case + ".sarif"))
                with open(files[-1], "wb") as log_file:
                    log_file.write(log_bytes)
            done = subprocess.run([CHECKER, "sarif"] + files, capture_output=True, text=True)
        if done.returncode == 77:
            self.skipTest(done.stderr.strip())
        self.assertEqual(done.returncode, 0, done.stderr)


class omitted_empty_log(unittest.TestCase):
    def test_no_log_without_results(self):
        run = probe("omitted-empty")
        self.assertEqual(run.status, 0)
        self.assertIsNone(run.text)

    def test_a_log_with_a_result_is_written(self):
        result, = run_of(probe("omitted-with-result").log())["results"]
        self.assertEqual(result["message"], {"text": "kept"})


class empty_run(unittest.TestCase):
    def test_skeleton_of_a_run_without_diagnostics(self):
        run = probe("empty")
        self.assertEqual(run.status, 0)
        self.assertTrue(run.text.endswith("}\n") and not run.text.endswith("\n\n"))
        self.assertNotIn("\n", run.text[:-1])
        log = run.log()
        self.assertEqual(list(log), ["$schema", "version", "runs"])
        self.assertTrue(log["$schema"].startswith("https://"))
        self.assertEqual(log["version"], "2.1.0")
        self.assertEqual(len(log["runs"]), 1)
        self.assertEqual(run_of(log), {
            "tool": {"driver": {"name": "tov", "rules": []}},
            "invocations": [{"executionSuccessful": True,
                             "toolExecutionNotifications": []}],
            "columnKind": "utf16CodeUnits",
            "artifacts": [],
            "results": []})


class results_run(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.probe = probe("results")
        cls.sarif = run_of(cls.probe.log())
        cls.results = cls.sarif["results"]

    def physical(self, index):
        return self.results[index]["locations"][0]["physicalLocation"]

    def test_run_keys_in_order(self):
        self.assertEqual(list(self.sarif), ["tool", "invocations", "originalUriBaseIds",
                                            "columnKind", "artifacts", "results"])
        self.assertEqual(self.probe.stderr, "")

    def test_option_rules_appear_once_each(self):
        self.assertEqual(self.sarif["tool"]["driver"]["rules"], [
            {"id": "-Wfoo", "helpUri": "https://docs.invalid/foo"},
            {"id": "-Werror=bar"}])
        self.assertEqual([(r["ruleId"], r.get("level")) for r in self.results], [
            ("-Wfoo", "warning"), ("-Wfoo", "warning"), ("-Werror=bar", "error"),
            ("error", "error"), ("sorry, unimplemented", None)])

    def test_result_keys_and_message(self):
        first = self.results[0]
        self.assertEqual(list(first), ["ruleId", "level", "message", "locations"])
        self.assertEqual(first["message"], {"text": "first 'foo'"})
        self.assertEqual(list(self.results[3]), ["ruleId", "level", "message", "locations",
                                                 "relatedLocations"])

    def test_regions_end_one_past_the_range_and_a_tab_is_one_column(self):
        cases = [(0, region(1, 5, 10)), (1, region(2, 2, 5)), (2, region(3, 1, 2)),
                 (3, region(1, 3, 3, end_line=2))]
        for index, expected in cases:
            with self.subTest(result=index):
                self.assertEqual(self.physical(index)["region"], expected)

    def test_context_regions_carry_the_source_lines(self):
        self.assertEqual(self.physical(1)["contextRegion"], {
            "startLine": 2, "snippet": {"text": "\tint bb = 1;\n"}})
        self.assertEqual(self.physical(3)["contextRegion"], {
            "startLine": 1, "endLine": 2, "snippet": {"text": B_SOURCE}})

    def test_relative_and_absolute_artifact_locations(self):
        self.assertEqual(self.physical(0)["artifactLocation"], {"uri": "a.c", "uriBaseId": "PWD"})
        b_path = "file://" + self.probe.cwd + "/b.c"
        self.assertEqual(self.physical(3)["artifactLocation"], {"uri": b_path})
        self.assertEqual(self.sarif["originalUriBaseIds"],
                         {"PWD": {"uri": "file://" + self.probe.cwd + "/"}})
        artifacts = sorted(self.sarif["artifacts"], key=lambda a: a["location"]["uri"])
        self.assertEqual(artifacts, sorted([
            {"location": {"uri": "a.c", "uriBaseId": "PWD"}, "contents": {"text": A_SOURCE}},
            {"location": {"uri": b_path}, "contents": {"text": B_SOURCE}}],
            key=lambda a: a["location"]["uri"]))

    def test_note_of_a_group_is_a_related_location(self):
        self.assertEqual(self.results[3]["relatedLocations"], [{
            "physicalLocation": {
                "artifactLocation": {"uri": "a.c", "uriBaseId": "PWD"},
                "region": region(4, 2, 3),
                "contextRegion": {"startLine": 4, "snippet": {"text": "line four\n"}}},
            "message": {"text": "see here"}, "id": 0}])

    def test_location_zero_has_an_empty_location(self):
        self.assertEqual(self.results[4]["locations"], [{}])
        self.assertNotIn("level", self.results[4])


class single_cases(unittest.TestCase):
    def test_cwe_taxa_and_taxonomy(self):
        run = run_of(probe("cwe").log())
        self.assertEqual(list(run), ["tool", "taxonomies", "invocations",
                                     "originalUriBaseIds", "columnKind", "artifacts", "results"])
        self.assertEqual([r["taxa"] for r in run["results"]], [
            [{"id": str(n), "toolComponent": {"name": "cwe"}}] for n in (476, 121, 476)])
        self.assertEqual(list(run["results"][0]), ["ruleId", "taxa", "level", "message",
                                                   "locations"])
        taxonomy, = run["taxonomies"]
        self.assertEqual(list(taxonomy), ["name", "version", "organization",
                                          "shortDescription", "taxa"])
        self.assertEqual(taxonomy["name"], "CWE")
        self.assertEqual(taxonomy["version"], "4.7")
        self.assertEqual(taxonomy["organization"], "MITRE")
        self.assertEqual(taxonomy["shortDescription"],
                         {"text": "The MITRE Common Weakness Enumeration"})
        taxa = sorted(taxonomy["taxa"], key=lambda t: t["id"])
        self.assertEqual([t["id"] for t in taxa], ["121", "476"])
        for taxon in taxa:
            self.assertEqual(list(taxon), ["id", "helpUri"])
            self.assertTrue(taxon["helpUri"].endswith("/" + taxon["id"] + ".html"))
        self.assertEqual(len(run["artifacts"]), 1)

    def test_fixits_become_replacements(self):
        result, = run_of(probe("fixits").log())["results"]
        self.assertEqual(list(result), ["ruleId", "level", "message", "locations", "fixes"])
        self.assertEqual(result["fixes"], [{"artifactChanges": [{
            "artifactLocation": {"uri": "a.c", "uriBaseId": "PWD"},
            "replacements": [
                {"deletedRegion": region(1, 3, 6), "insertedContent": {"text": "xyz"}},
                {"deletedRegion": region(1, 7, 7), "insertedContent": {"text": "("}}]}]}])

    def test_version_provider_names_the_program(self):
        self.assertEqual(run_of(probe("version").log())["tool"], {"driver": {
            "name": "tov", "version": "1.2.3", "informationUri": "https://tarvel.invalid/tov",
            "rules": []}})

    def test_provider_and_code_flow(self):
        run = run_of(probe("provider-and-path").log())
        self.assertEqual(run["tool"], {
            "driver": {"name": "tov", "fullName": "tov (Tarvel) 1.0", "version": "1.0",
                       "rules": []},
            "extensions": [{"name": "lint", "version": "0.3"},
                           {"name": "Full Lint", "fullName": "Full Lint"}]})
        self.assertEqual(run["artifacts"][0]["sourceLanguage"], "c")
        self.assertEqual(list(run["artifacts"][0]), ["location", "contents", "sourceLanguage"])
        result, = run["results"]
        main = {"name": "main", "fullyQualifiedName": "app::main",
                "decoratedName": "_ZN3app4mainEv", "kind": "function"}
        self.assertEqual(result["locations"][0]["logicalLocations"], [main])
        self.assertEqual(list(result), ["ruleId", "level", "message", "locations", "codeFlows"])
        flow, = result["codeFlows"]
        thread, = flow["threadFlows"]
        steps = thread["locations"]
        self.assertEqual([list(s) for s in steps], [["location", "kinds", "nestingLevel"],
                                                   ["location", "kinds", "nestingLevel"],
                                                   ["location", "nestingLevel"]])
        self.assertEqual([s.get("kinds") for s in steps],
                         [["enter", "function"], ["branch", "true"], None])
        self.assertEqual([s["nestingLevel"] for s in steps], [0, 1, 2])
        self.assertEqual(steps[0]["location"]["logicalLocations"], [main])
        self.assertEqual(steps[1]["location"]["logicalLocations"], [{"name": "helper"}])
        self.assertEqual(steps[1]["location"]["physicalLocation"]["region"], region(2, 2, 3))
        self.assertEqual(steps[2]["location"], {"message": {"text": "nowhere"}})
        self.assertEqual(steps[0]["location"]["message"], {"text": "entry"})

    def test_invalid_utf8_source_is_not_embedded(self):
        run = run_of(probe("invalid-utf8").log())
        self.assertEqual(run["artifacts"], [{"location": {"uri": "a.c", "uriBaseId": "PWD"}}])
        result, = run["results"]
        physical = result["locations"][0]["physicalLocation"]
        self.assertEqual(physical["contextRegion"], {"startLine": 1})
        # The byte counts as one column, as the U+FFFD that stands for it.
        self.assertEqual(physical["region"], region(1, 5, 6))
        self.assertEqual(result["message"], {"text": "bad byte \ufffd"})

    def test_columns_count_utf16_code_units(self):
        run = run_of(probe("columns").log())
        self.assertEqual(run["columnKind"], "utf16CodeUnits")
        physical = [r["locations"][0]["physicalLocation"] for r in run["results"]]
        self.assertEqual([p["region"] for p in physical], [
            region(1, 6, 7), region(1, 10, 11), region(2, 5, 10), region(2, 6, 9),
            region(2, 12, 13)])
        self.assertEqual(physical[2]["contextRegion"]["snippet"],
                         {"text": WIDE_SOURCE.split("\n")[1] + "\n"})
        line = WIDE_SOURCE.split("\n")[0]
        replacement, = run["results"][1]["fixes"][0]["artifactChanges"][0]["replacements"]
        deleted = replacement["deletedRegion"]
        self.assertEqual(deleted, region(1, 10, 15))
        self.assertEqual(line[deleted["startColumn"] - 1:deleted["endColumn"] - 1], "w + 1")

    def test_edge_shapes_stay_valid(self):
        line_zero, result = run_of(probe("edge-shapes").log())["results"]
        self.assertEqual(list(line_zero), ["ruleId", "level", "message", "locations"])
        self.assertEqual(line_zero["locations"][0]["physicalLocation"],
                         {"artifactLocation": {"uri": "%3Ccommand-line%3E",
                                               "uriBaseId": "PWD"}})
        self.assertNotIn("codeFlows", result)
        self.assertEqual(result["locations"][0]["physicalLocation"]["region"], {"startLine": 3})
        self.assertEqual([(r["message"]["text"], r["id"]) for r in result["relatedLocations"]],
                         [("same note", 0), ("same note", 1)])

    def test_artifact_uris_are_percent_encoded(self):
        run = probe("uris")
        sarif = run_of(run.log())
        base = "file://" + os.path.dirname(run.cwd) + "/w%C3%B6rk%20dir/"
        self.assertEqual(sarif["originalUriBaseIds"], {"PWD": {"uri": base}})
        self.assertEqual([r["locations"][0]["physicalLocation"]["artifactLocation"]
                          for r in sarif["results"]],
                         [{"uri": "my%20file%20%231%3A%FF.c", "uriBaseId": "PWD"},
                          {"uri": base + "b.c"}])

    def test_fatal_error_writes_the_log_before_exiting(self):
        run = probe("fatal")
        self.assertEqual(run.status, 1)
        result, = run_of(run.log())["results"]
        self.assertEqual(result["ruleId"], "fatal error")
        self.assertEqual(result["level"], "error")
        self.assertEqual(run.stderr, "compilation terminated.\n")

    def test_internal_error_becomes_a_notification(self):
        run = probe("internal-error")
        self.assertEqual(run.status, 4)
        self.assertTrue(run.stderr.startswith("Internal compiler error:\n"), run.stderr)
        sarif = run_of(run.log())
        invocation, = sarif["invocations"]
        self.assertFalse(invocation["executionSuccessful"])
        notification, = invocation["toolExecutionNotifications"]
        self.assertEqual(list(notification), ["locations", "message", "level"])
        self.assertEqual(notification["message"], {"text": "broken 7"})
        self.assertEqual(notification["level"], "error")
        self.assertEqual([r["ruleId"] for r in sarif["results"]], ["warning"])

    def test_standard_error_form(self):
        run = probe("stderr")
        self.assertEqual(run.status, 0)
        self.assertIsNone(run.text)
        self.assertTrue(run.stderr.endswith("}\n"))
        log = json.loads(run.stderr)
        result, = run_of(log)["results"]
        self.assertEqual(result["message"], {"text": "on standard error"})
        self.assertNotIn("originalUriBaseIds", run_of(log))

    def test_unwritable_log_is_reported(self):
        run = probe("unwritable")
        self.assertEqual(run.status, 0)
        self.assertEqual(run.stderr, "error: unable to open 'missing/out.sarif' for writing: "
                                     "No such file or directory\n")
        self.assertIsNone(run.text)


if __name__ == "__main__":
    PROBE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
