#!/usr/bin/env python3
"""check-workflow-schema.py WORKFLOW...
Each GitHub Actions workflow against the workflow schema committed beside this
script (tools/schemas/github-workflow.json, SchemaStore's, Apache-2.0): the
same schema the pinned validator checks, read with no network. Names every
place that breaks it, by its path in the workflow, and exits 1.
"""
import json
import os
import re
import sys

import jsonschema
import yaml

SCHEMA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "schemas", "github-workflow.json")


class WorkflowLoader(yaml.SafeLoader):
    """YAML as GitHub reads it: only true and false are booleans (YAML 1.1 also
    takes on, off, yes and no, which would make the key `on` a boolean)."""


WorkflowLoader.yaml_implicit_resolvers = {
    first: [(tag, regexp) for tag, regexp in resolvers if tag != "tag:yaml.org,2002:bool"]
    for first, resolvers in yaml.SafeLoader.yaml_implicit_resolvers.items()}
WorkflowLoader.add_implicit_resolver("tag:yaml.org,2002:bool", re.compile(r"^(?:true|false)$"),
                                     list("tf"))


def problems(path, validator):
    with open(path) as f:
        document = yaml.load(f, Loader=WorkflowLoader)
    for error in sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path)):
        # A "not valid under any of the given schemas" says more by its closest branch.
        if error.context:
            error = jsonschema.exceptions.best_match(error.context)
        where = "/".join(str(p) for p in error.absolute_path) or "(top)"
        yield f"{path}: {where}: {error.message[:200]}"


def main():
    with open(SCHEMA) as f:
        validator = jsonschema.Draft7Validator(json.load(f))
    found = [p for path in sys.argv[1:] for p in problems(path, validator)]
    for line in found:
        print(line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
