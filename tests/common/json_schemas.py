"""The JSON Schemas of gauss4's records (docs/schemas), for the tests that
read its JSON lines: each such test checks every line it reads against the
schema of its kind with python3-jsonschema.

    import json_schemas
    problems = json_schemas.problems("protocol", record)   # [] when valid
"""
import json
import os

from jsonschema import Draft202012Validator

try:  # jsonschema 4.18 and later resolve references through a registry
    from referencing import Registry, Resource
except ImportError:  # Debian 12's python3-jsonschema (4.10)
    Registry = None
    from jsonschema import RefResolver

FOLDER = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                      "docs", "schemas")
FILES = {
    "record": "gauss4-record.schema.json",
    "protocol": "gauss4-protocol.schema.json",
    "check": "gauss4-check.schema.json",
}
_validators = {}


def _load():
    store = {}
    for name in FILES.values():
        path = os.path.join(FOLDER, name)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                schema = json.load(f)
            Draft202012Validator.check_schema(schema)
            store[schema["$id"]] = schema
    # Every reference is to these files: nothing is fetched.
    registry = None
    if Registry is not None:
        registry = Registry().with_resources(
            (uri, Resource.from_contents(schema)) for uri, schema in store.items())
    for kind, name in FILES.items():
        for schema in store.values():
            if not schema["$id"].endswith("/" + name):
                continue
            if registry is not None:
                _validators[kind] = Draft202012Validator(schema, registry=registry)
            else:
                _validators[kind] = Draft202012Validator(
                    schema, resolver=RefResolver(schema["$id"], schema, store=store))


def problems(kind, record):
    """What makes record (parsed JSON) invalid as a record of kind, as texts."""
    if not _validators:
        _load()
    return [f"{'/'.join(map(str, e.absolute_path)) or '(record)'}: {e.message}"
            for e in _validators[kind].iter_errors(record)]


def shape(record):
    """The record's structure: its keys at every depth, the kinds of its
    values, and the values of the members that choose between the schema's
    branches (outcome, stage, the flags). Records of one shape take the same
    paths through a schema."""
    if isinstance(record, dict):
        return tuple((key, value if key in ("outcome", "stage", "regular", "conditionInfinite")
                      else shape(value)) for key, value in record.items())
    if isinstance(record, list):
        return ("list", len(record), tuple(sorted({shape(item) for item in record}, key=repr)))
    return type(record).__name__


def _system_shape(record):
    """shape() of a gauss4 record, quicker: its arrays of texts have fixed
    lengths but for the steps, their multipliers and the back substitution."""
    exact = record.get("exact")
    return (tuple(record), record.get("outcome"), record.get("stage"),
            tuple((tuple(step), len(step.get("multipliers", ()))) for step in record.get("steps", ())),
            len(record.get("backSubstitution", ())),
            None if exact is None else (tuple(exact), exact.get("regular"),
                                        exact.get("conditionInfinite")),
            tuple(type(v).__name__ for v in record.values()))


def problems_of_new_shape(kind, record, seen):
    """problems(kind, record) for a record of a shape not in seen (which it
    is then added to), [] for one seen before: for the suites of many
    thousands of lines, which would take minutes to check one by one."""
    key = (kind, _system_shape(record) if kind in ("record", "protocol") else shape(record))
    if key in seen:
        return []
    seen.add(key)
    return problems(kind, record)
