#!/usr/bin/env python3
"""Checks that every GitHub Actions workflow in .github/workflows parses as YAML and has the
shape the runner needs (triggers, jobs with a runner and steps, each step one action or one
command), and that every action it uses is a published one pinned to a version. A workflow
that does not parse is only found out when it should have run, e.g. on a release tag.

    scripts/check-workflows.py [FILE...]

Needs python3 and its yaml module (Debian's python3-yaml: scripts/setup.sh).
"""

import pathlib
import re
import sys

try:
    import yaml
except ImportError:
    print("check-workflows: python3's yaml module is missing (install python3-yaml: "
          "scripts/setup.sh)", file=sys.stderr)
    sys.exit(2)

ROOT = pathlib.Path(__file__).resolve().parent.parent
PUBLISHED_ACTION = re.compile(r"^[\w.-]+/[\w.-]+(/[\w./-]+)?@[\w.-]+$")


def problems_of(workflow):
    if not isinstance(workflow, dict):
        yield "is not a mapping"
        return
    # YAML 1.1 reads a bare `on` as true.
    if "on" not in workflow and True not in workflow:
        yield "has no triggers (on:)"
    jobs = workflow.get("jobs")
    if not isinstance(jobs, dict) or not jobs:
        yield "has no jobs"
        return
    for name, job in jobs.items():
        if not isinstance(job, dict) or "runs-on" not in job:
            yield f"job {name} has no runs-on"
            continue
        steps = job.get("steps")
        if not isinstance(steps, list) or not steps:
            yield f"job {name} has no steps"
            continue
        for index, step in enumerate(steps, 1):
            if not isinstance(step, dict) or ("uses" in step) == ("run" in step):
                yield f"job {name}, step {index}: needs exactly one of uses and run"
            elif "uses" in step and not PUBLISHED_ACTION.match(str(step["uses"])):
                yield f"job {name}, step {index}: {step['uses']} is not a published action@version"


def main():
    files = [pathlib.Path(name) for name in sys.argv[1:]]
    files = files or sorted((ROOT / ".github" / "workflows").glob("*.yml"))
    if not files:
        print("check-workflows: no workflow files", file=sys.stderr)
        return 2
    failures = 0
    for path in files:
        try:
            workflow = yaml.safe_load(path.read_text())
        except (OSError, yaml.YAMLError) as error:
            print(f"{path}: {error}")
            failures += 1
            continue
        for problem in problems_of(workflow):
            print(f"{path}: {problem}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
