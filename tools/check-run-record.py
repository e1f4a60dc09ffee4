#!/usr/bin/env python3
"""Checks run records against docs/run-record.schema.json.

Usage: check-run-record.py SCHEMA FILE...
Exit 0 when every file is valid, 1 when one is not (each fault printed as
FILE: PATH: MESSAGE), 2 when the validator cannot run.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed (apt-get install python3-jsonschema)", file=sys.stderr)
    sys.exit(2)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    faults = 0
    for name in argv[2:]:
        try:
            with open(name, encoding="utf-8") as f:
                record = json.load(f)
        except (OSError, ValueError) as e:
            print(f"{name}: {e}")
            faults += 1
            continue
        errors = sorted(validator.iter_errors(record), key=lambda e: [str(p) for p in e.absolute_path])
        for error in errors[:20]:
            where = "/".join(str(p) for p in error.absolute_path) or "(top)"
            print(f"{name}: {where}: {error.message[:300]}")
        if len(errors) > 20:
            print(f"{name}: ... and {len(errors) - 20} more")
        faults += len(errors)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
