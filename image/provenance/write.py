#!/usr/bin/python3
"""Writes the image's provenance: an in-toto Statement v1 whose subjects are
the image index and every platform's manifest, with a SLSA provenance v1
predicate made from the in-toto link that in-toto-run recorded for the
image's build (its command, materials and product), the source commit and
the Debian packages of the tools; in a DSSE envelope signed with the key
that signed the link.
usage: write.py LINK KEY ARCHIVE PACKAGES OUTPUT [COMMIT]"""
import hashlib
import json
import os
import sys
import tarfile

from securesystemslib import interface

# Run from the source tree: no __pycache__ left in it.
sys.dont_write_bytecode = True
import dsse  # noqa: E402


def image_subjects(archive):
    """The index and each platform's manifest, named and by digest."""
    with tarfile.open(archive) as tar:
        def read(name):
            return json.load(tar.extractfile(name))
        layout = read("index.json")["manifests"]
        if len(layout) != 1:
            raise SystemExit(f"index.json names {len(layout)} images")
        name = layout[0].get("annotations", {}).get("org.opencontainers.image.ref.name")
        if not name:
            raise SystemExit("index.json gives the image no name (org.opencontainers.image.ref.name)")
        index_digest = layout[0]["digest"]
        index = read("blobs/" + index_digest.replace(":", "/"))
    subjects = [{"name": name, "digest": {"sha256": index_digest.split(":")[1]}}]
    for entry in index["manifests"]:
        p = entry["platform"]
        platform = "/".join(filter(None, [p["os"], p["architecture"], p.get("variant")]))
        subjects.append({"name": f"{name}@{platform}", "digest": {"sha256": entry["digest"].split(":")[1]}})
    return subjects


def debian_packages(path):
    with open(path) as lines:
        for line in lines:
            if line.strip():
                package, version, architecture = line.split()
                yield {"name": package, "uri": f"pkg:deb/debian/{package}@{version}?arch={architecture}"}


def main(link_path, key_path, archive, packages, output, commit=None):
    with open(link_path, "rb") as f:
        link_bytes = f.read()
    link = json.loads(link_bytes)["signed"]
    dependencies = []
    if commit:
        dependencies.append({"name": "source", "digest": {"gitCommit": commit}})
    dependencies += [{"name": path, "digest": digest} for path, digest in sorted(link["materials"].items())]
    dependencies += sorted(debian_packages(packages), key=lambda d: d["name"])
    statement = {
        "_type": "https://in-toto.io/Statement/v1",
        "subject": image_subjects(archive),
        "predicateType": "https://slsa.dev/provenance/v1",
        "predicate": {
            "buildDefinition": {
                "buildType": "https://in-toto.io/Link/v0.2",
                "externalParameters": {"step": link["name"], "command": link["command"]},
                "internalParameters": {"products": link["products"]},
                "resolvedDependencies": dependencies,
            },
            "runDetails": {
                "builder": {"id": "https://in-toto.io/in-toto-run"},
                "byproducts": [{
                    "name": link_path.rsplit("/", 1)[-1],
                    "digest": {"sha256": hashlib.sha256(link_bytes).hexdigest()},
                }],
            },
        },
    }
    if link["byproducts"].get("return-value") != 0:
        raise SystemExit(f"the recorded build ended with {link['byproducts'].get('return-value')}")
    payload = json.dumps(statement, sort_keys=True, separators=(",", ":")).encode()
    key = interface.import_ed25519_privatekey_from_file(key_path)
    with open(output + ".partial", "w") as f:
        json.dump(dsse.sign(payload, key), f, indent=2, sort_keys=True)
        f.write("\n")
    os.replace(output + ".partial", output)


if __name__ == "__main__":
    if len(sys.argv) not in (6, 7):
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
