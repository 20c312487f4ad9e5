#!/usr/bin/python3
"""Checks the image's provenance: the DSSE envelope's signature by the given
public key, that it holds an in-toto Statement v1 with a SLSA provenance v1
predicate, and, given the archive, that its subjects are exactly that
archive's index and platform manifests. Prints the subjects and the build's
command; exits 1, saying why, where anything does not hold.
usage: verify.py PROVENANCE PUBLIC_KEY [ARCHIVE]"""
import json
import sys

from securesystemslib import interface

# Run from the source tree: no __pycache__ left in it.
sys.dont_write_bytecode = True
import dsse  # noqa: E402
from write import image_subjects  # noqa: E402


def main(provenance, public_key_path, archive=None):
    key = interface.import_ed25519_publickey_from_file(public_key_path)
    with open(provenance) as f:
        envelope = json.load(f)
    try:
        statement = json.loads(dsse.verified_payload(envelope, key))
    except ValueError as error:
        raise SystemExit(f"{provenance}: {error}")
    if statement.get("_type") != "https://in-toto.io/Statement/v1" or \
            statement.get("predicateType") != "https://slsa.dev/provenance/v1":
        raise SystemExit(f"{provenance}: not an in-toto Statement v1 of SLSA provenance v1")
    if archive is not None and statement["subject"] != image_subjects(archive):
        raise SystemExit(f"{provenance}: its subjects are not the images of {archive}")
    for subject in statement["subject"]:
        print(f"sha256:{subject['digest']['sha256']} {subject['name']}")
    print("built by:", " ".join(statement["predicate"]["buildDefinition"]["externalParameters"]["command"]))
    print(f"{provenance}: signed by key {key['keyid']}" + (f", for the images of {archive}" if archive else ""))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
